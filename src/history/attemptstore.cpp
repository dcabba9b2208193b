// Attempts: an attempt made from its record and put back into one, recorded (or kept in the spool
// until it can be), read back whole or a page of the table at a time, and deleted.

#include "historystore.h"

#include "bank/bank.h"
#include "historydb.h"
#include "results/answerpage.h"
#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <span>

using namespace historydb;

// Builds an attempt from the record as the section leaves it. The counts come from qnum, the
// question reached, so a section ended on question 12 counts 11 answered.
Attempt attemptOf(const SharedRecord& m, const QDateTime& finished)
{
    Attempt a;
    // Kept in UTC, as the spool and the database store it.
    a.finished = finished.toUTC();
    a.testkind = m.testkind;
    a.testnumber = m.testnumber;
    a.skilllevel = m.skilllevel;
    a.timepercent = m.timepercent;
    a.ability = m.ability;
    a.sectscore = m.sectscore;
    // Clamped so that a score outside 0..bounds::percentiles still reads an entry of the
    // percentile table.
    a.percentile = m.percentile[std::clamp(m.sectscore, 0, bounds::percentiles)];
    a.qcount = m.qcount;
    a.qnum = m.qnum;
    // qnum - 1 questions were confirmed; clamped to 0 before the first, and to qcount once qnum
    // passes it at qcount + 1.
    a.answered = std::clamp(m.qnum - 1, 0, m.qcount);
    // Position 0 is unused. Positions run from 1 to the array's end, past the answered ones too,
    // so positions never reached are copied as empty values.
    for (int i = 1; i < int(a.answers.size()); ++i) {
        Attempt::Answer& r = a.answers[i];
        // Confirmed answers only: a choice left on screen when the section ended scores nothing.
        if (i <= a.answered && m.askedindex[i] && *m.askedindex[i] > 0 && *m.askedindex[i] <= bounds::bank && m.yourans[i] &&
            *m.yourans[i] == m.rightans[*m.askedindex[i]])
            a.correct += 1;
        r.askedindex = m.askedindex[i];
        r.yourans = m.yourans[i];
        // The right answer is copied only where a question was asked and the record holds a
        // non-zero answer for it.
        if (m.askedindex[i] && m.rightans[*m.askedindex[i]] != 0)
            r.rightans = m.rightans[*m.askedindex[i]];
        r.tminutes = m.tminutes[i];
        r.tseconds = m.tseconds[i];
        r.tpratio = m.tpratio[i];
        // A time is added only when both its minutes and seconds are held: 2 minutes 5 seconds add
        // 125.
        if (r.tminutes && r.tseconds)
            a.timeused += *r.tminutes * 60 + *r.tseconds;
    }
    // The time the section took, the question left on screen included (its time is nowhere else).
    a.timeused = std::max(a.timeused, static_cast<int>(std::floor(std::max(0.0, m.elapsed))));
    return a;
}

namespace {

// The first value of an attempt that no section could have left, or nothing.
QString outOfRange(const Attempt& a, const SharedRecord& m)
{
    // An attempt is put back only into a record started for its own test.
    if (a.testkind != m.testkind || a.testnumber != m.testnumber)
        return QStringLiteral("test");
    if (const QString part = unsoundSettings(a.skilllevel, a.timepercent); !part.isEmpty())
        return part;
    if (!std::isfinite(a.ability))
        return QStringLiteral("ability");
    // qnum runs from 1, nothing confirmed, to qcount + 1, every question confirmed.
    if (a.qcount != kindParams(a.testkind).qcount || a.qnum < 1 || a.qnum > a.qcount + 1)
        return QStringLiteral("question count");
    // No time is longer than the section (its length stretched by the time allowed), and no ratio
    // larger than the whole section spent on the question of the shortest allotment: a value past
    // these was not left by a section, and would have the charts draw for ever.
    const KindParams& kind = kindParams(a.testkind);
    // Example: at timepercent 150 the stretch is 1.5, so schedule marks 60 and 150 give an
    // allotment of 225 - 90 = 135 seconds.
    const int length = sectionSeconds(a.testkind, a.timepercent);
    const double stretch = a.timepercent / 100.0;
    const std::span<const int> schedule = kind.schedule[a.skilllevel];
    // Starts at the section's length, so a schedule of one mark or none leaves the whole section
    // as the shortest allotment.
    double shortest = length;
    for (std::size_t k = 1; k < schedule.size(); ++k)  // as the answer's allotment is worked out
        shortest = std::min(shortest, schedule[k] * stretch - schedule[k - 1] * stretch);
    // The ratio of the whole section to the shortest allotment bounds every answer's tpratio.
    const double largestRatio = timeRatio(length, shortest);
    // An absent value passes; a present one must lie within low and high, both included.
    const auto within = [](const auto& v, double low, double high) { return !v || (*v >= low && *v <= high); };
    int total = 0;
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        // Each position is checked alone, its minutes and seconds also together against the
        // length, and the first one failing is named.
        if (!within(r.askedindex, 0, bounds::bank) || !within(r.yourans, 1, 5) || !within(r.rightans, 1, 5) ||
            !within(r.tminutes, 0, length / 60) || !within(r.tseconds, 0, 59) || !within(r.tpratio, 0, largestRatio) ||
            r.tminutes.value_or(0) * 60 + r.tseconds.value_or(0) > length)
            return QStringLiteral("answer %1").arg(i);
        total += r.tminutes.value_or(0) * 60 + r.tseconds.value_or(0);
    }
    // The sum over all positions may not pass the section's length either, though each alone is
    // within it.
    if (total > length)
        return QStringLiteral("time used");
    return QString();
}

}  // namespace

