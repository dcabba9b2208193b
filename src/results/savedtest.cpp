/*
 * Writes a section's answers to the saved-test file and reads them back. savedTestBytes turns the
 * record into 42 CR LF lines. parseSavedTest checks every line into a separate SavedTest, so
 * nothing reaches the record until the whole file has passed. restoreSavedTest then copies it in.
 * saveTest and reviewSavedTest add the file and folder handling. restoreSavedBytes fixes the
 * order: parse, set the separators and standard time, restore, then fill the bank.
 */
#include "savedtest.h"

#include "bank/bank.h"
#include "state/files.h"
#include "state/sharedrecord.h"
#include "state/tenths.h"
#include "state/testkinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <charconv>
#include <cmath>

namespace {

template <typename T>
QByteArray field(const std::optional<T>& v)
{
    // An empty value becomes an empty field, so a line may read "12,,,,".
    return v ? fileNumber(static_cast<double>(*v)) : QByteArray();
}

// One value of the file, checked as it is read.
class Reader {
public:
    // Each check reports through the same error string, and fail returns false so a check can end
    // with return fail(...).
    Reader(QString* error) : error_(error) {}

    // A number, or nothing for an empty field. Blanks before a value are skipped.
    bool number(const QByteArray& raw, std::optional<double>* out, const QString& where)
    {
        QByteArray text = raw;
        // Only leading blanks are skipped; a trailing blank leaves from_chars short of the end and
        // fails the field.
        while (text.startsWith(' '))
            text.remove(0, 1);
        if (text.isEmpty()) {
            out->reset();
            return true;
        }
        if (text.startsWith('"'))
            return fail(where + QStringLiteral(" is text, not a number"));
        double value = 0;
        const char* first = text.constData();
        const char* last = first + text.size();
        // Fixed format rejects exponent forms such as "1e5". The three tests also reject a number
        // followed by other characters ("12x") and any non-finite value.
        const auto res = std::from_chars(first, last, value, std::chars_format::fixed);
        if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value))
            return fail(where + QStringLiteral(" is not a number: \"%1\"").arg(QString::fromLatin1(raw)));
        *out = value;
        return true;
    }

    bool whole(const QByteArray& raw, std::optional<int>* out, const QString& where, double lowest, double highest,
               bool allowEmpty = true)
    {
        std::optional<double> v;
        if (!number(raw, &v, where))
            return false;
        if (!v) {
            if (!allowEmpty)
                return fail(where + QStringLiteral(" is missing"));
            out->reset();
            return true;
        }
        // The value must be whole and in range: "3.5" or, for an answer, "6" fails, while " 7"
        // passes as 7.
        if (*v != std::floor(*v) || *v < lowest || *v > highest)
            return fail(where + QStringLiteral(" must be a whole number from %1 to %2, not %3")
                                    .arg(lowest)
                                    .arg(highest)
                                    .arg(QString::fromLatin1(raw.trimmed())));
        *out = static_cast<int>(*v);
        return true;
    }

    bool fail(const QString& why)
    {
        *error_ = why;
        return false;
    }

private:
    QString* error_;
};

}  // namespace

QByteArray fileNumber(double value)
{
    // Negative zero also compares equal to 0, so it is written as "0", never "-0".
    if (value == 0)
        return QByteArrayLiteral("0");
    // Room for the longest fixed form a finite double takes in shortest digits, a few hundred
    // characters at most.
    char buf[400];
    // Fixed notation without a precision: the shortest digits that read back as the same double,
    // never an exponent, always a period.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QByteArray(buf, res.ptr - buf);
}

QByteArray savedTestBytes(const SharedRecord& m)
{
    QByteArray out;
    // Every line, the last included, ends with CR LF, which is why the reader drops one empty
    // piece after splitting.
    out += fileNumber(m.ability) + ',' + fileNumber(m.qcount) + ',' + fileNumber(m.qnum) + "\r\n";
    for (int i = 1; i <= savedPositions; ++i) {
        out += field(m.askedindex[i]) + ',' + field(m.yourans[i]) + ',' + field(m.tminutes[i]) + ',' +
               field(m.tseconds[i]) + ',' + field(m.tpratio[i]) + "\r\n";
    }
    return out;
}

