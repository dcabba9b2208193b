#include "historystore.h"

#include "bank/bank.h"
#include "results/answerpage.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

QVariant value(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }
QVariant value(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}
std::optional<int> intOf(const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.toInt()); }
std::optional<double> doubleOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

const char attemptColumns[] =
    "id, finished, testkind, testnumber, skilllevel, timepercent, ability, sectscore, percentile, qcount, qnum, "
    "answered, correct, timeused";

// The header from the first columns of a query that selects attemptColumns.
void readHeader(const QSqlQuery& q, AttemptHeader& a)
{
    a.id = q.value(0).toLongLong();
    a.finished = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
    a.finished.setTimeSpec(Qt::UTC);
    a.testkind = q.value(2).toInt();
    a.testnumber = q.value(3).toInt();
    a.skilllevel = q.value(4).toInt();
    a.timepercent = q.value(5).toInt();
    a.ability = q.value(6).toDouble();
    a.sectscore = q.value(7).toInt();
    a.percentile = q.value(8).toInt();
    a.qcount = q.value(9).toInt();
    a.qnum = q.value(10).toInt();
    a.answered = q.value(11).toInt();
    a.correct = q.value(12).toInt();
    a.timeused = q.value(13).toInt();
}

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
QByteArray csv(const QString& field)
{
    QByteArray f = field.toUtf8();
    if (f.contains(',') || f.contains('"') || f.contains('\n') || f.contains('\r'))
        f = '"' + f.replace("\"", "\"\"") + '"';
    return f;
}
template <typename T>
QString text(const std::optional<T>& v)
{
    return v ? QString::number(*v) : QString();
}

}  // namespace

Attempt attemptOf(const SharedRecord& m, const QDateTime& finished)
{
    Attempt a;
    a.finished = finished.toUTC();
    a.testkind = m.testkind;
    a.testnumber = m.testnumber;
    a.skilllevel = m.skilllevel;
    a.timepercent = m.timepercent;
    a.ability = m.ability;
    a.sectscore = m.sectscore;
    a.percentile = m.percentile[std::clamp(m.sectscore, 0, bounds::percentiles)];
    a.qcount = m.qcount;
    a.qnum = m.qnum;
    a.answered = std::clamp(m.qnum - 1, 0, m.qcount);
    for (int i = 1; i < int(a.answers.size()); ++i) {
        Attempt::Answer& r = a.answers[i];
        // Confirmed answers only: a choice left on screen when the section ended scores nothing.
        if (i <= a.answered && m.askedindex[i] && *m.askedindex[i] > 0 && *m.askedindex[i] <= bounds::bank && m.yourans[i] &&
            *m.yourans[i] == m.rightans[*m.askedindex[i]])
            a.correct += 1;
        r.askedindex = m.askedindex[i];
        r.yourans = m.yourans[i];
        if (m.askedindex[i] && m.rightans[*m.askedindex[i]] != 0)
            r.rightans = m.rightans[*m.askedindex[i]];
        r.tminutes = m.tminutes[i];
        r.tseconds = m.tseconds[i];
        r.tpratio = m.tpratio[i];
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
    if (a.testkind != m.testkind || a.testnumber != m.testnumber)
        return QStringLiteral("test");
    if (a.skilllevel < 0 || a.skilllevel > 2)
        return QStringLiteral("skill level");
    if (std::find(std::begin(timeAllowances), std::end(timeAllowances), a.timepercent) == std::end(timeAllowances))
        return QStringLiteral("time allowed");
    if (!std::isfinite(a.ability))
        return QStringLiteral("ability");
    if (a.qcount != kindParams(a.testkind).qcount || a.qnum < 1 || a.qnum > a.qcount + 1)
        return QStringLiteral("question count");
    const auto within = [](const auto& v, double low, double high) { return !v || (*v >= low && *v <= high); };
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        if (!within(r.askedindex, 0, bounds::bank) || !within(r.yourans, 1, 5) || !within(r.rightans, 1, 5) ||
            !within(r.tminutes, 0, 1e9) || !within(r.tseconds, 0, 59) || !within(r.tpratio, 0, 1e9))
            return QStringLiteral("answer %1").arg(i);
    }
    return QString();
}

}  // namespace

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
    loadbank(m);
    // The right answers the attempt was marked by, should the bank have been corrected since.
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        if (r.askedindex && r.rightans && *r.askedindex > 0 && *r.askedindex < int(m.rightans.size()))
            m.rightans[*r.askedindex] = *r.rightans;
    }
    return true;
}

QString HistoryStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
}

