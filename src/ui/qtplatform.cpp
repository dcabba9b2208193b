#include "qtplatform.h"

#include "scaledscreen.h"
#include "twips.h"
#include "widgets.h"


#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QGridLayout>
#include <QLayout>
#include <QPointer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

namespace {

// A message box whose width limits grow with its font. Qt sizes a box by limits in pixels (its
// text wraps past 500, whatever the font), so a box at 300 % would wrap its text a word a line
// and squeeze its buttons: here the box is laid out again, after Qt's own sizing, with those
// limits multiplied by the zoom and kept within the screen.
class ZoomedBox final : public QMessageBox {
public:
    ZoomedBox(QWidget* parent, double factor) : QMessageBox(parent), factor_(factor) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        fit();
        // Qt centred the box at the size it gave it: centred again at this one.
        if (!event->spontaneous()) {
            adjustPosition(parentWidget());
            setAttribute(Qt::WA_Moved, false);
        }
    }
    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            fit();
        return done;
    }

private:
    void fit()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout())
            return;
        // Its margins and spacing as much larger as its font (once for each layout Qt makes).
        if (layout() != scaledLayout_) {
            scaledLayout_ = layout();
            const QMargins m = scaledLayout_->contentsMargins();
            scaledLayout_->setContentsMargins(qRound(m.left() * factor_), qRound(m.top() * factor_),
                                              qRound(m.right() * factor_), qRound(m.bottom() * factor_));
            if (auto* grid = qobject_cast<QGridLayout*>(scaledLayout_.data())) {
                grid->setHorizontalSpacing(qRound(std::max(grid->horizontalSpacing(), 0) * factor_));
                grid->setVerticalSpacing(qRound(std::max(grid->verticalSpacing(), 0) * factor_));
            }
        }
        const int screenWidth = screen() ? screen()->availableGeometry().width() : 1920;
        // Qt's limits at 100 %: a text wider than 500 pixels wraps, and no box grows past 1000.
        const int wrapAt = std::min(qRound(500 * factor_), screenWidth * 9 / 10);
        const int widest = std::min(qRound(1000 * factor_), screenWidth);
        label->setWordWrap(false);
        layout()->activate();
        int width = layout()->totalMinimumSize().width();
        if (width > wrapAt) {
            label->setWordWrap(true);
            layout()->activate();
            width = std::max(wrapAt, layout()->totalMinimumSize().width());
        }
        // The title stays whole in the title bar, as Qt keeps it.
        const QFontMetrics titleMetrics(QApplication::font("QMdiSubWindowTitleBar"));
        width = std::min(std::max(width, titleMetrics.horizontalAdvance(windowTitle()) + 50), widest);
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
        // The label's new wrapping asked for a layout again: this is it.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    double factor_;
    QPointer<QLayout> scaledLayout_;
};

}  // namespace

QtPlatform::QtPlatform()
{
    clock_.start();
}

double QtPlatform::now() const
{
    // Monotonic, counted from start-up; 1 s is added so that no reading is ever 0, which the
    // record uses for "not started".
    return 1.0 + static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

void QtPlatform::beep()
{
    QApplication::beep();
}

std::unique_ptr<QMessageBox> QtPlatform::makeBox(QWidget* parent, const QString& prompt, int style,
                                                const QString& title)
{
    // A box belongs to a screen, which it stands centred on; one asked for by no screen belongs to
    // the screen on show, if any.
    if (!parent)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<ScaledScreen*>(w))
                parent = w;
    const auto* screen = parent ? qobject_cast<const ScaledScreen*>(parent->window()) : nullptr;
    const double f = screen ? screen->factor() : 1.0;

    auto box = std::make_unique<ZoomedBox>(parent, f);
    box->setText(prompt);
    box->setWindowTitle(title);
    // Its text and buttons at the zoom of the screens around it, not the system's size.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * f);
    else
        font.setPixelSize(qRound(font.pixelSize() * f));
    box->setFont(font);
    const bool yesNo = msgbox::isYesNo(style);
    const int side = qRound(box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get()) * f);
    QPixmap icon = box->style()
                       ->standardIcon(yesNo ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation,
                                      nullptr, box.get())
                       .pixmap(side, side);
    if (icon.width() != side)  // an icon theme may have no larger picture than the system's size
        icon = icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setIconPixmap(icon);
    if (yesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton((style & msgbox::DefaultNo) ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    if (auto* row = box->findChild<QDialogButtonBox*>(); row && row->layout())
        row->layout()->setSpacing(qRound(std::max(row->layout()->spacing(), 0) * f));
    // Buttons as much larger as their captions: the style's minimum width (80 pixels), its margins
    // and the buttons' icons are of the system's size.
    for (QAbstractButton* b : box->buttons()) {
        b->setIconSize(b->iconSize() * f);
        const QSize hint = b->sizeHint();
        const QFontMetrics metrics(b->font());
        const int caption = metrics.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) +
                            (b->icon().isNull() ? 0 : b->iconSize().width());
        b->setMinimumSize(std::max({hint.width(), qRound(80 * f), caption + qRound((hint.width() - caption) * f)}),
                          std::max(hint.height(), metrics.height() + qRound((hint.height() - metrics.height()) * f)));
    }
    return box;
}

int QtPlatform::showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title)
{
    const std::unique_ptr<QMessageBox> box = makeBox(parent, prompt, style, title);
    const int answer = box->exec();
    if (!msgbox::isYesNo(style))
        return msgbox::Ok;
    return answer == QMessageBox::Yes ? msgbox::Yes : msgbox::No;
}

bool QtPlatform::print(const PrintJob& job, QString* where, QString* error)
{
    where->clear();
    if (!printing) {
        *error = QStringLiteral("Printing is not available yet.");
        return false;
    }
    return printing(*this, job, where, error);
}

bool QtPlatform::openUrl(const QUrl& url, QString* error)
{
    if (QDesktopServices::openUrl(url))
        return true;
    *error = QStringLiteral("No web browser could be started for %1.").arg(url.toString());
    return false;
}

QString QtPlatform::documentsFolder() const
{
    QString folder = pdfFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

QVariant QtPlatform::setting(const QString& key) const
{
    return QSettings().value(key);
}

void QtPlatform::setSetting(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(key, value);
}

QString QtPlatform::systemName() const
{
    return QSysInfo::prettyProductName();
}

double QtPlatform::screenWidthTwips() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twips::fromPx(screen->geometry().width()) : 0;
}

void QtPlatform::endProgram()
{
    QCoreApplication::exit(0);
}
