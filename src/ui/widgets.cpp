/*
 * Places each control at a designed position in twips and keeps that place and its unscaled font
 * in dynamic properties, so that rescale can place and size every control of a canvas again at a
 * new factor, read from the nearest ancestor carrying one. Colours come from packed values, either
 * a palette role or bytes of red, green and blue. Read-only text boxes keep the composed text they
 * were given and line up tab-separated tables with right-aligned tab stops, measured again when
 * the font changes. Boxes marked by fitText or keepTextWhole grow to their text after each
 * rescale. Shape, ScalingStyle and WrapButton paint a figure, scale style metrics and wrap a
 * button caption.
 */
#include "widgets.h"

#include "twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {
// Holds the text as setText received it, before line breaks were normalised; setText compares
// against it to skip repeats, and text() returns it.
const char composedProperty[] = "composedText";
// Marks a box that already has a TableColumnsKeeper, so repeated setText calls install only one.
const char tableColumnsProperty[] = "tableColumnsKept";

// Measures a box's table again when its font changes. The box's own font is already the new one
// when the event reaches a filter (its document's takes it later, in the box's handler).
class TableColumnsKeeper : public QObject {
public:
    // Parented to the box, so it is deleted with it.
    explicit TableColumnsKeeper(QPlainTextEdit* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FontChange)
            alignTableColumns(box_->document(), box_->font());
        // Never swallows the event: the box still handles its own font change.
        return false;
    }

private:
    QPlainTextEdit* box_;
};
}

// With the top bit set, the low byte picks a palette colour and any unlisted byte gives Window;
// otherwise the low byte is red, the next green and the third blue, so 0x0000FF is red 255.
QColor color(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFF) {
        case 0x0F: return pal.color(QPalette::Button);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x08: return pal.color(QPalette::WindowText);
        case 0x05: return pal.color(QPalette::Base);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString fontFamily(const QString& designed)
{
    // Only this family maps to the serif face.
    if (designed == QLatin1String("Times New Roman"))
        return QStringLiteral("Liberation Serif");
    // "MS Sans Serif" and "Arial" both become the Arial-metric sans serif.
    return QStringLiteral("Liberation Sans");
}

QFont font(const QString& designed, double points, bool bold)
{
    QFont f(fontFamily(designed));
    // Points become pixels through twips::fontPx: 12 pt is 12 * 20 / 15 = 16 px.
    f.setPixelSize(twips::fontPx(points));
    f.setBold(bold);
    return f;
}

namespace {
// The designed place in twips, the unscaled font, and the factor that rescale stores on the
// canvas.
const char placeProperty[] = "designedPlace";
const char fontProperty[] = "designedFont";
const char factorProperty[] = "scaleFactor";

void applyPlace(QWidget* w, const QRectF& t, double f)
{
    // Twips become pixels at the designed size first and are then scaled edge by edge, so the
    // rounding matches scaledRect everywhere.
    w->setGeometry(scaledRect(twips::rect(t.x(), t.y(), t.width(), t.height()), f));
}
}  // namespace

// Takes the factor of the nearest ancestor that carries one; a widget not on a rescaled canvas
// gets 1.0.
double scaleOf(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant f = w->property(factorProperty);
        if (f.isValid())
            return f.toDouble();
    }
    return 1.0;
}

// Scales edges, not sizes: x 10 and width 15 at 1.5 give left 15, right lround(37.5) = 38, width
// 23, so neighbours neither gap nor overlap.
QRect scaledRect(const QRect& designed, double f)
{
    if (f == 1.0)
        return designed;
    const auto edge = [f](int px) { return static_cast<int>(std::lround(px * f)); };
    const int l = edge(designed.x()), t = edge(designed.y());
    return {l, t, edge(designed.x() + designed.width()) - l, edge(designed.y() + designed.height()) - t};
}

QFont scaledFont(const QFont& designed, double f)
{
    // Fonts sized in points rather than pixels are returned as they are.
    if (f == 1.0 || designed.pixelSize() <= 0)
        return designed;
    // Whole pixels would make texts wrap differently from the designed size; a fractional size
    // keeps each line's words. Points of the screen's logical dpi give that fraction.
    QFont scaled = designed;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // For example 16 px at a factor of 1.5 on a 96 dpi screen: 16 * 1.5 * 72 / 96 = 18 pt.
    scaled.setPointSizeF(designed.pixelSize() * f * 72.0 / dpi);
    return scaled;
}