HistoryStore::HistoryStore(const QString& path)
    : path_(path), connection_(QStringLiteral("history-%1").arg(reinterpret_cast<quintptr>(this)))
{
    QString why;
    if (openFile(&why)) {
        open_ = true;
        return;
    }
    if (why.isEmpty())
        return;  // refused (a newer version, an unwritable folder): notice_ says why
    // Damaged: the file and its companions go aside, never deleted, and a new history starts.
    QSqlDatabase::removeDatabase(connection_);
    const QString aside =
        path_ + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(path_ + suffix))
            QFile::rename(path_ + suffix, aside + suffix);
    QString again;
    open_ = openFile(&again);
    notice_ = QStringLiteral("The history of your attempts (%1) was damaged (%2). It was kept as %3, and a new "
                             "history was started.")
                  .arg(path_, why, aside);
    if (!open_)
        notice_ += QStringLiteral(" The new history could not be started either: %1").arg(again);
}

HistoryStore::~HistoryStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool HistoryStore::openFile(QString* why)
{
    why->clear();
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        notice_ = QStringLiteral("The history of your attempts cannot be kept: the folder %1 could not be made. "
                                 "Your results still show, and Save Test still works.")
                      .arg(folder);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path_);
        // A second copy of the program writing at the same time waits instead of failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            notice_ = QStringLiteral("The history of your attempts (%1) could not be opened: %2. Your results still "
                                     "show, and Save Test still works.")
                          .arg(path_, db.lastError().text());
            return false;
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok")) {
            *why = q.lastError().isValid() ? q.lastError().text() : q.value(0).toString();
            if (why->isEmpty())
                *why = QStringLiteral("it failed its integrity check");
        } else if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next() &&
                   q.value(0).toInt() > historySchemaVersion) {
            notice_ = QStringLiteral("The history of your attempts (%1) was written by a newer version of this program "
                                     "and is left as it is; this version does not record into it.")
                          .arg(path_);
            db.close();
            return false;
        }
    }
    if (!why->isEmpty()) {
        QSqlDatabase::database(connection_, false).close();
        return false;
    }
    return createOrMigrate(why);
}

bool HistoryStore::createOrMigrate(QString* why)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *why = q.lastError().text();
        return false;
    }
    int version = q.value(0).toInt();
    // Each step brings a database of version v to v + 1; a new file starts at 0.
    static const QStringList steps[] = {
        {QStringLiteral("CREATE TABLE attempt (id INTEGER PRIMARY KEY, finished TEXT NOT NULL, testkind INTEGER NOT "
                        "NULL, testnumber INTEGER NOT NULL, skilllevel INTEGER NOT NULL, timepercent INTEGER NOT NULL, "
                        "ability REAL NOT NULL, sectscore INTEGER NOT NULL, percentile INTEGER NOT NULL, qcount "
                        "INTEGER NOT NULL, qnum INTEGER NOT NULL, answered INTEGER NOT NULL, correct INTEGER NOT NULL, "
                        "timeused INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX attempt_finished ON attempt(finished)"),
         QStringLiteral("CREATE TABLE answer (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, "
                        "position INTEGER NOT NULL, askedindex INTEGER, yourans INTEGER, rightans INTEGER, tminutes "
                        "INTEGER, tseconds INTEGER, tpratio REAL, PRIMARY KEY (attempt, position))")},
    };
    while (version < historySchemaVersion) {
        if (!db.transaction()) {
            *why = db.lastError().text();
            return false;
        }
        for (const QString& statement : steps[version])
            if (!q.exec(statement)) {
                *why = q.lastError().text();
                db.rollback();
                return false;
            }
        ++version;
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)) || !db.commit()) {
            *why = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
}

std::optional<qint64> HistoryStore::record(const Attempt& a, QString* error)
{
    if (!open_) {
        *error = notice_;
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const auto fail = [&](const QSqlQuery& q) {
        *error = QStringLiteral("This attempt could not be added to your history (%1): %2")
                     .arg(path_, q.lastError().text());
        db.rollback();
        return std::nullopt;
    };
    QSqlQuery q(db);
    if (!db.transaction())
        return fail(q);
    q.prepare(QStringLiteral("INSERT INTO attempt (finished, testkind, testnumber, skilllevel, timepercent, ability, "
                             "sectscore, percentile, qcount, qnum, answered, correct, timeused) VALUES (?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant values[] = {a.finished.toUTC().toString(Qt::ISODate), a.testkind, a.testnumber, a.skilllevel,
                               a.timepercent, a.ability, a.sectscore, a.percentile, a.qcount, a.qnum, a.answered,
                               a.correct, a.timeused};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q);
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
            return fail(answer);
    }
    if (!db.commit())
        return fail(q);
    return id;
}

