/*
 * Shows an SVG figure through a QSvgRenderer the widget owns. setSource reads the file's bytes
 * once and loads them. draw paints a white box and then the picture, scaled to keep its aspect,
 * and both paintEvent and render use it.
 */
#include "figureview.h"

#include "bank/figure.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace widgets {

FigureView::FigureView(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this))
{
    renderer_->setAspectRatioMode(Qt::KeepAspectRatio);
    setAccessibleName(QStringLiteral("Figure"));
}

void FigureView::setSource(const QString& path)
{
    // The same path again keeps the loaded picture and its description, with no reread or repaint.
    if (path == source_)
        return;
    source_ = path;
    QByteArray svg;
    if (QFile f(path); !path.isEmpty() && f.open(QIODevice::ReadOnly))
        svg = f.readAll();
    renderer_->load(svg);
    setAccessibleDescription(renderer_->isValid() ? figureDescription(svg) : QString());
    update();
}

bool FigureView::hasPicture() const { return renderer_->isValid(); }

void FigureView::draw(QPainter& p, const QRectF& area) const
{
    p.fillRect(area, Qt::white);
    if (renderer_->isValid())
        renderer_->render(&p, area);
}

QImage FigureView::render(const QSize& size) const
{
    // The new image's pixels start undefined; draw's white fill covers all of them before the
    // figure.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    draw(p, QRectF(QPointF(), QSizeF(size)));
    return image;
}

void FigureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    draw(p, rect());
}

}  // namespace widgets
