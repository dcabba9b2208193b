#pragma once
// The splash: title, logo and notices for 5.5 s or until the first key press.

#include <QFrame>
#include <QTimer>

#include <array>

class QLabel;
class QPushButton;
class Platform;
struct SharedRecord;
struct Zoom;

// Whoever shows the splash: the program's start-up, before the screens are loaded, or the screens
// themselves (in tests). The splash asks it for the platform, the record's texts and its factor,
// and tells it when the splash is over.
class SplashHost {
public:
    virtual Platform& platform() = 0;
    virtual SharedRecord& record() = 0;
    virtual double screenFactor() const = 0;
    virtual void endSplash() = 0;

protected:
    ~SplashHost() = default;
};

// The factor of the screens (the introduction's, which the splash takes) at a zoom on the
// primary screen.
double screenFactorAt(const Zoom& zoom);

class SplashScreen : public QFrame {
    Q_OBJECT
public:
    explicit SplashScreen(SplashHost& host);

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

    SplashHost& screens_;
    double loadedAt_ = 0;
};
