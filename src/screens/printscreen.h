#pragma once
// The print screen: shows the text handed over by the answer page full-size and prints its own
// image.

#include "ui/scaledscreen.h"

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ScreenSet;

class PrintScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit PrintScreen(ScreenSet& screens);

    void load();

    QPushButton* printButton;   // Is printer ready?
    QPushButton* cancelButton;  // Cancel printing
    QPlainTextEdit* printTextBox;

    void print();
    void cancel();
    // A picture to print instead of the text (the pace chart), or none.
    void setPicture(QWidget* picture);
    // The text as rich text to print instead (the breakdown's tables), or none.
    void setRichText(const QString& html);

protected:
    void closeEvent(QCloseEvent* event) override;
    void rescaled() override;

private:
    void placeButtons();

    ScreenSet& screens_;
    QPointer<QWidget> picture_;
    QString html_;
};
