#pragma once
// A screen drawn at a factor of its designed size: fitted to its window, or zoomed, with scroll
// bars when it is larger than the window, and in the window's middle when it is smaller. Its
// controls stand on canvas(), placed and given fonts through widgets::place and widgets::setFont,
// so that a new factor moves and sizes them all.

#include "zoom.h"

#include <QObject>
#include <QSizeF>
#include <QWidget>

class Platform;
class QLabel;
class QScrollArea;
class QTimer;

// The zoom every screen follows: fit or a percentage, kept between runs in the settings unless
// the command line chose one for this run.
class ZoomSetting : public QObject {
    Q_OBJECT
public:
    explicit ZoomSetting(Platform* platform = nullptr);

    Zoom zoom() const { return zoom_; }
    // For this run only (the command line).
    void setForThisRun(const Zoom& zoom);
    // The student's choice: applied and remembered.
    void choose(const Zoom& zoom);

Q_SIGNALS:
    void changed();

private:
    Platform* platform_;
    Zoom zoom_;
};

class ScaledScreen : public QWidget {
    Q_OBJECT
public:
    // `designedWidth` x `designedHeight` twips: the size the screen was designed at, which the
    // fit factor makes fill the window.
    ScaledScreen(double designedWidth, double designedHeight, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = {});

    QWidget* canvas() const { return canvas_; }
    QScrollArea* scrollArea() const { return scroll_; }
    double factor() const { return factor_; }
    QSizeF designedSize() const { return designed_; }  // in twips

    // The zoom this screen follows; without one it fits its window.
    void setZoomSetting(ZoomSetting* setting);

    // Works the factor out again from the zoom and the window's size.
    void updateScale();

    // One zoom step in (+1) or out (-1) from the factor shown, for every screen.
    void zoomBy(int direction);

    // Shown for a moment after the zoom changed by a key or the wheel: "Zoom 150 %".
    QLabel* zoomNotice() const { return zoomNotice_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // After the factor changed and every control was placed again, or the canvas moved in the
    // window.
    virtual void rescaled() {}

private:
    QSizeF designed_;
    QScrollArea* scroll_;
    QWidget* stage_;
    QWidget* canvas_;
    ZoomSetting* zoom_ = nullptr;
    QLabel* zoomNotice_;
    QTimer* zoomNoticeTimer_;
    void chooseZoom(const Zoom& zoom);  // and says so
    Zoom fitOnly_;
    double factor_ = 1.0;
};