// Every check runs before any write, so a refused attempt leaves the record as it was.
bool restoreAttempt(SharedRecord& m, const Attempt& a, QString* error)
{
    if (const QString part = outOfRange(a, m); !part.isEmpty()) {
        *error = QStringLiteral("This attempt cannot be shown: its %1 is not one a section could have left.").arg(part);
        return false;
    }
    m.timepercent = a.timepercent;
    applySkillLevel(m, static_cast<SkillLevel>(a.skilllevel));  // checked above
    m.ability = a.ability;
    m.qcount = a.qcount;
    m.qnum = a.qnum;
    m.elapsed = a.timeused;  // the time the section took: the pace chart shows the question left on screen
    // Every position is overwritten, empty ones too, so nothing of an attempt restored earlier
    // into this record remains.
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        m.askedindex[i] = r.askedindex;
        m.yourans[i] = r.yourans;
        m.tminutes[i] = r.tminutes;
        m.tseconds[i] = r.tseconds;
        m.tpratio[i] = r.tpratio;
    }
    m.parabreak = crlf;
    m.newline = crlf;
    // loadbank overwrites the record's bank tables, rightans included, with the current bank's
    // content, so the loop below has to come after it.
    loadbank(m);
    // The right answers the attempt was marked by, should the bank have been corrected since.
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        // Only an index inside rightans with a stored right answer is written; every other keeps
        // the bank's.
        if (r.askedindex && r.rightans && *r.askedindex > 0 && *r.askedindex < int(m.rightans.size()))
            m.rightans[*r.askedindex] = *r.rightans;
    }
    return true;
}

