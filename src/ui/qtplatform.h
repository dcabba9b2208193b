#pragma once

#include "platform.h"

#include <QElapsedTimer>

class QtPlatform final : public Platform {
public:
    QtPlatform();

    double now() const override;
    void beep() override;
    bool printImage(const QImage& image, const QString& jobName, QString* where, QString* error) override;
    bool openUrl(const QUrl& url, QString* error) override;
    double screenWidthTwips() const override;
    void endProgram() override;
    QVariant setting(const QString& key) const override;
    void setSetting(const QString& key, const QVariant& value) override;

    // Where an image goes when the machine has no printer (the documents folder by default).
    QString pdfFolder;
    // Writes the image as a one-page PDF.
    static bool writePdf(const QImage& image, const QString& file, const QString& jobName, QString* error);

protected:
    int showMessageBox(QWidget* parent, const QString& prompt, int style, const QString& title) override;

private:
    QElapsedTimer clock_;
};
