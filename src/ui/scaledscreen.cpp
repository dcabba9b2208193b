#include "scaledscreen.h"

#include "platform.h"
#include "twips.h"
#include "widgets.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QFrame>
#include <QTimer>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {
const QString zoomKey = QStringLiteral("zoom");

// Ctrl and the mouse wheel over a screen's controls zoom the screen.
class CtrlWheel : public QObject {
public:
    explicit CtrlWheel(ScaledScreen* screen) : QObject(screen), screen_(screen) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScaledScreen* screen_;
};
}  // namespace

ZoomSetting::ZoomSetting(Platform* platform) : platform_(platform)
{
    if (platform_)
        if (const auto saved = parseZoom(platform_->setting(zoomKey).toString()))
            zoom_ = *saved;
}

void ZoomSetting::setForThisRun(const Zoom& zoom)
{
    zoom_ = zoom;
    Q_EMIT changed();
}

void ZoomSetting::choose(const Zoom& zoom)
{
    if (platform_)
        platform_->setSetting(zoomKey, zoomText(zoom));
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    Q_EMIT changed();
}

ScaledScreen::ScaledScreen(double designedWidth, double designedHeight, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), designed_(designedWidth, designedHeight)
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    // The canvas stands on a stage as large as the window (or the canvas, when that is larger),
    // in its middle: a fitted screen sits in the middle of the display, not at its left.
    stage_ = new QWidget;
    stage_->setObjectName(QStringLiteral("stage"));
    canvas_ = new QWidget(stage_);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->resize(twips::toPx(designedWidth), twips::toPx(designedHeight));
    scroll_->setWidget(stage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    // The zoom keys work on every screen, whatever has the focus.
    const auto key = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    key(QKeySequence::ZoomIn, [this] { zoomBy(+1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(+1); });
    key(QKeySequence::ZoomOut, [this] { zoomBy(-1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { chooseZoom(Zoom{}); });

    // A short notice of the new size: a step can look like nothing on a large screen.
    zoomNotice_ = new QLabel(this);
    zoomNotice_->setObjectName(QStringLiteral("zoomNotice"));
    zoomNotice_->setAlignment(Qt::AlignCenter);
    zoomNotice_->setAutoFillBackground(true);
    zoomNotice_->setFrameShape(QFrame::Box);
    zoomNotice_->setAccessibleDescription(QStringLiteral("Zoom"));
    zoomNotice_->hide();
    zoomNoticeTimer_ = new QTimer(this);
    zoomNoticeTimer_->setSingleShot(true);
    zoomNoticeTimer_->setInterval(1500);
    connect(zoomNoticeTimer_, &QTimer::timeout, zoomNotice_, &QWidget::hide);

    // Ctrl and the mouse wheel zoom too, over any control of the screen (a text box would
    // otherwise zoom its own text away from the design). A filter of its own, so that the
    // screens' own event filters never see the application's events.
    auto* wheel = new CtrlWheel(this);
    qApp->installEventFilter(wheel);

    // A control that takes the keyboard focus scrolls into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && canvas_->isAncestorOf(now))
            scroll_->ensureWidgetVisible(now, 8, 8);
    });
}

bool CtrlWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* stage = screen_->scrollArea()->widget();
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget || !(widget == stage || stage->isAncestorOf(widget)))
        return false;
    if (const int delta = wheel->angleDelta().y(); delta != 0)
        screen_->zoomBy(delta > 0 ? +1 : -1);
    return true;
}

void ScaledScreen::setZoomSetting(ZoomSetting* setting)
{
    zoom_ = setting;
    connect(setting, &ZoomSetting::changed, this, &ScaledScreen::updateScale);
    updateScale();
}

void ScaledScreen::zoomBy(int direction)
{
    chooseZoom(zoomed(factor_, direction));
}

void ScaledScreen::chooseZoom(const Zoom& zoom)
{
    if (!zoom_)
        return;
    zoom_->choose(zoom);
    const int percent = qRound(factor_ * 100);
    zoomNotice_->setText(zoom.fit ? QStringLiteral("Zoom to fit: %1 %").arg(percent)
                                  : QStringLiteral("Zoom %1 %").arg(percent));
    zoomNotice_->setFont(widgets::scaledFont(widgets::font(QStringLiteral("MS Sans Serif"), 12, true), factor_));
    zoomNotice_->adjustSize();
    zoomNotice_->resize(zoomNotice_->width() + qRound(24 * factor_), zoomNotice_->height() + qRound(12 * factor_));
    zoomNotice_->move((width() - zoomNotice_->width()) / 2, qRound(12 * factor_));
    zoomNotice_->show();
    zoomNotice_->raise();
    zoomNoticeTimer_->start();
}

void ScaledScreen::updateScale()
{
    const QSizeF designedPx(twips::toPx(designed_.width()), twips::toPx(designed_.height()));
    const double f = scaleFactor(zoom_ ? zoom_->zoom() : fitOnly_, designedPx, size());
    const bool newFactor = f != factor_;
    if (newFactor) {
        factor_ = f;
        widgets::rescale(canvas_, f);
    }
    const QSize scaled = widgets::scaledRect(QRect(QPoint(), designedPx.toSize()), f).size();
    QSize room = scroll_->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (scaled.width() > room.width())
        room.rheight() -= bar;  // the horizontal scroll bar takes its height
    if (scaled.height() > room.height())
        room.rwidth() -= bar;
    // The designed area in the middle of the window; the canvas goes on to the window's right and
    // bottom edges, so that controls beyond the designed size stay in sight, as they do in a
    // maximised window of the designed size.
    const QPoint origin(std::max(0, (room.width() - scaled.width()) / 2),
                        std::max(0, (room.height() - scaled.height()) / 2));
    stage_->resize(scaled.expandedTo(room));
    const QRect canvasRect(origin, scaled.expandedTo(room - QSize(origin.x(), origin.y())));
    const bool moved = canvasRect.topLeft() != canvas_->pos();
    canvas_->setGeometry(canvasRect);
    if (newFactor || moved)
        rescaled();
}

void ScaledScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateScale();
}
