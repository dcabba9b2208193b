// Printing and PDFs: Qt Print Support, loaded with the screens after the splash.
#include "qtprinting.h"

#include "widgets.h"

#include "results/texthtml.h"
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
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>
#include <QtMath>

#include <algorithm>

namespace {

// A figure of a rich text, drawn from its SVG into an image of `size` device pixels (on white, its
// proportions kept), so that it is as sharp on paper as the text around it.
QImage figureImage(const DocumentFigure& figure, const QSize& size)
{
    QByteArray svg = figure.svg;
    if (svg.isEmpty())
        if (QFile f(figure.source); !figure.source.isEmpty() && f.open(QIODevice::ReadOnly))
            svg = f.readAll();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    if (renderer.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(image.rect()));
    }
    return image;
}

// Paints the job on a printer or a PDF. Text stays text: a QTextDocument paginates it with the
// device's margins and numbers its pages, and draws a rich text's figures from images made at the
// device's resolution. A widget becomes one picture across the page's width (or the height left
// under its header, if that binds), drawn at the device's resolution rather than the screen's, so
// it is sharp on paper and looks as it does on screen.
bool paint(QPagedPaintDevice& device, const PrintJob& job)
{
    if (!job.widget) {
        QTextDocument document;
        document.setDefaultFont(job.font);
        if (job.html.isEmpty() && !job.text.contains(QLatin1Char('\t'))) {
            document.setPlainText(widgets::displayText(job.text));
        } else if (job.html.isEmpty()) {
            // A table's columns: tab stops measured on the screen would not hold on the device.
            document.setHtml(textAsHtml(job.text));
        } else {
            // The document's pixels are 96 to the inch; the device's are finer.
            const double toDevice = device.logicalDpiX() / 96.0;
            for (const DocumentFigure& figure : job.figures)
                document.addResource(QTextDocument::ImageResource, QUrl(figure.name),
                                     figureImage(figure, (QSizeF(figure.size) * toDevice).toSize()));
            document.setHtml(job.html);
        }
        document.print(&device);
        return true;
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect area = job.area.isEmpty() ? job.widget->rect() : job.area;
    // Margins of 12 mm at least, as a page of text has (the device's own may be next to none).
    const QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
    const auto inset = [&](double mm) { return qRound(std::max(0.0, 12 - mm) * device.logicalDpiX() / 25.4); };
    QRect page = painter.viewport().adjusted(inset(margins.left()), inset(margins.top()), -inset(margins.right()),
                                             -inset(margins.bottom()));
    if (!job.header.isEmpty()) {
        QFont font = job.font;
        font.setPointSizeF(11);
        painter.setFont(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRect line = painter.boundingRect(page, flags, job.header);
        painter.drawText(page, flags, job.header);
        page.setTop(line.bottom() + line.height() / 2);
    }
    const double scale = std::min(double(page.width()) / area.width(), double(page.height()) / area.height());
    QImage picture(QSize(qCeil(area.width() * scale), qCeil(area.height() * scale)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter onPicture(&picture);
        onPicture.scale(scale, scale);
        job.widget->render(&onPicture, QPoint(), QRegion(area));
    }
    painter.drawImage(QPoint(page.left() + (page.width() - picture.width()) / 2, page.top()), picture);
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