namespace {

// The fields an attempt waits in the spool with, named as its columns are.
const std::pair<const char*, int AttemptHeader::*> wholeFields[] = {
    {"testkind", &AttemptHeader::testkind},     {"testnumber", &AttemptHeader::testnumber},
    {"skilllevel", &AttemptHeader::skilllevel}, {"timepercent", &AttemptHeader::timepercent},
    {"sectscore", &AttemptHeader::sectscore},   {"percentile", &AttemptHeader::percentile},
    {"qcount", &AttemptHeader::qcount},         {"qnum", &AttemptHeader::qnum},
    {"answered", &AttemptHeader::answered},     {"correct", &AttemptHeader::correct},
    {"timeused", &AttemptHeader::timeused},     {"interrupted", &AttemptHeader::interrupted}};
// tpratio, a double, is not listed and is handled on its own. These names are the JSON keys both
// ways, so writer and reader agree on them.
const std::pair<const char*, std::optional<int> Attempt::Answer::*> answerFields[] = {
    {"askedindex", &Attempt::Answer::askedindex},
    {"yourans", &Attempt::Answer::yourans},
    {"rightans", &Attempt::Answer::rightans},
    {"tminutes", &Attempt::Answer::tminutes},
    {"tseconds", &Attempt::Answer::tseconds}};

// An attempt as it waits in the spool: JSON, every value as the database would hold it (doubles
// in their shortest round-trip form, empty values absent).
QByteArray spoolBytes(const Attempt& a)
{
    // finished is written as ISO text in UTC and ability as a JSON double; the fields of the two
    // tables follow.
    QJsonObject o{{QStringLiteral("key"), a.key},
                  {QStringLiteral("finished"), a.finished.toUTC().toString(Qt::ISODate)},
                  {QStringLiteral("fulltest"), a.fulltest},
                  {QStringLiteral("ability"), a.ability}};
    for (const auto& [name, field] : wholeFields)
        o.insert(QLatin1String(name), a.*field);
    QJsonArray answers;
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        // Each answer carries its position, so positions never reached leave no gap in the array.
        QJsonObject answer{{QStringLiteral("position"), i}};
        for (const auto& [name, field] : answerFields)
            if (r.*field)
                answer.insert(QLatin1String(name), *(r.*field));
        if (r.tpratio)
            answer.insert(QStringLiteral("tpratio"), *r.tpratio);
        // An answer holding nothing but its position is left out.
        if (answer.size() > 1)
            answers.append(answer);
    }
    o.insert(QStringLiteral("answers"), answers);
    // Compact JSON, one object per file.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Attempt> spooledAttempt(const QByteArray& bytes)
{
    // Bytes that are not a JSON object read as an empty object, which the key check below refuses.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    Attempt a;
    a.key = o.value(QStringLiteral("key")).toString();
    a.finished = QDateTime::fromString(o.value(QStringLiteral("finished")).toString(), Qt::ISODate);
    if (a.key.isEmpty() || !a.finished.isValid())
        return std::nullopt;  // not one this program wrote: left where it is
    // Marked as UTC, the zone it was written in.
    a.finished.setTimeSpec(Qt::UTC);
    a.ability = o.value(QStringLiteral("ability")).toDouble();
    a.fulltest = o.value(QStringLiteral("fulltest")).toString();
    for (const auto& [name, field] : wholeFields)
        a.*field = o.value(QLatin1String(name)).toInt();
    for (const QJsonValue& v : o.value(QStringLiteral("answers")).toArray()) {
        const QJsonObject answer = v.toObject();
        const int i = answer.value(QStringLiteral("position")).toInt();
        // Positions outside the array are dropped; a repeated position overwrites the one before.
        if (i < 1 || i >= int(a.answers.size()))
            continue;
        Attempt::Answer& r = a.answers[i];
        for (const auto& [name, field] : answerFields)
            r.*field = intOf(answer.value(QLatin1String(name)).toVariant());
        r.tpratio = doubleOf(answer.value(QStringLiteral("tpratio")).toVariant());
    }
    return a;
}

const QString keptSuffix = QStringLiteral(".json");

}  // namespace

QString HistoryStore::spoolFolder(const QString& historyPath)
{
    // The spool folder sits beside the history file: its path with .pending added.
    return historyPath + QStringLiteral(".pending");
}

bool HistoryStore::hasPending(const QString& historyPath)
{
    // Only .json files count; anything else in the folder is ignored.
    return !QDir(spoolFolder(historyPath)).entryList({QLatin1Char('*') + keptSuffix}, QDir::Files).isEmpty();
}