namespace {
const char fittedProperty[] = "fitsItsText";

// The size the widget's text needs: a wrapping label grows downwards, anything else to the right;
// a label of one line also downwards when its font's line is taller than the designed height.
QSize textSize(const QWidget* w)
{
    if (const auto* lb = qobject_cast<const QLabel*>(w))
        return lb->wordWrap() ? QSize(w->width(), lb->heightForWidth(lb->width())) : lb->sizeHint();
    if (const auto* b = dynamic_cast<const WrapButton*>(w)) {
        // Its caption wraps inside a margin of 3 pixels: downwards it grows.
        const QRect inside = b->rect().adjusted(3, 3, -3, -3);
        const QRect needed = QFontMetrics(b->font()).boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        return {w->width(), needed.height() + 6};
    }
    // Any other widget grows only to the right, to its size hint's width.
    return {w->sizeHint().width(), w->height()};
}

void growToText(QWidget* w)
{
    const QSize needed = textSize(w);
    // Only grows, never shrinks below the current size.
    if (needed.height() > w->height() || needed.width() > w->width())
        w->resize(w->size().expandedTo(needed));
}
}  // namespace

void place(QWidget* w, double left, double top, double width, double height)
{
    const QRectF t(left, top, width, height);
    // Stored so that rescale can apply the place again at any later factor.
    w->setProperty(placeProperty, t);
    applyPlace(w, t, scaleOf(w));
}

QRectF designedPlace(const QWidget* w)
{
    const QVariant t = w->property(placeProperty);
    // A widget never placed through place reads back its current pixel geometry as twips at factor
    // 1, whatever its scale.
    return t.isValid() ? t.toRectF() : QRectF(twips::fromPx(w->x()), twips::fromPx(w->y()), twips::fromPx(w->width()),
                                              twips::fromPx(w->height()));
}

void setFont(QWidget* w, const QFont& designed)
{
    // rescale applies this stored font again at every factor.
    w->setProperty(fontProperty, designed);
    const QFont f = scaledFont(designed, scaleOf(w));
    if (w->font() != f)
        w->setFont(f);
}

QFont designedFont(const QWidget* w)
{
    const QVariant f = w->property(fontProperty);
    return f.isValid() ? f.value<QFont>() : w->font();
}

void rescale(QWidget* canvas, double f)
{
    // Set first, so scaleOf on any child already sees the new factor while fonts and places are
    // applied.
    canvas->setProperty(factorProperty, f);
    QList<QWidget*> all = canvas->findChildren<QWidget*>();
    all.prepend(canvas);
    for (QWidget* w : all) {
        const QVariant font = w->property(fontProperty);
        if (font.isValid())
            w->setFont(scaledFont(font.value<QFont>(), f));
        const QVariant t = w->property(placeProperty);
        if (t.isValid())
            applyPlace(w, t.toRectF(), f);
    }
    // A text that fitted at the designed size may need a pixel or a line more at another: grow the
    // box on screen, leaving its designed place as it is.
    for (QWidget* w : all)
        if (w->property(fittedProperty).toBool())
            growToText(w);
}

void setFace(QAbstractButton* b, quint32 value)
{
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, color(value));
    b->setPalette(pal);
}

QColor face(const QAbstractButton* b) { return b->palette().color(QPalette::Button); }

