#pragma once
// The splash: title, logo and notices for 5.5 s or until the first key press.

#include <QFrame>
#include <QTimer>

#include <array>

class QLabel;
class QPushButton;
class ScreenSet;

class SplashScreen : public QFrame {
    Q_OBJECT
public:
    explicit SplashScreen(ScreenSet& screens);

    void load();
    // The timer's tick: ends the splash once its 5.5 s have passed on the clock.
    void tick();

    static constexpr int intervalMs = 5500;

    // Built when the splash loads.
    QLabel* logo = nullptr;
    QLabel* titleLabel = nullptr;
    std::array<QPushButton*, 9> testButtons{};  // the series of tests: made and shown by the free GRE Math test only
    QLabel* pressAnyKeyLabel = nullptr;
    QLabel* platformLabel = nullptr;
    QLabel* freeTestLabel = nullptr;
    QLabel* trademarkLabel = nullptr;
    QLabel* licenceNotice = nullptr;
    QTimer timer;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(bool withTestButtons);
    bool endOnKey(QKeyEvent* event);

    ScreenSet& screens_;
    double loadedAt_ = 0;
};
