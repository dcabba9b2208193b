#pragma once
// Small helpers that give Qt widgets the settings the screens are designed with: colours in the
// 0x00BBGGRR form (0x800000nn for system colours), the designed fonts mapped to installed ones,
// places in twips, and text boxes that keep the exact composed text.

#include <QColor>
#include <QFont>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>
#include <QTextOption>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QTextDocument;
class QWidget;

namespace widgets {
inline constexpr quint32 buttonFace = 0x8000000F;
inline constexpr quint32 highlightText = 0x8000000E;
inline constexpr quint32 windowText = 0x80000008;
inline constexpr quint32 lightGrey = 0x00C0C0C0;
inline constexpr quint32 lightYellow = 0x0080FFFF;
inline constexpr quint32 white = 0x00FFFFFF;

QColor color(quint32 value);

// The designed font families mapped to metric-compatible ones that Linux has (fonts-liberation).
QString fontFamily(const QString& designed);
QFont font(const QString& designed, double points, bool bold = false);

// Places in twips at the factor of the screen the widget is on (see rescale). The designed place
// is kept, so that a new factor places the widget again.
void place(QWidget* w, double left, double top, double width, double height);
QRectF designedPlace(const QWidget* w);

// Sets a font given at its designed size (widgets::font), drawn at the screen's factor.
void setFont(QWidget* w, const QFont& designed);
QFont designedFont(const QWidget* w);

// The factor the widget's screen is drawn at: 1 is the designed size.
double scaleOf(const QWidget* w);
// A rectangle or a font of the designed size, at factor f. Edges are scaled from the designed
// pixels, so that factor 2 doubles every place exactly and neighbours neither overlap nor gap.
QRect scaledRect(const QRect& designed, double f);
QFont scaledFont(const QFont& designed, double f);
// Draws `canvas` and every widget on it at factor f: places and fonts set through place and
// setFont follow.
void rescale(QWidget* canvas, double f);

// A button's face ("graphical" buttons) and the colours of any widget.
void setFace(QAbstractButton* b, quint32 value);
QColor face(const QAbstractButton* b);
void setBack(QWidget* w, quint32 value);
void setFore(QWidget* w, quint32 value);
QColor fore(const QWidget* w);

// Sets a box's text from a composed text (CR LF line breaks). A text equal to the one shown
// leaves the box alone: no relayout and no lost scroll position. A table in the text is shown in
// columns (alignTableColumns), and stays so at every font size the box is given.
void setText(QPlainTextEdit* box, const QString& composed);

// A table in a text is a run of lines whose cells are parted by tabs, its first line the heading
// row. The tab stops that line its columns up in `font`: the first column flush left, each other
// flush right at the end of its widest cell (numbers line up by their last digit), two em apart.
// Empty when the text holds no table.
QList<QTextOption::Tab> tableTabs(const QString& text, const QFont& font);
// Lines up the tables of a document's plain text in its default font, and underlines the cells
// of each heading row, as a printed table rules off its heading.
void alignTableColumns(QTextDocument* document, const QFont& font);
// The composed text last given to setText.
QString text(const QPlainTextEdit* box);
// The same text as the widgets show it: every CR LF, LF CR or lone CR a single line break.
QString displayText(const QString& composed);

// Sets a label's caption, leaving it alone when unchanged.
void setCaption(QLabel* label, const QString& caption);
// A label of plain text that wraps, black, from its top left, at its designed place and font.
QLabel* textLabel(QWidget* parent, const QString& name, double l, double t, double w, double h, const QFont& font);

// A read-only text box: Tab leaves it, lines wrap, white background.
QPlainTextEdit* textBox(QWidget* parent, const char* name, const QFont& font, Qt::ScrollBarPolicy vertical);

// Grows a label, button or option that its text would overflow: the designed sizes were measured
// with the Windows fonts, and no word may be cut off. A wrapping label grows downwards, anything
// else to the right, and a label of one line downwards too when its font's line is taller.
void fitText(QWidget* w);

// Grows a control on screen, at any factor, when its text needs more room there than its designed
// place gives (a wrapped caption whose font's lines round taller at a small factor); its designed
// place stays as it is. Call again after its text changes.
void keepTextWhole(QWidget* w);

// Shows a window maximised; without a window manager it still fills the screen.
void showMaximised(QWidget* w);

// A filled rectangle or circle with a thin outline (the figures of the math kinds). The circle's
// diameter is the narrower side of its place.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, bool circle, quint32 fill = 0x00FF8080) : QWidget(parent), circle_(circle), fill_(fill) {}
    void setFill(quint32 fill);
    quint32 fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool circle_;
    quint32 fill_;
};

// The application's style, with the parts a style draws at a fixed size (the circles of options,
// check boxes, the scroll bars of text boxes, the margins and sort arrows of a table's headings
// and cells) grown with the factor of the screen they are on.
class ScalingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

// A button whose caption wraps onto several lines when it is narrower than its text.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};
}  // namespace widgets