void setBack(QWidget* w, quint32 value)
{
    QPalette pal = w->palette();
    // Base too, because text boxes paint their text area with Base rather than the background
    // role; autofill makes the widget paint it.
    pal.setColor(w->backgroundRole(), color(value));
    pal.setColor(QPalette::Base, color(value));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setFore(QWidget* w, quint32 value)
{
    QPalette pal = w->palette();
    // Three roles, so labels, text boxes and buttons all follow the one colour.
    pal.setColor(QPalette::WindowText, color(value));
    pal.setColor(QPalette::Text, color(value));
    pal.setColor(QPalette::ButtonText, color(value));
    w->setPalette(pal);
}

QColor fore(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

QString displayText(const QString& composed)
{
    QString t = composed;
    // CR LF goes first: replacing lone CRs first would turn "a\r\nb" into two line breaks,
    // "a\n\nb", instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void setText(QPlainTextEdit* box, const QString& composed)
{
    const QVariant shown = box->property(composedProperty);
    // The same composed text again leaves the box as it is, since setPlainText would reset its
    // contents and cursor.
    if (shown.isValid() && shown.toString() == composed)
        return;
    box->setProperty(composedProperty, composed);
    box->setPlainText(displayText(composed));
    const bool table = composed.contains(QLatin1Char('\t'));
    // Also runs when the box still has tab stops from an earlier table, so that text without tabs
    // clears them.
    if (table || !box->document()->defaultTextOption().tabs().isEmpty())
        alignTableColumns(box->document(), box->font());
    // The tab stops are measured in pixels of the font: a new size (a zoom) measures them again.
    if (table && !box->property(tableColumnsProperty).toBool()) {
        box->setProperty(tableColumnsProperty, true);
        box->installEventFilter(new TableColumnsKeeper(box));
    }
}

// Each column is as wide as its widest cell on any line with tabs; a right-aligned stop ends each
// column after the first, two M widths past the previous column's end.
QList<QTextOption::Tab> tableTabs(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    std::vector<qreal> widths;
    for (const QString& line : displayText(text).split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1Char('\t')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        widths.resize(std::max(widths.size(), size_t(cells.size())));
        for (int c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(cells[c]));
    }
    QList<QTextOption::Tab> tabs;
    const qreal gap = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    qreal right = widths.empty() ? 0 : widths[0];
    // With widths 40, 30 and 50 and a gap of 20, the stops stand at 90 and 160; the first column
    // starts at 0.
    for (size_t c = 1; c < widths.size(); ++c) {
        right += gap + widths[c];
        tabs.append(QTextOption::Tab(right, QTextOption::RightTab));
    }
    return tabs;
}

void alignTableColumns(QTextDocument* document, const QFont& font)
{
    const QString text = document->toPlainText();
    QTextOption option = document->defaultTextOption();
    const QList<QTextOption::Tab> tabs = tableTabs(text, font);
    if (option.tabs() != tabs) {
        option.setTabs(tabs);
        document->setDefaultTextOption(option);
    }
    QTextCharFormat heading;
    heading.setFontUnderline(true);
    // Underlines the cells of the first line of each run of tab lines as its heading; the first
    // block's missing previous block reads as empty, so a table on the first line counts too.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (!line.contains(QLatin1Char('\t')) || block.previous().text().contains(QLatin1Char('\t')))
            continue;
        int at = block.position();
        for (const QString& cell : line.split(QLatin1Char('\t'))) {
            if (!cell.isEmpty()) {
                QTextCursor c(document);
                c.setPosition(at);
                c.setPosition(at + int(cell.size()), QTextCursor::KeepAnchor);
                // Cells already underlined are left alone, so aligning again after a font change
                // merges nothing twice.
                if (!c.charFormat().fontUnderline())
                    c.mergeCharFormat(heading);
            }
            // The +1 steps over the tab that ended the cell.
            at += int(cell.size()) + 1;
        }
    }
}

// The composed text, not the normalised one; empty if setText never ran on this box.
QString text(const QPlainTextEdit* box) { return box->property(composedProperty).toString(); }

void setCaption(QLabel* label, const QString& caption)
{
    if (label->text() != caption)
        label->setText(caption);
}

QLabel* textLabel(QWidget* parent, const QString& name, double l, double t, double w, double h, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, l, t, w, h);
    setFont(label, font);
    // Zero has the top bit clear, so this is red, green and blue 0.
    setFore(label, 0x00000000);
    return label;
}

// The box is not placed here; the caller places it.
QPlainTextEdit* textBox(QWidget* parent, const char* name, const QFont& font, Qt::ScrollBarPolicy vertical)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    setFont(box, font);
    box->setVerticalScrollBarPolicy(vertical);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBack(box, white);
    return box;
}

// The growth goes into the designed place in twips, divided by the factor and rounded up: 60 px
// needed at 1.5 gives 900 / 1.5 = 600 twips. Only a dimension that is too small changes.
void fitText(QWidget* w)
{
    // The growth is kept in twips of the designed size, so that it scales with the screen.
    w->setProperty(fittedProperty, true);
    const double f = scaleOf(w);
    const QRectF t = designedPlace(w);
    const QSize needed = textSize(w);
    const auto grown = [f](double designed, int shown, int needed) {
        return needed > shown ? std::ceil(twips::fromPx(needed) / f) : designed;
    };
    if (needed.height() > w->height() || needed.width() > w->width())
        place(w, t.x(), t.y(), grown(t.width(), w->width(), needed.width()),
              grown(t.height(), w->height(), needed.height()));
}

// Grows the box on screen only; its designed place stays, and each rescale grows it again.
void keepTextWhole(QWidget* w)
{
    w->setProperty(fittedProperty, true);
    growToText(w);
}

void showMaximised(QWidget* w)
{
    if (const QScreen* screen = w->screen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
}

void Shape::setFill(quint32 fill)
{
    // Repaints only when the fill really changes.
    if (fill_ != fill) {
        fill_ = fill;
        update();
    }
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(color(fill_));
    // Inset by half a pixel so that the antialiased one-pixel outline lies inside the widget
    // rather than half of it being clipped.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (circle_) {
        // A circle, as wide as the narrower side, in the middle of its place: the circle of the
        // math figures stands centred on the rectangle's top edge.
        const double d = std::min(r.width(), r.height());
        r = QRectF(r.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        p.drawEllipse(r);
    } else {
        p.drawRect(r);
    }
}

int ScalingStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_HeaderMargin:       // a table's headings and their sort arrows
    case PM_HeaderMarkSize:
    case PM_FocusFrameHMargin:  // a table cell's margins
        // These metrics follow the widget's zoom factor, so indicators, scroll bars and header
        // marks grow with the text; with no widget the style's own value stays.
        return widget ? static_cast<int>(std::lround(base * scaleOf(widget))) : base;
    default:
        return base;
    }
}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame is drawn without its caption, which is then drawn wrapped inside the same 3-pixel
    // margin that textSize measures, so a grown button fits it.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace widgets
