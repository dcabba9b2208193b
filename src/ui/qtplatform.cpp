#include "qtplatform.h"

#include "twips.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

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

int QtPlatform::showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title)
{
    QMessageBox box(parent);
    box.setText(prompt);
    box.setWindowTitle(title);
    if (msgbox::isYesNo(style)) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & msgbox::DefaultNo) ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? msgbox::Yes : msgbox::No;
    }
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return msgbox::Ok;
}

namespace {

// Puts the image at the top left of the page: at the screen's size where it fits, scaled down
// to the page where it does not.
bool paint(QPrinter& printer, const QImage& image)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const QSize natural = image.size() * (printer.resolution() / 96.0);
    const QSize target = natural.width() <= page.width() && natural.height() <= page.height()
                             ? natural
                             : image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), target), image);
    return painter.end();
}

}  // namespace

bool QtPlatform::writePdf(const QImage& image, const QString& file, const QString& jobName, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (!paint(printer, image)) {
        *error = QStringLiteral("The file %1 could not be written.").arg(file);
        return false;
    }
    return true;
}

bool QtPlatform::printImage(const QImage& image, const QString& jobName, QString* where, QString* error)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        // No printer on this machine: the image goes to a PDF the student can print later.
        QString folder = pdfFolder;
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("No printer is set up, and the folder %1 could not be created.").arg(folder);
            return false;
        }
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
        *where = QDir(folder).filePath(QStringLiteral("%1 %2.pdf").arg(jobName, stamp));
        return writePdf(image, *where, jobName, error);
    }
    where->clear();
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printer.setDocName(jobName);
    if (!paint(printer, image)) {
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

QVariant QtPlatform::setting(const QString& key) const
{
    return QSettings().value(key);
}

void QtPlatform::setSetting(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(key, value);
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
