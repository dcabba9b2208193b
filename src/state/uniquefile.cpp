#include "uniquefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString claimUniqueName(const QString& folder, const QString& stem, const QString& suffix,
                        const std::function<bool(const QString& path, QString* why)>& take, QString* error)
{
    const QDir dir(folder);
    QString why;
    // A bound, so that a folder where every name seems taken (a take that lies) cannot loop for ever.
    for (int n = 1; n <= 10000; ++n) {
        const QString path =
            dir.filePath(n == 1 ? stem + suffix : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        why.clear();
        if (take(path, &why))
            return path;
        // Taken: try the next name. Anything else (no folder, no room) would fail for every name.
        if (!QFileInfo::exists(path)) {
            if (error)
                *error = why.isEmpty() ? QStringLiteral("%1 could not be made").arg(path) : why;
            return QString();
        }
    }
    if (error)
        *error = QStringLiteral("every name like %1 is taken in %2").arg(stem + suffix, folder);
    return QString();
}

QString uniqueFilePath(const QString& folder, const QString& stem, const QString& suffix, QString* error)
{
    return claimUniqueName(
        folder, stem, suffix,
        [](const QString& path, QString* why) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return true;
            *why = file.errorString();
            return false;
        },
        error);
}
