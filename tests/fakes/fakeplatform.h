#pragma once
// The platform seam for tests: a clock the test sets, message boxes answered from a script, and
// a record of every box, beep, print and web page asked for. No real dialog ever opens.

#include "ui/platform.h"

#include <QImage>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <vector>

class FakePlatform final : public Platform {
public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };

    double time = 1000.0;           // now(); tests move it on
    double screenWidth = 19200;     // 1280 pixels
    std::deque<int> answers;        // answers for Yes/No boxes, in order; No when the script is empty
    std::vector<Box> boxes;         // every box shown
    std::function<void()> whileBoxOpen;  // runs inside each box, as the nested event loop would
    int beeps = 0;
    bool printFails = false;
    QString printError = QStringLiteral("The printer is out of paper.");
    struct Printed {
        PrintJob job;
        QImage picture;  // of a widget job, as drawn on screen
    };
    std::vector<Printed> printed;
    QStringList printJobs;
    std::vector<QUrl> opened;
    bool openFails = false;
    int ended = 0;

    double now() const override { return time; }
    void beep() override { ++beeps; }
    bool print(const PrintJob& job, QString* where, QString* error) override
    {
        if (printFails) {
            *error = printError;
            return false;
        }
        QImage picture;
        if (job.widget)
            picture = job.widget->grab(job.area.isEmpty() ? job.widget->rect() : job.area).toImage();
        printed.push_back({job, picture});
        printJobs << job.name;
        where->clear();
        return true;
    }
    bool openUrl(const QUrl& url, QString* error) override
    {
        if (openFails) {
            *error = QStringLiteral("No web browser could be started.");
            return false;
        }
        opened.push_back(url);
        return true;
    }
    double screenWidthTwips() const override { return screenWidth; }
    QString system = QStringLiteral("Test System 1.0");
    QString systemName() const override { return system; }
    void endProgram() override { ++ended; }
    // Kept between "runs" as long as the test keeps this fake. Screens start at the designed size,
    // as a student who chose 100 % sees them; the tests of fitting clear this.
    QDateTime wallTime{QDate(2026, 12, 13), QTime(9, 0), Qt::UTC};  // utcNow(); tests move it on
    QDateTime utcNow() const override { return wallTime; }
    QString documents;  // documentsFolder(): a test's temporary folder
    QString documentsFolder() const override { return documents; }
    QVariantMap settings{{QStringLiteral("zoom"), QStringLiteral("100")}};
    mutable QStringList settingsRead;  // the keys asked for, in order
    QVariant setting(const QString& key) const override
    {
        settingsRead << key;
        return settings.value(key);
    }
    void setSetting(const QString& key, const QVariant& value) override { settings[key] = value; }

    QString lastPrompt() const { return boxes.empty() ? QString() : boxes.back().prompt; }
    // The box with this prompt, if one was shown.
    const Box* box(const QString& prompt) const
    {
        for (const Box& b : boxes)
            if (b.prompt == prompt)
                return &b;
        return nullptr;
    }

protected:
    int showMessageBox(QWidget*, const QString& prompt, int style, const QString& title) override
    {
        boxes.push_back({prompt, style, title});
        if (whileBoxOpen)
            whileBoxOpen();
        if (!msgbox::isYesNo(style))
            return msgbox::Ok;
        if (answers.empty())
            return msgbox::No;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};
