#pragma once
// The test screen.

#include <QWidget>

class ScreenSet;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(ScreenSet& screens);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