std::vector<Attempt> HistoryStore::attempts(bool withAnswers, QString* error) const
{
    std::vector<Attempt> all;
    if (!open_)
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
    if (withAnswers)
        for (Attempt& a : all)
            if (const auto full = attempt(a.id, error))
                a = *full;
    return all;
}

std::optional<Attempt> HistoryStore::attempt(qint64 id, QString* error) const
{
    if (!open_)
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM attempt WHERE id = ?").arg(QLatin1String(attemptColumns)));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no attempt %1").arg(id);
        return std::nullopt;
    }
    Attempt a;
    readHeader(q, a);
    QSqlQuery answers(db);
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
    return a;
}

int HistoryStore::count(QString* error) const
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!open_ || !q.exec(QStringLiteral("SELECT COUNT(*) FROM attempt")) || !q.next()) {
        if (error)
            *error = open_ ? q.lastError().text() : notice_;
        return 0;
    }
    return q.value(0).toInt();
}

std::vector<AttemptRow> HistoryStore::rows(AttemptOrder order, bool descending, int offset, int limit,
                                           QString* error) const
{
    std::vector<AttemptRow> found;
    if (!open_)
        return found;
    // The order is one of these fixed texts, chosen by the enum: nothing from outside reaches the
    // statement but the bound offset and limit.
    static const QStringList keys[] = {{QStringLiteral("finished")},
                                       {QStringLiteral("testnumber")},
                                       {QStringLiteral("skilllevel")},
                                       {QStringLiteral("timepercent")},
                                       {QStringLiteral("sectscore")},
                                       {QStringLiteral("percentile")},
                                       {QStringLiteral("correct"), QStringLiteral("answered")},
                                       {QStringLiteral("meanratio")}};
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString key = keys[static_cast<int>(order)].join(direction + QStringLiteral(", ")) + direction;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, (SELECT AVG(tpratio) FROM answer WHERE answer.attempt = attempt.id) AS "
                             "meanratio FROM attempt ORDER BY %2, finished DESC, id DESC LIMIT ? OFFSET ?")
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
        row.meanRatio = doubleOf(q.value(14));
    }
    return found;
}

std::vector<int> HistoryStore::shownScores(QString* error) const
{
    std::vector<int> scores;
    if (!open_)
        return scores;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT testkind, sectscore FROM attempt ORDER BY finished, id"))) {
        if (error)
            *error = q.lastError().text();
        return scores;
    }
    while (q.next())
        scores.push_back(shownScore(q.value(0).toInt(), q.value(1).toInt()));
    return scores;
}

bool HistoryStore::remove(qint64 id, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM attempt WHERE id = ?"));
    q.addBindValue(id);
    if (!open_ || !q.exec()) {
        *error = open_ ? q.lastError().text() : notice_;
        return false;
    }
    return true;
}

bool HistoryStore::exportCsv(QIODevice* out, QString* error) const
{
    QByteArray data = "row,attempt,finished (UTC),test kind,test number,skill level,time allowed (%),ability,section "
                      "score,percentile,answered,right,time used (s),position,bank index,your answer,right "
                      "answer,minutes,seconds,time ratio\r\n";
    static const char* const levels[] = {"Low", "Medium", "High"};
    for (const Attempt& a : attempts(true, error)) {
        const QStringList head = {QString::number(a.id),
                                  a.finished.toString(Qt::ISODate),
                                  QString::number(a.testkind),
                                  QString::number(a.testnumber),
                                  QString::fromLatin1(levels[std::clamp(a.skilllevel, 0, 2)]),
                                  QString::number(a.timepercent),
                                  QString::number(a.ability, 'g', QLocale::FloatingPointShortest),
                                  QString::number(shownScore(a.testkind, a.sectscore)),
                                  QString::number(a.percentile),
                                  QString::number(a.answered),
                                  QString::number(a.correct),
                                  QString::number(a.timeused)};
        QByteArray row = "attempt";
        for (const QString& f : head)
            row += ',' + csv(f);
        data += row + ",,,,,,,\r\n";
        for (int i = 1; i < int(a.answers.size()); ++i) {
            const Attempt::Answer& r = a.answers[i];
            if (!r.tminutes)
                continue;  // answered positions only
            QByteArray line = "answer," + csv(QString::number(a.id)) + ",,,,,,,,,,,";
            const QString letter = r.yourans ? QString(QChar('A' + *r.yourans - 1)) : QString();
            const QString right = r.rightans ? QString(QChar('A' + *r.rightans - 1)) : QString();
            for (const QString& f : {QString::number(i), text(r.askedindex), letter, right, text(r.tminutes),
                                     text(r.tseconds), text(r.tpratio)})
                line += ',' + csv(f);
            data += line + "\r\n";
        }
    }
    if (out->write(data) != data.size()) {
        *error = out->errorString();
        return false;
    }
    return true;
}
