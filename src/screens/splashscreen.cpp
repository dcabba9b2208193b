#include "splashscreen.h"
#include "state/testkinds.h"

#include "introductionscreen.h"
#include "testseries.h"
#include "state/sharedrecord.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"
#include "ui/zoom.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h,
              bool wrap = false)
{
    auto* lb = new QLabel(caption, parent);
    lb->setObjectName(QLatin1String(name));
    lb->setTextFormat(Qt::PlainText);
    lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb->setWordWrap(wrap);
    widgets::place(lb, l, t, w, h);
    widgets::setBack(lb, widgets::white);
    return lb;
}

// The maker's logo: a stopwatch beside the maker's name, drawn rather than shipped as a picture.
class Logo : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = height() - 12;
        const QRectF dial(6, 8, d, d);
        p.setPen(QPen(widgets::color(0x00800000), 3));
        p.drawEllipse(dial);
        p.drawLine(QPointF(dial.center().x(), dial.top()), QPointF(dial.center().x(), dial.top() - 5));
        p.setPen(QPen(widgets::color(0x000000C0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(dial.center(), dial.center() + QPointF(0, -d * 0.32));
        p.drawLine(dial.center(), dial.center() + QPointF(d * 0.25, d * 0.12));
        p.setFont(widgets::scaledFont(widgets::font(QStringLiteral("Arial"), 20, true), widgets::scaleOf(this)));
        p.setPen(widgets::color(0x00800000));
        p.drawText(QRect(d + 18, 0, width() - d - 18, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Velomark Learning"));
    }
};

}  // namespace

double screenFactorAt(const Zoom& zoom)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSizeF designed(twips::toPx(IntroductionScreen::designedWidth), twips::toPx(IntroductionScreen::designedHeight));
    return scaleFactor(zoom, designed, screen ? QSizeF(screen->availableGeometry().size()) : designed);
}

SplashScreen::SplashScreen(SplashHost& host) : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint), screens_(host)
{
    setObjectName(QStringLiteral("splashScreen"));
    resize(twips::toPx(8940), twips::toPx(5070));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    widgets::setBack(this, widgets::white);
    widgets::setFore(this, 0x000000FF);
    widgets::setFont(this, widgets::font(QStringLiteral("MS Sans Serif"), 9.75));

    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &SplashScreen::tick);
}

