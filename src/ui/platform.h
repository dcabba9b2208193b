#pragma once
// Everything the screens need from the outside world: the clock, message boxes, the beep, printing
// a screen's image, opening a web page, the screen's width and ending the program. The program
// uses QtPlatform; tests hand in a fake that answers from a script and records what was asked.

#include "clock.h"

#include "bank/figure.h"

#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <vector>

class QImage;
class QWidget;

namespace msgbox {
// Styles and answers as the program's dialogs use them.
inline constexpr int OkInfo = 64;       // OK button, information icon
inline constexpr int YesNoQuestion = 36;  // Yes and No buttons, question icon
inline constexpr int DefaultNo = 256;     // added to YesNoQuestion: Enter answers No
inline constexpr bool isYesNo(int style) { return (style & 0x0F) == 4; }
inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace msgbox

struct PrintJob {
    QString name;                // the document's name; the PDF's file name starts with it
    QString text;                // printed as text when there is no widget or html (composed: CR LF breaks)
    QString html;                // printed instead of the text when set: rich text (tables, marks, figures)
    std::vector<DocumentFigure> figures;  // the pictures the html names, drawn at the printer's resolution
    QFont font;                  // the text's font
    QWidget* widget = nullptr;   // printed as drawn
    QRect area;                  // of the widget, in its own pixels; all of it when empty
    QString header;              // a line above the widget's picture
};

class Platform : public Clock {
public:
    // Modal; returns msgbox::Ok, Yes or No. While a box is open modalOpen() is true, and every
    // timer-driven handler must do nothing then: Qt keeps delivering timer events inside the
    // box's nested event loop.
    int msgBox(QWidget* parent, const QString& prompt, int style, const QString& title);
    bool modalOpen() const { return modalDepth_ > 0; }

    virtual void beep() = 0;

    // Puts a job on paper: a text or rich text, as text, paginated with margins and numbered
    // pages; or a widget, drawn at the printer's resolution across the page's width under its
    // header. On failure returns false
    // with a message for the student; on success `where` may name a file the job went to instead
    // of a printer (a PDF, when the machine has no printer).
    virtual bool print(const PrintJob& job, QString* where, QString* error) = 0;
    // Prints and tells the student, in a box titled `title`, of a failure or of the PDF the job
    // went to.
    void printAndTell(QWidget* parent, const PrintJob& job, const QString& title);

    virtual bool openUrl(const QUrl& url, QString* error) = 0;

    // The name of the system the program runs on, for the student to read ("Debian GNU/Linux 12").
    virtual QString systemName() const = 0;

    // Width of the whole screen in twips.
    virtual double screenWidthTwips() const = 0;

    // The date and time now, in UTC: when an attempt finished.
    virtual QDateTime utcNow() const = 0;

    // Where files made for the student go (PDFs without a printer, exported history): the
    // documents folder.
    virtual QString documentsFolder() const = 0;

    // The student's settings kept between runs (the zoom).
    virtual QVariant setting(const QString& key) const = 0;
    virtual void setSetting(const QString& key, const QVariant& value) = 0;

    // Ends the program (the windows are closed first by the caller where it matters).
    virtual void endProgram() = 0;

protected:
    virtual int showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title) = 0;

private:
    int modalDepth_ = 0;
};