std::optional<qint64> HistoryStore::insert(const Attempt& a, QString* error) const
{
    journalsWritten();  // the section's last journal lands before its recording removes it
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QSqlError failure;
    // Every failure reports its cause and rolls the open transaction back, so nothing of a
    // half-recorded attempt stays.
    const auto fail = [&](const QSqlError& e) {
        *error = QStringLiteral("This attempt could not be added to your history (%1) just now: %2.")
                     .arg(path_, causeOf(e, options_.busyTimeoutMs));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    };
    // The section's journal goes with the recording, in its transaction: both happen, or neither.
    const auto dropJournal = [&](QSqlError* e) {
        QSqlQuery journal(db);
        journal.prepare(QStringLiteral("DELETE FROM journal WHERE key = ?"));
        journal.addBindValue(a.key);
        if (journal.exec())
            return true;
        *e = journal.lastError();
        return false;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a busy history fails here rather than
    // partway through the inserts.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), &failure))
        return fail(failure);
    // An attempt tried before (a crash after it was recorded and before its spool file went)
    // meets its own key and is not added again.
    q.prepare(
        QStringLiteral("INSERT INTO attempt (key, finished, testkind, testnumber, skilllevel, timepercent, "
                       "ability, sectscore, percentile, qcount, qnum, answered, correct, timeused, interrupted, fulltest) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (key) DO NOTHING"));
    // Bound in the order of the column list; an empty fulltest goes in as a null string, not as an
    // empty one.
    const QVariant values[] = {a.key,        a.finished.toUTC().toString(Qt::ISODate),
                               a.testkind,   a.testnumber,
                               a.skilllevel, a.timepercent,
                               a.ability,    a.sectscore,
                               a.percentile, a.qcount,
                               a.qnum,       a.answered,
                               a.correct,    a.timeused,
                               a.interrupted, a.fulltest.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(a.fulltest)};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError());
    // No row added means the key was recorded before: its stored id is returned, only the journal
    // is dropped, and the answers are not written again.
    if (q.numRowsAffected() == 0) {
        QSqlQuery known(db);
        known.prepare(QStringLiteral("SELECT id FROM attempt WHERE key = ?"));
        known.addBindValue(a.key);
        if (!known.exec() || !known.next())
            return fail(known.lastError());
        const qint64 id = known.value(0).toLongLong();
        known.finish();
        if (!dropJournal(&failure))
            return fail(failure);
        if (!run(q, QStringLiteral("COMMIT"), &failure))
            return fail(failure);
        return id;
    }
    // The new attempt's id, which every answer row below refers to.
    const qint64 id = q.lastInsertId().toLongLong();
    QSqlQuery answer(db);
    answer.prepare(QStringLiteral("INSERT INTO answer (attempt, position, askedindex, yourans, rightans, tminutes, "
                                  "tseconds, tpratio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        if (!r.askedindex && !r.yourans && !r.tminutes && !r.tseconds && !r.tpratio)
            continue;  // a position never reached
        answer.addBindValue(id);
        answer.addBindValue(i);
        answer.addBindValue(value(r.askedindex));
        answer.addBindValue(value(r.yourans));
        answer.addBindValue(value(r.rightans));
        answer.addBindValue(value(r.tminutes));
        answer.addBindValue(value(r.tseconds));
        answer.addBindValue(value(r.tpratio));
        if (!answer.exec())
            return fail(answer.lastError());
    }
    // meanratio is the average of the stored tpratio values; AVG leaves nulls out and gives null
    // when none was stored.
    QSqlQuery mean(db);
    mean.prepare(
        QStringLiteral("UPDATE attempt SET meanratio = (SELECT AVG(tpratio) FROM answer WHERE answer.attempt = "
                       "attempt.id) WHERE id = ?"));
    mean.addBindValue(id);
    if (!mean.exec())
        return fail(mean.lastError());
    QSqlQuery items(db);
    // This statement and the next are bound to the one new id and run in the same transaction, so
    // a failure undoes them with the rest.
    items.prepare(itemAnswersOfAttempts(true));
    items.addBindValue(id);
    if (!items.exec())
        return fail(items.lastError());
    QSqlQuery tally(db);
    tally.prepare(typeTallyInsert(true));
    tally.addBindValue(id);
    if (!tally.exec())
        return fail(tally.lastError());
    // The journal goes last, just before the commit.
    if (!dropJournal(&failure))
        return fail(failure);
    if (!run(q, QStringLiteral("COMMIT"), &failure))
        return fail(failure);
    return id;
}

// When the spool file cannot be written, the attempt is held in unspooled_, for flushPending to
// try again while the program runs.
bool HistoryStore::keep(const Attempt& a, QString* why) const
{
    const QString folder = spoolFolder(path_);
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("the folder %1 could not be made").arg(folder);
    } else {
        // Written whole or not at all: a file in the spool is always a complete attempt.
        QSaveFile file(QDir(folder).filePath(a.key + keptSuffix));
        const QByteArray bytes = spoolBytes(a);
        // Unbuffered and counted whole: a short write leaves commit uncalled, and QSaveFile then
        // drops its temporary file.
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
            file.commit())
            return true;
        *why = file.errorString();
    }
    unspooled_.push_back(a);
    return false;
}

