#pragma once
// The keys of a screen that acts on them whichever of its controls has the focus (a plain window
// has no default button, so Enter has to be handled here). Every key press on the screen or on
// any of its controls is offered to the screen's `preview` first; Enter and the answer keys count
// once while held (KeyHold); and the button Enter presses (the one tabbed to, or the screen's
// own choice) looks as the default one. The test screen and the practice screen share it.

#include "runner/keyhold.h"

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QPushButton;
class QWidget;

class ScreenKeys : public QObject {
public:
    // `preview` takes a key press and says whether it used it; `fallback` is the button Enter
    // presses when no button has the focus; `buttons` are those that can look as the default.
    ScreenKeys(QWidget* screen, std::function<bool(QKeyEvent*)> preview, std::function<QPushButton*()> fallback,
               std::vector<QPushButton*> buttons);

    // Watches the screen and every control on it now: call once they are all made.
    void watchAll();
    // Whether a press counts: not a repeat of a key still held. Both Enter keys are one.
    bool counts(const QKeyEvent* event);
    // Forgets every key: a box or another window took the keyboard, and releases went there.
    void clear() { hold_.clear(); }
    // The button Enter presses now: the one that has the focus, or the fallback.
    QPushButton* enterTarget() const;
    // Gives the default look to that button alone.
    void showEnterTarget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* screen_;
    std::function<bool(QKeyEvent*)> preview_;
    std::function<QPushButton*()> fallback_;
    std::vector<QPushButton*> buttons_;
    KeyHold hold_;
};

// The keys of a screen of buttons: Esc does `escape`, and Enter presses the button that has the
// focus, as Space does. True when the key was taken; the screen's own handler gets any other.
bool buttonScreenKey(QWidget* screen, QKeyEvent* event, const std::function<void()>& escape);
