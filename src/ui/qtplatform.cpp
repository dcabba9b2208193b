#include "qtplatform.h"

#include "scaledscreen.h"
#include "twips.h"
#include "widgets.h"


#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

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

    auto box = std::make_unique<QMessageBox>(parent);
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
