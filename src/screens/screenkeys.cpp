/*
 * Watches a screen and its controls through one event filter. Each key press goes first to the
 * screen's preview, which can swallow it. Key releases, together with counts(), feed a KeyHold so
 * a held key counts once. Focus changes move the default look to the button Enter would press.
 * buttonScreenKey is a separate helper for screens made only of buttons.
 */
#include "screenkeys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

// Maps the keypad Enter to Return, so a press of one key and a release of the other match in the
// KeyHold.
int heldKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Enter ? int(Qt::Key_Return) : event->key();
}

}  // namespace

ScreenKeys::ScreenKeys(QWidget* screen, std::function<bool(QKeyEvent*)> preview, std::function<QPushButton*()> fallback,
                       std::vector<QPushButton*> buttons)
    : QObject(screen),
      screen_(screen),
      preview_(std::move(preview)),
      fallback_(std::move(fallback)),
      buttons_(std::move(buttons))
{
}

void ScreenKeys::watchAll()
{
    screen_->installEventFilter(this);
    for (QWidget* w : screen_->findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The verdict comes from hold_.press, which gets the key, the repeat flag and the event's
// timestamp.
bool ScreenKeys::counts(const QKeyEvent* event)
{
    return hold_.press(heldKey(event), event->isAutoRepeat(), event->timestamp());
}

// A focused button counts only when it is visible and enabled. Otherwise fallback_ is asked again
// on each call.
QPushButton* ScreenKeys::enterTarget() const
{
    auto* focused = qobject_cast<QPushButton*>(screen_->focusWidget());
    return focused && focused->isVisible() && focused->isEnabled() ? focused : fallback_();
}

// setDefault is called only on buttons whose state changes. If the target is not in buttons_, no
// button keeps the default look.
void ScreenKeys::showEnterTarget()
{
    QPushButton* target = enterTarget();
    for (QPushButton* b : buttons_)
        if (b->isDefault() != (b == target))
            b->setDefault(b == target);
}

// Returns true only when preview used a key press, which stops that event. Focus and release
// events always pass on. Only widgets that existed when watchAll ran are filtered.
bool ScreenKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            showEnterTarget();
            break;
        case QEvent::KeyPress:
            if (preview_(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            hold_.release(heldKey(key), key->isAutoRepeat(), key->timestamp());
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// Enter with no focused button, or with a disabled one, returns false, so the screen's own handler
// gets it.
bool buttonScreenKey(QWidget* screen, QKeyEvent* event, const std::function<void()>& escape)
{
    switch (event->key()) {
        case Qt::Key_Escape:
            escape();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* b = qobject_cast<QPushButton*>(screen->focusWidget()); b && b->isEnabled()) {
                b->click();
                return true;
            }
            return false;
        default:
            return false;
    }
}