// Gathers attempts held in memory and in the spool, oldest finish first, and records them until
// one fails; that one and those after it stay where they are.
void HistoryStore::flushPending() const
{
    struct Waiting {
        Attempt attempt;
        QString file;  // empty: held in memory
    };
    std::vector<Waiting> waiting;
    // Those in memory are gathered first.
    for (const Attempt& a : unspooled_)
        waiting.push_back({a, QString()});
    const QDir spool(spoolFolder(path_));
    for (const QFileInfo& f : spool.entryInfoList({QLatin1Char('*') + keptSuffix}, QDir::Files)) {
        QFile file(f.filePath());
        // A file that cannot be opened, or that spooledAttempt refuses, stays in the folder.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (auto a = spooledAttempt(file.readAll()))
            waiting.push_back({std::move(*a), f.filePath()});
    }
    if (waiting.empty())
        return;
    // In the order they finished, so that ids keep that order.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& x, const Waiting& y) { return x.attempt.finished < y.attempt.finished; });
    for (const Waiting& w : waiting) {
        QString error;
        if (!insert(w.attempt, &error))
            return;  // the history is locked or full again: they wait for the next use
        // Recorded, then forgotten: a crash in between leaves a file whose key is already there.
        if (w.file.isEmpty())
            std::erase_if(unspooled_, [&w](const Attempt& a) { return a.key == w.attempt.key; });
        else
            QFile::remove(w.file);
    }
    spool.rmdir(spool.absolutePath());  // only when empty
}

// Works on a copy so that a missing key can be given; that same key then names the row, the spool
// file and the copy in memory.
std::optional<qint64> HistoryStore::record(const Attempt& attempt, QString* error)
{
    Attempt a = attempt;
    if (a.key.isEmpty())
        a.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A history refused when opened takes no attempt and keeps none; its notice is the error.
    if (refused_) {
        *error = notice_;
        return std::nullopt;
    }
    QString failed;
    if (ensureOpen()) {
        // Attempts waiting go first, so ids keep the order of finishing; a flush that stops early
        // still lets this one try.
        flushPending();
        if (const auto id = insert(a, &failed))
            return id;
        // failed holds insert's message, and the space lets the next sentence follow it.
        failed += QLatin1Char(' ');
    }
    // When the history could not be opened, notice() says why; this says what became of the attempt.
    const QString subject = failed.isEmpty() ? QStringLiteral("This attempt") : failed + QStringLiteral("It");
    QString why;
    if (keep(a, &why))
        *error = subject + QStringLiteral(
                               " is kept in %1 and will be added to your history as soon as it can be, at "
                               "the latest when the program next starts.")
                               .arg(spoolFolder(path_));
    else
        *error = subject + QStringLiteral(
                               " could not be kept on disk either (%1); it will be added to your history "
                               "if the history can be used again before the program ends.")
                               .arg(why);
    return std::nullopt;
}

// Newest first, ties by id. With answers, each attempt is read again whole by attempt(), which
// also reads its key, a column the header query does not select.
std::vector<Attempt> HistoryStore::attempts(bool withAnswers, QString* error) const
{
    std::vector<Attempt> all;
    if (!usable(error))
        return all;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM attempt ORDER BY finished DESC, id DESC").arg(QLatin1String(attemptColumns)))) {
        if (error)
            *error = q.lastError().text();
        return all;
    }
    while (q.next())
        readHeader(q, all.emplace_back());
    // An error met while stepping through the rows fails the call like one from exec.
    QString failed = q.lastError().isValid() ? q.lastError().text() : QString();
    if (withAnswers && failed.isEmpty())
        for (Attempt& a : all) {
            std::optional<Attempt> full = attempt(a.id, &failed);
            // The first attempt that cannot be read stops the loop, and its message empties the
            // whole list below.
            if (!full)
                break;
            a = std::move(*full);
        }
    // All or nothing: a list missing an attempt it could not read would pass for the whole history.
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        all.clear();
    }
    return all;
}

