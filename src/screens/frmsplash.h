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

    // Built when the splash loads.
    QLabel* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QPushButton*, 9> grebut{};  // grebut1 .. grebut9
    QLabel* Label2 = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* notice = nullptr;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    bool endOnKey(QKeyEvent* event);

    ScreenSet& screens_;
    double loadedAt_ = 0;
};
