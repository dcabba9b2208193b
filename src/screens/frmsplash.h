#pragma once
// The splash: title, logo and notices for 5.5 s or until the first key press.

#include <QFrame>
#include <QTimer>

#include <array>

class QLabel;
class QPushButton;
class ScreenSet;

class FrmSplash : public QFrame {
    Q_OBJECT
public:
    explicit FrmSplash(ScreenSet& screens);

    void load();
    // Timer1's tick: ends the splash once its 5.5 s have passed on the clock.
    void tick();

    static constexpr int intervalMs = 5500;

    QLabel* Picture2;
    QLabel* Label1;
    std::array<QPushButton*, 9> grebut;  // grebut1 .. grebut9
    QLabel* Label2;
    QLabel* lblPlatform;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* notice;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool endOnKey(QKeyEvent* event);

    ScreenSet& screens_;
    double loadedAt_ = 0;
};
