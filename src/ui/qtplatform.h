#pragma once

#include "platform.h"

#include <QElapsedTimer>

class QtPlatform final : public Platform {
public:
    QtPlatform();

    double now() const override;
    void beep() override;
    bool print(const PrintJob& job, QString* where, QString* error) override;
    bool openUrl(const QUrl& url, QString* error) override;
    double screenWidthTwips() const override;
    void endProgram() override;
    QDateTime utcNow() const override { return QDateTime::currentDateTimeUtc(); }
    QString documentsFolder() const override;
    QVariant setting(const QString& key) const override;
    void setSetting(const QString& key, const QVariant& value) override;

    // Where PDFs and exports go instead of the documents folder, when set.
    QString pdfFolder;
    // Writes the job as a PDF.
    static bool writePdf(const PrintJob& job, const QString& file, QString* error);

protected:
    int showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title) override;

private:
    QElapsedTimer clock_;
};