std::optional<SavedTest> parseSavedTest(const QByteArray& bytes, int expectedQcount, QString* error)
{
    // Line ends are CR LF; a bare LF is taken too. Nothing may follow the 42nd line but its end.
    QList<QByteArray> lines = bytes.split('\n');
    // Only the one empty piece left by the final line end is dropped. A further blank line stays
    // and makes the count 43, which fails.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.size() != savedPositions + 1) {
        *error = QStringLiteral("it has %1 lines instead of %2").arg(lines.size()).arg(savedPositions + 1);
        return std::nullopt;
    }
    Reader read(error);
    SavedTest saved;

    const QList<QByteArray> head = lines[0].split(',');
    if (head.size() != 3) {
        *error = QStringLiteral("line 1 has %1 values instead of 3").arg(head.size());
        return std::nullopt;
    }
    std::optional<double> ability;
    std::optional<int> qcount, qnum;
    if (!read.number(head[0], &ability, QStringLiteral("the ability score (line 1)")))
        return std::nullopt;
    if (!ability) {
        *error = QStringLiteral("the ability score (line 1) is missing");
        return std::nullopt;
    }
    // The count must equal the section's own length exactly, and qnum may be one past it, a
    // section already finished. A file saved from a section of another length is refused.
    if (!read.whole(head[1], &qcount, QStringLiteral("the question count (line 1)"), expectedQcount, expectedQcount,
                    false) ||
        !read.whole(head[2], &qnum, QStringLiteral("the current question (line 1)"), 1, expectedQcount + 1, false))
        return std::nullopt;
    // Files written before the ability was kept in exact tenths may hold a drifted value such as
    // 34.199999999999996: it is read as the tenth it stands for.
    saved.ability = snapToTenth(*ability);
    saved.qcount = *qcount;
    saved.qnum = *qnum;

    for (int i = 1; i <= savedPositions; ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        const QString at = QStringLiteral(" (line %1)").arg(i + 1);
        if (f.size() != 5) {
            *error = QStringLiteral("line %1 has %2 values instead of 5").arg(i + 1).arg(f.size());
            return std::nullopt;
        }
        SavedTest::Record& r = saved.records[i];
        // Every field may be empty. A filled one must be in range: index 0 to the bank's bound,
        // answer 1 to 5, seconds 0 to 59.
        if (!read.whole(f[0], &r.askedindex, QStringLiteral("the question index") + at, 0, bounds::bank) ||
            !read.whole(f[1], &r.yourans, QStringLiteral("the answer") + at, 1, 5) ||
            !read.whole(f[2], &r.tminutes, QStringLiteral("the minutes") + at, 0, 1e9) ||
            !read.whole(f[3], &r.tseconds, QStringLiteral("the seconds") + at, 0, 59) ||
            !read.number(f[4], &r.tpratio, QStringLiteral("the time ratio") + at))
            return std::nullopt;
        if (r.tpratio && *r.tpratio < 0) {
            *error = QStringLiteral("the time ratio") + at + QStringLiteral(" is negative");
            return std::nullopt;
        }
    }
    return saved;
}

void restoreSavedTest(SharedRecord& m, const SavedTest& saved)
{
    m.ability = saved.ability;
    m.qcount = saved.qcount;
    m.qnum = saved.qnum;
    for (int i = 1; i <= savedPositions; ++i) {
        const SavedTest::Record& r = saved.records[i];
        // Empty values are copied as empty too, so a blank field clears whatever the record held
        // at that position.
        m.askedindex[i] = r.askedindex;
        m.yourans[i] = r.yourans;
        m.tminutes[i] = r.tminutes;
        m.tseconds[i] = r.tseconds;
        m.tpratio[i] = r.tpratio;
    }
}

QString savedTestFileName(int testkind, int testnumber)
{
    // GRE Verbal's names are the ones its files have always had.
    static const char* const names[5] = {"gmat%1q", "gmat%1v", "gre%1m", "gre%1v", "gre%1a"};
    // The inner arg puts the test number into the kind's name, and the outer one wraps it: kind 2,
    // test 1 gives "savetestgre1m.dat". A kind that fails validKind falls back to the GRE Verbal
    // name.
    return QStringLiteral("savetest%1.dat")
        .arg(QString::fromLatin1(names[validKind(testkind) ? testkind : 3]).arg(testnumber));
}

QString savedTestPath(int testkind, int testnumber)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(savedTestFileName(testkind, testnumber));
}

bool saveTest(const SharedRecord& m, const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath creates every missing folder on the way and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The test could not be saved: the folder %1 could not be created.").arg(folder);
        return false;
    }
    QString why;
    if (!writeWholeFile(path, savedTestBytes(m), &why)) {
        *error = QStringLiteral("The test could not be saved to %1: %2. The test saved before is unchanged.")
                     .arg(path, why);
        return false;
    }
    return true;
}

bool reviewSavedTest(SharedRecord& m, const QString& path, QString* error)
{
    QFile file(path);
    // Checked first so that a missing file gets its own message rather than an open error.
    if (!file.exists()) {
        *error = QStringLiteral("No saved test was found (%1).").arg(path);
        return false;
    }
    // The file is small; anything much larger is not a saved test.
    if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The saved test %1 could not be read: %2")
                     .arg(path, file.size() > 64 * 1024 ? QStringLiteral("it is far too large") : file.errorString());
        return false;
    }
    QString why;
    if (!restoreSavedBytes(m, file.readAll(), &why)) {
        *error = QStringLiteral("The saved test %1 is damaged and cannot be shown: %2.").arg(path, why);
        return false;
    }
    return true;
}

bool restoreSavedBytes(SharedRecord& m, const QByteArray& bytes, QString* error)
{
    // The expected length comes from the test kind in force, so the file must belong to a section
    // of the same length.
    const std::optional<SavedTest> saved = parseSavedTest(bytes, kindParams(m.testkind).qcount, error);
    if (!saved)
        return false;
    m.parabreak = crlf;
    m.newline = crlf;
    // The file does not say which time was allowed: a reviewed test is taken as standard time, at
    // the level in force, so that its page claims no extended time it may not have had.
    if (m.timepercent != 100) {
        m.timepercent = 100;
        // The skill level is applied again under the reset time percentage. Nothing is done when
        // the time is already standard.
        applySkillLevel(m, static_cast<SkillLevel>(m.skilllevel));
    }
    restoreSavedTest(m, *saved);
    // The bank is filled last, once the record already holds the restored positions.
    loadbank(m);
    return true;
}
