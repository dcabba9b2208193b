#pragma once
// Names for files made for the student (exports, PDFs) and for files set aside, that never take
// the place of a file already there: two made in the same second get "name.csv" and
// "name (2).csv". Plain Qt Core, so any part of the program can use it.

#include <QString>

#include <functional>

// Claims the first free name of `stem + suffix`, `stem (2) + suffix`, `stem (3) + suffix`, ... in
// `folder`. `take(path, why)` must claim a name atomically and fail while it is taken (a file
// created with QIODevice::NewOnly, QFile::rename, which refuses an existing target). Returns the
// path taken, or an empty path with `error` set when `take` failed for another reason than a
// taken name.
QString claimUniqueName(const QString& folder, const QString& stem, const QString& suffix,
                        const std::function<bool(const QString& path, QString* why)>& take, QString* error);

// A new, empty file named as claimUniqueName says, created exclusively (O_EXCL), so no other
// writer can get the same name. The caller writes over its own file (QSaveFile, a PDF printer)
// or removes it. Empty, with `error` set, when none could be made.
QString uniqueFilePath(const QString& folder, const QString& stem, const QString& suffix, QString* error = nullptr);
