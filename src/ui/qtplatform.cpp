#include "qtplatform.h"

#include "scaledscreen.h"
#include "twips.h"
#include "widgets.h"

#include "state/files.h"
#include "state/uniquefile.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPageLayout>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextDocument>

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

namespace {

// Paints the job on a printer or a PDF. Text stays text: a QTextDocument paginates it with the
// device's margins and numbers its pages. A widget becomes one picture across the page's width (or
// height, if that binds), drawn at the device's resolution rather than the screen's and then
// placed on the page, so it is sharp on paper and looks as it does on screen.
bool paint(QPagedPaintDevice& device, const PrintJob& job)
{
    if (!job.widget) {
        QTextDocument document;
        document.setDefaultFont(job.font);
        document.setPlainText(widgets::displayText(job.text));
        document.print(&device);
        return true;
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect area = job.area.isEmpty() ? job.widget->rect() : job.area;
    const QRect page = painter.viewport();
    const double scale = std::min(double(page.width()) / area.width(), double(page.height()) / area.height());
    QImage picture(QSize(qCeil(area.width() * scale), qCeil(area.height() * scale)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter onPicture(&picture);
        onPicture.scale(scale, scale);
        job.widget->render(&onPicture, QPoint(), QRegion(area));
    }
    painter.drawImage(QPoint(0, 0), picture);
    return painter.end();
}

}  // namespace

bool QtPlatform::writePdf(const PrintJob& job, const QString& file, QString* error)
{
    // Drawn in memory first and then written whole: a PDF writer on a file says nothing of a full
    // disk, and would leave a short file behind that looks saved.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&pdf);
        // The page a printer here would give (its size follows the locale), at 300 dpi: a drawn
        // widget is sharp on paper, and its picture stays a few megabytes.
        writer.setPageLayout(QPrinter(QPrinter::HighResolution).pageLayout());
        writer.setResolution(300);
        writer.setTitle(job.name);
        painted = paint(writer, job);
    }
    QString why;
    if (!painted || pdf.data().isEmpty())
        why = QStringLiteral("the page could not be drawn");
    else if (!writeWholeFile(file, pdf.data(), &why) && why.isEmpty())
        why = QStringLiteral("it could not be written");
    if (!why.isEmpty()) {
        *error = QStringLiteral("The page could not be saved as %1: %2.").arg(file, why);
        return false;
    }
    return true;
}

bool QtPlatform::print(const PrintJob& job, QString* where, QString* error)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        // No printer on this machine: the job goes to a PDF the student can print later.
        const QString folder = documentsFolder();
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("No printer is set up, and the folder %1 could not be created.").arg(folder);
            return false;
        }
        // Named for the second it was made, and never over a file already there (two prints in
        // one second get "... (2).pdf").
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
        QString why;
        *where = uniqueFilePath(folder, QStringLiteral("%1 %2").arg(job.name, stamp), QStringLiteral(".pdf"), &why);
        if (where->isEmpty()) {
            *error = QStringLiteral("No printer is set up, and no PDF could be made in %1: %2").arg(folder, why);
            return false;
        }
        if (writePdf(job, *where, error))
            return true;
        QFile::remove(*where);  // the empty file that held the name
        return false;
    }
    where->clear();
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setDocName(job.name);
    if (!paint(printer, job) || printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("The printer %1 did not print the page.").arg(defaultPrinter.printerName());
        return false;
    }
    return true;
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
