#include "widgets.h"

#include "twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace widgets {

namespace {
const char composedProperty[] = "composedText";
}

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
    if (designed == QLatin1String("Times New Roman"))
        return QStringLiteral("Liberation Serif");
    // "MS Sans Serif" and "Arial" both become the Arial-metric sans serif.
    return QStringLiteral("Liberation Sans");
}

QFont font(const QString& designed, double points, bool bold)
{
    QFont f(fontFamily(designed));
    f.setPixelSize(twips::fontPx(points));
    f.setBold(bold);
    return f;
}

void place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twips::rect(left, top, width, height));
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
    pal.setColor(w->backgroundRole(), color(value));
    pal.setColor(QPalette::Base, color(value));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setFore(QWidget* w, quint32 value)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color(value));
    pal.setColor(QPalette::Text, color(value));
    pal.setColor(QPalette::ButtonText, color(value));
    w->setPalette(pal);
}

QColor fore(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

QString displayText(const QString& composed)
{
    QString t = composed;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void setText(QPlainTextEdit* box, const QString& composed)
{
    const QVariant shown = box->property(composedProperty);
    if (shown.isValid() && shown.toString() == composed)
        return;
    box->setProperty(composedProperty, composed);
    box->setPlainText(displayText(composed));
}

QString text(const QPlainTextEdit* box) { return box->property(composedProperty).toString(); }

void setCaption(QLabel* label, const QString& caption)
{
    if (label->text() != caption)
        label->setText(caption);
}

QPlainTextEdit* textBox(QWidget* parent, const char* name, const QFont& font, Qt::ScrollBarPolicy vertical)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(vertical);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBack(box, white);
    return box;
}

void fitText(QWidget* w)
{
    if (const auto* lb = qobject_cast<QLabel*>(w); lb && lb->wordWrap()) {
        const int h = lb->heightForWidth(lb->width());
        if (h > lb->height())
            w->resize(w->width(), h);
        return;
    }
    const int needed = w->sizeHint().width();
    if (needed > w->width())
        w->resize(needed, w->height());
}

void showMaximised(QWidget* w)
{
    if (const QScreen* screen = w->screen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();
}

void Shape::setFill(quint32 fill)
{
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
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    circle_ ? p.drawEllipse(r) : p.drawRect(r);
}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace widgets
