#pragma once
// The answer page.

#include <QWidget>

class ScreenSet;

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(ScreenSet& screens);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