void SplashScreen::buildControls(bool withTestButtons)
{
    logo = new Logo(this);
    logo->setObjectName(QStringLiteral("logo"));
    widgets::place(logo, 2160, 240, 4815, 855);
    logo->setAccessibleName(QStringLiteral("Velomark Learning logo"));

    titleLabel =
        label(this, "titleLabel", QStringLiteral("GMAT/GRE CAT (Computer-Adaptive Test)"), 120, 1320, 8775, 615, true);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    widgets::setFont(titleLabel, widgets::font(QStringLiteral("Arial"), 17.25));
    widgets::setFore(titleLabel, 0x00800000);

    // Made only where they show: anywhere else they would cost the style's and a bold font's work
    // for nothing, while the splash is putting up its texts.
    for (int i = 0; i < (withTestButtons ? 9 : 0); ++i) {
        const SeriesButton& s = seriesButtons[static_cast<std::size_t>(i)];
        auto* b = new QPushButton(QString::fromLatin1(s.caption), this);
        b->setObjectName(QStringLiteral("testButton%1").arg(i + 1));
        widgets::place(b, s.left, s.top, s.width, seriesButtonHeight);
        widgets::setFace(b, seriesButtonFace);
        widgets::setFore(b, 0x00000000);
        widgets::setFont(b, widgets::font(QStringLiteral("MS Sans Serif"), 8.25, i == 0));
        b->hide();
        b->installEventFilter(this);
        testButtons[i] = b;
    }
    if (withTestButtons) {
        connect(testButtons[0], &QPushButton::clicked, this, [this] { screens_.endSplash(); });
        connect(testButtons[3], &QPushButton::clicked, this, [this] {
            screens_.platform().msgBox(this,
                                       QStringLiteral("Press the green buttons to view each question's explanation"),
                                       msgbox::OkInfo, QStringLiteral("Explanations"));
        });
    }

    pressAnyKeyLabel =
        label(this, "pressAnyKeyLabel", QStringLiteral("Press any key to continue"), 3120, 2520, 2535, 255);
    // The system it runs on, not one it was once written for.
    platformLabel = label(this, "platformLabel", screens_.platform().systemName(), 120, 3600, 4000, 255);
    widgets::setFont(platformLabel, widgets::font(QStringLiteral("Arial"), 8.25));
    freeTestLabel = label(this, "freeTestLabel", QStringLiteral("Free GMAT/GRE* test with Test Velomark built-in"), 120,
                          3840, 3375, 255);
    trademarkLabel = label(this, "trademarkLabel",
                           QStringLiteral("*GMAT is a registered trademark of GMAC, GRE of ETS"), 120, 4080, 6015, 255);
    widgets::setFont(trademarkLabel, widgets::font(QStringLiteral("Arial"), 8.25));
    licenceNotice =
        label(this, "licenceNotice",
              QStringLiteral("These practice tests, their questions and the Test Velomark are the property of "
                             "Velomark Learning. They are licensed for your personal practice only; copying, "
                             "resale or redistribution is not permitted."),
              120, 4320, 8415, 495, true);
    widgets::setFont(licenceNotice, widgets::font(QStringLiteral("Arial"), 8.25));

    for (QWidget* w : {logo, titleLabel, pressAnyKeyLabel, platformLabel, freeTestLabel, trademarkLabel, licenceNotice})
        w->show();
    platformLabel->adjustSize();  // auto-sized
    for (QWidget* w : findChildren<QWidget*>())
        if (w != platformLabel && w != logo)
            widgets::fitText(w);
}

void SplashScreen::load()
{
    const SharedRecord& m = screens_.record();
    // The splash grows with its screen, as the screens after it do.
    widgets::rescale(this, screens_.screenFactor());
    // Later tests show the logo, the title and the prompt only.
    widgets::place(this, 0, 0, 8940, m.testnumber > 1 ? 2970 : 5070);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    loadedAt_ = screens_.platform().now();
    // The white window goes up first; its texts follow. The first text a program shows loads the
    // font database, which takes longer than putting up the window itself.
    show();
    QGuiApplication::sync();
    const bool series = profileOf(m.testkind).splashOffersSeries && m.testnumber == 0;
    buildControls(series);
    widgets::setCaption(titleLabel, profileOf(m.testkind).gmat() ? QStringLiteral("GMAT CAT (Computer-Adaptive Test)")
                                                                  : QStringLiteral("GRE CAT (Computer-Adaptive Test)"));
    widgets::fitText(titleLabel);
    if (series)
        for (QPushButton* b : testButtons)
            b->show();
    activateWindow();
    setFocus();
    timer.start(intervalMs);
}

void SplashScreen::tick()
{
    Platform& platform = screens_.platform();
    // A box open over the splash holds the tick until it closes; and a timer may fire a little
    // early, so the clock decides.
    const double left = intervalMs / 1000.0 - (platform.now() - loadedAt_);
    if (platform.modalOpen() || left > 0) {
        timer.start(platform.modalOpen() ? 100 : std::max(1, static_cast<int>(std::ceil(left * 1000))));
        return;
    }
    screens_.endSplash();
}

bool SplashScreen::endOnKey(QKeyEvent* event)
{
    if (event->text().isEmpty())
        return false;  // only keys that produce a character end the splash
    screens_.endSplash();
    return true;
}

void SplashScreen::keyPressEvent(QKeyEvent* event)
{
    if (!endOnKey(event))
        QFrame::keyPressEvent(event);
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The splash sees every key before its buttons do.
    if (event->type() == QEvent::KeyPress && endOnKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QFrame::eventFilter(watched, event);
}

void SplashScreen::closeEvent(QCloseEvent* event)
{
    event->ignore();  // closing the splash ends it as a key does
    screens_.endSplash();
}
