#pragma once
// Files the program writes for the student: whole or not at all.

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` through a temporary file that replaces it only once every byte is on
// disk: a full disk or a size limit leaves the old file (or none) and says why in `error`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);
