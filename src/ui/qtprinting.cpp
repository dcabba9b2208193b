// Printing and PDFs: Qt Print Support, loaded with the screens after the splash.
#include "qtprinting.h"

#include "widgets.h"

#include "state/files.h"
#include "state/uniquefile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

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

bool printWithQt(QtPlatform& platform, const PrintJob& job, QString* where, QString* error)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        // No printer on this machine: the job goes to a PDF the student can print later.
        const QString folder = platform.documentsFolder();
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
        if (QtPlatform::writePdf(job, *where, error))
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