std::optional<Attempt> HistoryStore::attempt(qint64 id, QString* error) const
{
    if (!usable(error))
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // The key follows the header's columns and is read at index 16.
    q.prepare(QStringLiteral("SELECT %1, key FROM attempt WHERE id = ?").arg(QLatin1String(attemptColumns)));
    q.addBindValue(id);
    // A missing row is no query error, so the message falls back to naming the id.
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no attempt %1").arg(id);
        return std::nullopt;
    }
    Attempt a;
    readHeader(q, a);
    a.key = q.value(16).toString();
    QSqlQuery answers(db);
    answers.setForwardOnly(true);
    answers.prepare(QStringLiteral("SELECT position, askedindex, yourans, rightans, tminutes, tseconds, tpratio FROM "
                                   "answer WHERE attempt = ?"));
    answers.addBindValue(id);
    if (!answers.exec()) {
        if (error)
            *error = answers.lastError().text();
        return std::nullopt;
    }
    while (answers.next()) {
        const int i = answers.value(0).toInt();
        // Positions outside the array are skipped.
        if (i < 1 || i >= int(a.answers.size()))
            continue;
        Attempt::Answer& r = a.answers[i];
        r.askedindex = intOf(answers.value(1));
        r.yourans = intOf(answers.value(2));
        r.rightans = intOf(answers.value(3));
        r.tminutes = intOf(answers.value(4));
        r.tseconds = intOf(answers.value(5));
        r.tpratio = doubleOf(answers.value(6));
    }
    // An error met while stepping through the answers fails the whole read.
    if (answers.lastError().isValid()) {
        if (error)
            *error = answers.lastError().text();
        return std::nullopt;
    }
    return a;
}

// Gives 0 on failure as well as for an empty history; only error tells the two apart.
int HistoryStore::count(QString* error) const
{
    if (!usable(error))
        return 0;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM attempt")) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return 0;
    }
    return q.value(0).toInt();
}

std::vector<AttemptRow> HistoryStore::rows(AttemptOrder order, bool descending, int offset, int limit,
                                           QString* error) const
{
    std::vector<AttemptRow> found;
    if (!usable(error))
        return found;
    // The order is one of these fixed texts, chosen by the enum: nothing from outside reaches the
    // statement but the bound offset and limit.
    static const QStringList keys[] = {{QStringLiteral("finished")},
                                       {QStringLiteral("testkind"), QStringLiteral("testnumber")},
                                       {QStringLiteral("testnumber")},
                                       {QStringLiteral("skilllevel")},
                                       {QStringLiteral("timepercent")},
                                       {QStringLiteral("sectscore")},
                                       {QStringLiteral("percentile")},
                                       {QStringLiteral("correct"), QStringLiteral("answered")},
                                       {QStringLiteral("meanratio")}};
    // Each key column takes the direction: correct with answered, descending, gives correct DESC,
    // answered DESC.
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString key = keys[static_cast<int>(order)].join(direction + QStringLiteral(", ")) + direction;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Ties fall back to newest finish and then id, a total order, so consecutive pages of an
    // unchanged table neither repeat nor skip a row.
    q.prepare(QStringLiteral("SELECT %1, meanratio FROM attempt ORDER BY %2, finished DESC, id DESC LIMIT ? OFFSET ?")
                  .arg(QLatin1String(attemptColumns), key));
    q.addBindValue(limit);
    q.addBindValue(offset);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return found;
    }
    while (q.next()) {
        AttemptRow& row = found.emplace_back();
        readHeader(q, row);
        // meanratio follows the header's columns at index 16, and is empty when no ratio was
        // stored.
        row.meanRatio = doubleOf(q.value(16));
    }
    return found;
}

std::vector<SectionScores> HistoryStore::scoresBySection(QString* error) const
{
    std::vector<SectionScores> sections;
    if (!usable(error))
        return sections;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Oldest first: each score's number is its attempt's place in the whole history, counted
    // across all kinds.
    if (!q.exec(QStringLiteral("SELECT testkind, sectscore FROM attempt ORDER BY finished, id"))) {
        if (error)
            *error = q.lastError().text();
        return sections;
    }
    for (int number = 1; q.next(); ++number) {
        const int kind = q.value(0).toInt();
        // Kinds appear in the order of their first attempts.
        auto it = std::find_if(sections.begin(), sections.end(),
                               [kind](const SectionScores& s) { return s.testkind == kind; });
        if (it == sections.end()) {
            sections.push_back({kind, {}});
            it = sections.end() - 1;
        }
        // Example: attempts of Verbal, Math, Verbal give Verbal the points 1 and 3 and Math the
        // point 2.
        it->scores.emplace_back(number, shownScore(kind, q.value(1).toInt()));
    }
    return sections;
}

bool HistoryStore::remove(qint64 id, QString* error)
{
    if (!usable(error))
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM attempt WHERE id = ?"));
    q.addBindValue(id);
    // An id that matches no row is no error: the call still returns true.
    if (!q.exec()) {
        *error = causeOf(q.lastError(), options_.busyTimeoutMs);
        return false;
    }
    return true;
}
