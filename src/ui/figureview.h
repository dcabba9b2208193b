#pragma once
// A picture drawn from its SVG at the size it is shown: at every zoom the lines and letters are
// drawn afresh for the pixels on screen, never a bitmap enlarged.

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace widgets {

class FigureView : public QWidget {
public:
    explicit FigureView(QWidget* parent);

    // Shows the SVG of a file or resource; an empty or unreadable one shows the white box alone.
    // Its <title> and <desc> become what a screen reader says of it.
    void setSource(const QString& path);
    QString source() const { return source_; }
    bool hasPicture() const;

    // The picture drawn into an image of `size` pixels, as the view draws it at that size.
    QImage render(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void draw(QPainter& p, const QRectF& area) const;
    QString source_;
    QSvgRenderer* renderer_;
};

}  // namespace widgets
