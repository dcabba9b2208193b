#pragma once

#include "platform.h"

#include <QElapsedTimer>

#include <memory>

class QMessageBox;

class QtPlatform final : public Platform {
public:
    QtPlatform();

    double now() const override;
    void beep() override;
    bool print(const PrintJob& job, QString* where, QString* error) override;
    bool openUrl(const QUrl& url, QString* error) override;
    double screenWidthTwips() const override;
    QString systemName() const override;
    void endProgram() override;
    QDateTime utcNow() const override { return QDateTime::currentDateTimeUtc(); }
    QString documentsFolder() const override;
    QVariant setting(const QString& key) const override;
    void setSetting(const QString& key, const QVariant& value) override;

    // Printing needs Qt Print Support, which is loaded with the screens after the splash rather
    // than before the first window: whoever loads them hands it over (printWithQt). Until then
    // print says it is not available.
    bool (*printing)(QtPlatform& platform, const PrintJob& job, QString* where, QString* error) = nullptr;
    // Where PDFs and exports go instead of the documents folder, when set.
    QString pdfFolder;
    // The box msgBox shows: the zoom factor of the screen it belongs to for its text, buttons
    // and icon.
    static std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& prompt, int style,
                                                const QString& title);
    // Writes the job as a PDF (defined with printWithQt).
    static bool writePdf(const PrintJob& job, const QString& file, QString* error);

protected:
    int showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title) override;

private:
    QElapsedTimer clock_;
};
