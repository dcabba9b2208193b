#pragma once
// The print screen: shows the text handed over by the answer page full-size and prints its own
// image.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ScreenSet;

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(ScreenSet& screens);

    void load();

    QPushButton* Command1;  // Is printer ready?
    QPushButton* Command2;  // Cancel printing
    QPlainTextEdit* Text1;

    void print();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
