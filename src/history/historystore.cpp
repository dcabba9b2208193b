#include "historystore.h"

#include "bank/bank.h"
#include "journal.h"
#include "results/answerpage.h"
#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"
#include "state/uniquefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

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

// A time the history keeps as text (ISO 8601, UTC).
QDateTime utcOf(const QVariant& text, Qt::DateFormat format = Qt::ISODate)
{
    QDateTime t = QDateTime::fromString(text.toString(), format);
    t.setTimeSpec(Qt::UTC);
    return t;
}

const char attemptColumns[] =
    "id, finished, testkind, testnumber, skilllevel, timepercent, ability, sectscore, percentile, qcount, qnum, "
    "answered, correct, timeused, interrupted";

// The header from the first columns of a query that selects attemptColumns.
void readHeader(const QSqlQuery& q, AttemptHeader& a)
{
    a.id = q.value(0).toLongLong();
    a.finished = utcOf(q.value(1));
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
    a.interrupted = q.value(14).toInt();
}

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
QByteArray csv(const QString& field)
{
    QByteArray f = field.toUtf8();
    if (f.contains(',') || f.contains('"') || f.contains('\n') || f.contains('\r'))
        f = '"' + f.replace("\"", "\"\"") + '"';
    return f;
}
// A number read from a column, as the CSV gives it: empty when NULL, never quoted.
QByteArray number(const QVariant& v)
{
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::Double)
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QByteArray::number(v.toLongLong());
}
// An answer's letter, A for 1.
QByteArray letter(const QVariant& v)
{
    return v.isNull() ? QByteArray() : csv(QString(QChar('A' + v.toInt() - 1)));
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
    if (const QString part = unsoundSettings(a.skilllevel, a.timepercent); !part.isEmpty())
        return part;
    if (!std::isfinite(a.ability))
        return QStringLiteral("ability");
    if (a.qcount != kindParams(a.testkind).qcount || a.qnum < 1 || a.qnum > a.qcount + 1)
        return QStringLiteral("question count");
    // No time is longer than the section (its length stretched by the time allowed), and no ratio
    // larger than the whole section spent on the question of the shortest allotment: a value past
    // these was not left by a section, and would have the charts draw for ever.
    const KindParams& kind = kindParams(a.testkind);
    const int length = sectionSeconds(a.testkind, a.timepercent);
    const double stretch = a.timepercent / 100.0;
    const std::span<const int> schedule = kind.schedule[a.skilllevel];
    double shortest = length;
    for (std::size_t k = 1; k < schedule.size(); ++k)  // as the answer's allotment is worked out
        shortest = std::min(shortest, schedule[k] * stretch - schedule[k - 1] * stretch);
    const double largestRatio = timeRatio(length, shortest);
    const auto within = [](const auto& v, double low, double high) { return !v || (*v >= low && *v <= high); };
    int total = 0;
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        if (!within(r.askedindex, 0, bounds::bank) || !within(r.yourans, 1, 5) || !within(r.rightans, 1, 5) ||
            !within(r.tminutes, 0, length / 60) || !within(r.tseconds, 0, 59) || !within(r.tpratio, 0, largestRatio) ||
            r.tminutes.value_or(0) * 60 + r.tseconds.value_or(0) > length)
            return QStringLiteral("answer %1").arg(i);
        total += r.tminutes.value_or(0) * 60 + r.tseconds.value_or(0);
    }
    if (total > length)
        return QStringLiteral("time used");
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

namespace {

// SQLite's primary result codes that decide what a failure is (sqlite3.h).
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

// The primary code of a failure: Qt gives SQLite's extended code, whose low 8 bits it is.
int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

// Only SQLite's own verdict of damage sets a file aside; a lock, a full disk or a permission
// leaves a sound file where it is.
bool isDamage(const QSqlError& e)
{
    const int code = sqliteCode(e);
    return code == Corrupt || code == NotADb;
}

// What kept the history from being used, in words for the student.
QString causeOf(const QSqlError& e, int busyTimeoutMs)
{
    switch (sqliteCode(e)) {
        case Busy:
        case Locked:
            return QStringLiteral("another program kept it locked for more than %1 seconds")
                .arg(QString::number(busyTimeoutMs / 1000.0));
        case Full:
        case IoError:
            return QStringLiteral("the disk is full or could not be written (%1)").arg(e.text());
        case ReadOnly:
            return QStringLiteral("it cannot be written to, being read-only (%1)").arg(e.text());
        case CantOpen:
            return QStringLiteral("it, or a file SQLite keeps beside it, cannot be opened (%1)").arg(e.text());
        default:
            return e.text();
    }
}

// Runs the statement on `q`, setting `error` to its failure.
bool run(QSqlQuery& q, const QString& statement, QSqlError* error)
{
    if (q.exec(statement))
        return true;
    *error = q.lastError();
    return false;
}

// One integer a statement reads (a PRAGMA, a count).
std::optional<int> readInt(QSqlQuery& q, const QString& statement, QSqlError* error)
{
    if (!run(q, statement, error))
        return std::nullopt;
    if (!q.next()) {
        *error = q.lastError();
        return std::nullopt;
    }
    const int v = q.value(0).toInt();
    q.finish();
    return v;
}

// Every confirmed answer of the sections (of the attempt bound to the one value, or of all), and
// every practice answer (of the id bound, or all), as rows of itemanswer.
QString itemAnswersOfAttempts(bool oneAttempt)
{
    return QStringLiteral(
               "INSERT OR IGNORE INTO itemanswer (testkind, testnumber, bankindex, at, source, id, attempt, "
               "correct) SELECT a.testkind, a.testnumber, n.askedindex, a.finished, 0, a.id, a.id, "
               "COALESCE(n.yourans = n.rightans, 0) FROM attempt a JOIN answer n ON n.attempt = a.id WHERE "
               "n.position <= a.answered AND n.askedindex > 0") +
           (oneAttempt ? QStringLiteral(" AND a.id = ?") : QString());
}
QString itemAnswersOfPractice(bool oneAnswer)
{
    return QStringLiteral(
               "INSERT OR IGNORE INTO itemanswer (testkind, testnumber, bankindex, at, source, id, attempt, "
               "correct) SELECT testkind, testnumber, bankindex, answered, 1, id, NULL, yourans = rightans "
               "FROM practice") +
           (oneAnswer ? QStringLiteral(" WHERE id = ?") : QString());
}

// Each step brings a database of version v to v + 1 in one transaction; the last statement
// writes the version it reached. A new file starts at 0.
const QStringList& migrationStep(int from)
{
    static const QStringList steps[historySchemaVersion] = {
        {QStringLiteral("CREATE TABLE attempt (id INTEGER PRIMARY KEY, finished TEXT NOT NULL, testkind INTEGER NOT "
                        "NULL, testnumber INTEGER NOT NULL, skilllevel INTEGER NOT NULL, timepercent INTEGER NOT NULL, "
                        "ability REAL NOT NULL, sectscore INTEGER NOT NULL, percentile INTEGER NOT NULL, qcount "
                        "INTEGER NOT NULL, qnum INTEGER NOT NULL, answered INTEGER NOT NULL, correct INTEGER NOT NULL, "
                        "timeused INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX attempt_finished ON attempt(finished)"),
         QStringLiteral("CREATE TABLE answer (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, "
                        "position INTEGER NOT NULL, askedindex INTEGER, yourans INTEGER, rightans INTEGER, tminutes "
                        "INTEGER, tseconds INTEGER, tpratio REAL, PRIMARY KEY (attempt, position))"),
         QStringLiteral("PRAGMA user_version = 1")},
        // The attempt's key: one that waited in the spool is added once, however often it is tried.
        {QStringLiteral("ALTER TABLE attempt ADD COLUMN key TEXT"),
         QStringLiteral("CREATE UNIQUE INDEX attempt_key ON attempt(key)"), QStringLiteral("PRAGMA user_version = 2")},
        // Sections that survive a crash: the journal of each running one, and the mark of an
        // attempt ended after one.
        {QStringLiteral("CREATE TABLE journal (key TEXT PRIMARY KEY, testkind INTEGER NOT NULL, testnumber INTEGER "
                        "NOT NULL, written TEXT NOT NULL, aside INTEGER NOT NULL DEFAULT 0, skilllevel INTEGER NOT "
                        "NULL, timepercent INTEGER NOT NULL, qnum INTEGER NOT NULL, ability REAL NOT NULL, "
                        "bankoffset INTEGER NOT NULL, pacenum INTEGER NOT NULL, pacetenths INTEGER NOT NULL, "
                        "hidecount INTEGER NOT NULL, elapsed REAL NOT NULL, chosen INTEGER, answers TEXT NOT NULL)"),
         QStringLiteral("ALTER TABLE attempt ADD COLUMN interrupted INTEGER NOT NULL DEFAULT 0"),
         QStringLiteral("PRAGMA user_version = 3")},
        // Practice answers, in a table of their own; every attempt's answers counted by type,
        // those recorded before too (the connection has its table of types by now).
        {QStringLiteral("CREATE TABLE practice (id INTEGER PRIMARY KEY, answered TEXT NOT NULL, testkind INTEGER "
                        "NOT NULL, testnumber INTEGER NOT NULL, bankindex INTEGER NOT NULL, yourans INTEGER NOT "
                        "NULL, rightans INTEGER NOT NULL, seconds INTEGER NOT NULL, tpratio REAL NOT NULL)"),
         QStringLiteral("CREATE INDEX practice_item ON practice(testkind, testnumber, bankindex)"),
         QStringLiteral("CREATE TABLE typetally (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, "
                        "type TEXT NOT NULL, asked INTEGER NOT NULL, correct INTEGER NOT NULL, PRIMARY KEY (attempt, "
                        "type)) WITHOUT ROWID"),
         typeTallyInsert(false), QStringLiteral("PRAGMA user_version = 4")},
        // Past Results and Practice read only what they show: each attempt's mean time ratio kept
        // with it (a column sorted as any other, not every answer averaged at each page), one
        // section kind's attempts along an index of their own (its trends), and every answer to
        // an item in the order of its latest (each item's latest found in a step, not by grouping
        // every answer of the test).
        {QStringLiteral("ALTER TABLE attempt ADD COLUMN meanratio REAL"),
         QStringLiteral(
             "UPDATE attempt SET meanratio = (SELECT AVG(tpratio) FROM answer WHERE answer.attempt = attempt.id)"),
         QStringLiteral("CREATE INDEX attempt_kind ON attempt(testkind, finished)"),
         QStringLiteral("CREATE TABLE itemanswer (testkind INTEGER NOT NULL, testnumber INTEGER NOT NULL, bankindex "
                        "INTEGER NOT NULL, at TEXT NOT NULL, source INTEGER NOT NULL, id INTEGER NOT NULL, attempt "
                        "INTEGER REFERENCES attempt(id) ON DELETE CASCADE, correct INTEGER NOT NULL, PRIMARY KEY "
                        "(testkind, testnumber, bankindex, at, source, id)) WITHOUT ROWID"),
         QStringLiteral("CREATE INDEX itemanswer_attempt ON itemanswer(attempt)"), itemAnswersOfAttempts(false),
         itemAnswersOfPractice(false), QStringLiteral("PRAGMA user_version = 5")},
    };
    return steps[from];
}

// The fields an attempt waits in the spool with, named as its columns are.
const std::pair<const char*, int AttemptHeader::*> wholeFields[] = {
    {"testkind", &AttemptHeader::testkind},     {"testnumber", &AttemptHeader::testnumber},
    {"skilllevel", &AttemptHeader::skilllevel}, {"timepercent", &AttemptHeader::timepercent},
    {"sectscore", &AttemptHeader::sectscore},   {"percentile", &AttemptHeader::percentile},
    {"qcount", &AttemptHeader::qcount},         {"qnum", &AttemptHeader::qnum},
    {"answered", &AttemptHeader::answered},     {"correct", &AttemptHeader::correct},
    {"timeused", &AttemptHeader::timeused},     {"interrupted", &AttemptHeader::interrupted}};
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
    QJsonObject o{{QStringLiteral("key"), a.key},
                  {QStringLiteral("finished"), a.finished.toUTC().toString(Qt::ISODate)},
                  {QStringLiteral("ability"), a.ability}};
    for (const auto& [name, field] : wholeFields)
        o.insert(QLatin1String(name), a.*field);
    QJsonArray answers;
    for (int i = 1; i < int(a.answers.size()); ++i) {
        const Attempt::Answer& r = a.answers[i];
        QJsonObject answer{{QStringLiteral("position"), i}};
        for (const auto& [name, field] : answerFields)
            if (r.*field)
                answer.insert(QLatin1String(name), *(r.*field));
        if (r.tpratio)
            answer.insert(QStringLiteral("tpratio"), *r.tpratio);
        if (answer.size() > 1)
            answers.append(answer);
    }
    o.insert(QStringLiteral("answers"), answers);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Attempt> spooledAttempt(const QByteArray& bytes)
{
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    Attempt a;
    a.key = o.value(QStringLiteral("key")).toString();
    a.finished = QDateTime::fromString(o.value(QStringLiteral("finished")).toString(), Qt::ISODate);
    if (a.key.isEmpty() || !a.finished.isValid())
        return std::nullopt;  // not one this program wrote: left where it is
    a.finished.setTimeSpec(Qt::UTC);
    a.ability = o.value(QStringLiteral("ability")).toDouble();
    for (const auto& [name, field] : wholeFields)
        a.*field = o.value(QLatin1String(name)).toInt();
    for (const QJsonValue& v : o.value(QStringLiteral("answers")).toArray()) {
        const QJsonObject answer = v.toObject();
        const int i = answer.value(QStringLiteral("position")).toInt();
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

QString HistoryStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
}

QString HistoryStore::spoolFolder(const QString& historyPath)
{
    return historyPath + QStringLiteral(".pending");
}

bool HistoryStore::hasPending(const QString& historyPath)
{
    return !QDir(spoolFolder(historyPath)).entryList({QLatin1Char('*') + keptSuffix}, QDir::Files).isEmpty();
}

// A file of up to this size is checked before it is used (a few milliseconds); a larger one, which
// the check reads whole (a quarter of a second for ten thousand attempts on a busy machine), on a
// thread of its own once open.
constexpr qint64 checkedAtOnceBytes = 1 << 20;

// PRAGMA quick_check on a read-only connection of a thread's own: SQLite's verdict of damage, or
// nothing when the file is sound (or could not be read for another cause, left to the next open).
class HistoryStore::IntegrityCheck {
public:
    explicit IntegrityCheck(const QString& path)
    {
        thread_.reset(QThread::create([this, path] { check(path); }));
        thread_->start();
    }
    ~IntegrityCheck() { thread_->wait(); }
    // Nothing while it runs or when the file is sound.
    std::optional<QString> damage() const
    {
        if (!done_.load(std::memory_order_acquire) || verdict_.isEmpty())
            return std::nullopt;
        return verdict_;
    }

private:
    void check(const QString& path)
    {
        static std::atomic<int> serial{0};
        const QString name = QStringLiteral("history-check-%1").arg(++serial);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
            if (db.open()) {
                QSqlQuery q(db);
                QSqlError failure;
                if (!run(q, QStringLiteral("PRAGMA quick_check"), &failure)) {
                    if (isDamage(failure))
                        verdict_ = failure.text();
                } else if (q.next() && q.value(0).toString() != QLatin1String("ok")) {
                    verdict_ = q.value(0).toString();
                    if (verdict_.isEmpty())
                        verdict_ = QStringLiteral("it failed its integrity check");
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        done_.store(true, std::memory_order_release);
    }

    std::unique_ptr<QThread> thread_;
    QString verdict_;
    std::atomic<bool> done_{false};
};

HistoryStore::HistoryStore(const QString& path, HistoryOptions options)
    : path_(path), connection_(QStringLiteral("history-%1").arg(reinterpret_cast<quintptr>(this))), options_(options)
{
    ensureOpen();
}

HistoryStore::~HistoryStore()
{
    journalWriter_.reset();  // the journals handed to it are written first
    check_.reset();
    closeConnection();
}

void HistoryStore::closeConnection() const
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool HistoryStore::isOpen() const
{
    return ensureOpen();
}

bool HistoryStore::usable(QString* error) const
{
    if (ensureOpen())
        return true;
    if (error)
        *error = notice_;
    return false;
}

QString HistoryStore::unavailable(const QString& cause) const
{
    return QStringLiteral(
               "The history of your attempts (%1) cannot be used just now: %2. It is left as it is and will "
               "be used again as soon as it can be. Your results still show, and Save Test still works.")
        .arg(path_, cause);
}

bool HistoryStore::ensureOpen() const
{
    // Found damaged by the check that runs beside a larger file: set aside now, at its next use,
    // as it would have been on opening.
    if (open_ && check_) {
        if (const std::optional<QString> damage = check_->damage()) {
            open_ = false;
            setAside(*damage);
            if (open_)
                flushPending();
            return open_;
        }
    }
    if (open_ || refused_)
        return open_;
    QString why;
    switch (openFile(&why)) {
        case Opened::Yes:
            open_ = true;
            notice_.clear();  // whatever kept it closed before is over
            break;
        case Opened::Damaged:
            setAside(why);
            break;
        case Opened::Refused:
            refused_ = true;
            notice_ = why;
            break;
        case Opened::Unavailable:
            notice_ = why;
            break;
    }
    if (open_)
        flushPending();
    return open_;
}

HistoryStore::Opened HistoryStore::openFile(QString* why) const
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        *why = QStringLiteral(
                   "The history of your attempts cannot be kept: the folder %1 could not be made. "
                   "Your results still show, and Save Test still works.")
                   .arg(folder);
        return Opened::Unavailable;
    }
    Opened result = Opened::Yes;
    QSqlError failure;
    QString verdict;  // quick_check's, when it is not "ok"
    const bool checkNow =
        QFileInfo(path_).size() + QFileInfo(path_ + QStringLiteral("-wal")).size() <= checkedAtOnceBytes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path_);
        // A second copy of the program writing at the same time waits instead of failing.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs);
        if (options_.readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            failure = db.lastError();
            result = isDamage(failure) ? Opened::Damaged : Opened::Unavailable;
        } else {
            QSqlQuery q(db);
            std::optional<int> version;
            if (checkNow && !run(q, QStringLiteral("PRAGMA quick_check"), &failure)) {
                result = isDamage(failure) ? Opened::Damaged : Opened::Unavailable;
            } else if (checkNow && (!q.next() || q.value(0).toString() != QLatin1String("ok"))) {
                verdict = q.value(0).toString();
                if (verdict.isEmpty())
                    verdict = QStringLiteral("it failed its integrity check");
                result = Opened::Damaged;
            } else if (q.finish(); !(version = readInt(q, QStringLiteral("PRAGMA user_version"), &failure))) {
                result = isDamage(failure) ? Opened::Damaged : Opened::Unavailable;
            } else if (*version > historySchemaVersion) {
                result = Opened::Refused;
            }
        }
    }
    if (result == Opened::Yes)
        result = createOrMigrate(&failure);
    if (result == Opened::Yes) {
        if (!checkNow)
            check_ = std::make_unique<IntegrityCheck>(path_);
        return result;
    }
    closeConnection();
    if (result == Opened::Refused)
        *why = QStringLiteral(
                   "The history of your attempts (%1) was written by a newer version of this program "
                   "and is left as it is; this version does not record into it.")
                   .arg(path_);
    else if (result == Opened::Damaged)
        *why = verdict.isEmpty() ? failure.text() : verdict;
    else
        *why = unavailable(causeOf(failure, options_.busyTimeoutMs));
    return result;
}

HistoryStore::Opened HistoryStore::createOrMigrate(QSqlError* failure) const
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    const auto failed = [&] { return isDamage(*failure) ? Opened::Damaged : Opened::Unavailable; };
    // Changing the journal needs the file to itself for a moment, and SQLite does not wait for
    // it: while another copy holds it (making the same change, as likely as not) this run keeps
    // the journal the file has, and a later open makes it WAL. A read-only connection keeps it.
    if (!options_.readOnly && !run(q, QStringLiteral("PRAGMA journal_mode=WAL"), failure) &&
        sqliteCode(*failure) != Busy && sqliteCode(*failure) != Locked)
        return failed();
    q.finish();
    if (!run(q, QStringLiteral("PRAGMA foreign_keys=ON"), failure))
        return failed();
    // Before any step: the last counts the answers of earlier attempts by type.
    if (!buildQuestionTypes(db, failure))
        return failed();
    for (;;) {
        std::optional<int> version = readInt(q, QStringLiteral("PRAGMA user_version"), failure);
        if (!version)
            return failed();
        if (*version >= historySchemaVersion)
            return Opened::Yes;
        // One step a transaction that holds the write lock from its start, with the version read
        // again inside it: another copy starting at the same moment may have taken this step.
        if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), failure))
            return failed();
        version = readInt(q, QStringLiteral("PRAGMA user_version"), failure);
        bool done = version.has_value();
        if (done && *version < historySchemaVersion)
            for (const QString& statement : migrationStep(*version))
                if (!(done = run(q, statement, failure)))
                    break;
        if (!done || !run(q, QStringLiteral("COMMIT"), failure)) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return failed();
        }
    }
}

void HistoryStore::setAside(const QString& why) const
{
    // Every connection closed first: SQLite's -wal and -shm go with the file, or a new file would
    // take up the old one's journal.
    journalWriter_.reset();
    check_.reset();
    closeConnection();
    const QFileInfo file(path_);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString failed;
    const QString aside = claimUniqueName(
        file.absolutePath(), file.fileName() + QStringLiteral(".damaged-") + stamp, QString(),
        [this](const QString& target, QString* error) {
            QFile main(path_);
            if (main.rename(target))
                return true;
            *error = main.errorString();
            return false;
        },
        &failed);
    QStringList moved;
    if (!aside.isEmpty())
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile companion(path_ + suffix);
            if (!companion.exists())
                continue;
            if (!companion.rename(aside + suffix)) {
                failed = companion.errorString();
                // All or nothing: the file goes back with the companions that moved.
                for (const QString& back : moved)
                    QFile::rename(aside + back, path_ + back);
                QFile::rename(aside, path_);
                break;
            }
            moved << suffix;
        }
    if (!failed.isEmpty()) {
        notice_ = QStringLiteral(
                      "The history of your attempts (%1) is damaged (%2) and could not be set aside (%3): it "
                      "is left as it is. Each attempt you finish is kept beside it, in %4, until it can be "
                      "recorded.")
                      .arg(path_, why, failed, spoolFolder(path_));
        return;
    }
    QString again;
    const Opened reopened = openFile(&again);
    open_ = reopened == Opened::Yes;
    notice_ = QStringLiteral(
                  "The history of your attempts (%1) was damaged (%2). It was kept as %3, and a new "
                  "history was started.")
                  .arg(path_, why, aside);
    if (!open_)
        notice_ += QStringLiteral(" The new history could not be started either: %1").arg(again);
}

std::optional<qint64> HistoryStore::insert(const Attempt& a, QString* error) const
{
    journalsWritten();  // the section's last journal lands before its recording removes it
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QSqlError failure;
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
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), &failure))
        return fail(failure);
    // An attempt tried before (a crash after it was recorded and before its spool file went)
    // meets its own key and is not added again.
    q.prepare(
        QStringLiteral("INSERT INTO attempt (key, finished, testkind, testnumber, skilllevel, timepercent, "
                       "ability, sectscore, percentile, qcount, qnum, answered, correct, timeused, interrupted) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (key) DO NOTHING"));
    const QVariant values[] = {a.key,        a.finished.toUTC().toString(Qt::ISODate),
                               a.testkind,   a.testnumber,
                               a.skilllevel, a.timepercent,
                               a.ability,    a.sectscore,
                               a.percentile, a.qcount,
                               a.qnum,       a.answered,
                               a.correct,    a.timeused,
                               a.interrupted};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError());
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
    QSqlQuery mean(db);
    mean.prepare(
        QStringLiteral("UPDATE attempt SET meanratio = (SELECT AVG(tpratio) FROM answer WHERE answer.attempt = "
                       "attempt.id) WHERE id = ?"));
    mean.addBindValue(id);
    if (!mean.exec())
        return fail(mean.lastError());
    QSqlQuery items(db);
    items.prepare(itemAnswersOfAttempts(true));
    items.addBindValue(id);
    if (!items.exec())
        return fail(items.lastError());
    QSqlQuery tally(db);
    tally.prepare(typeTallyInsert(true));
    tally.addBindValue(id);
    if (!tally.exec())
        return fail(tally.lastError());
    if (!dropJournal(&failure))
        return fail(failure);
    if (!run(q, QStringLiteral("COMMIT"), &failure))
        return fail(failure);
    return id;
}

bool HistoryStore::keep(const Attempt& a, QString* why) const
{
    const QString folder = spoolFolder(path_);
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("the folder %1 could not be made").arg(folder);
    } else {
        // Written whole or not at all: a file in the spool is always a complete attempt.
        QSaveFile file(QDir(folder).filePath(a.key + keptSuffix));
        const QByteArray bytes = spoolBytes(a);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
            file.commit())
            return true;
        *why = file.errorString();
    }
    unspooled_.push_back(a);
    return false;
}

void HistoryStore::flushPending() const
{
    struct Waiting {
        Attempt attempt;
        QString file;  // empty: held in memory
    };
    std::vector<Waiting> waiting;
    for (const Attempt& a : unspooled_)
        waiting.push_back({a, QString()});
    const QDir spool(spoolFolder(path_));
    for (const QFileInfo& f : spool.entryInfoList({QLatin1Char('*') + keptSuffix}, QDir::Files)) {
        QFile file(f.filePath());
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

std::optional<qint64> HistoryStore::record(const Attempt& attempt, QString* error)
{
    Attempt a = attempt;
    if (a.key.isEmpty())
        a.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (refused_) {
        *error = notice_;
        return std::nullopt;
    }
    QString failed;
    if (ensureOpen()) {
        flushPending();
        if (const auto id = insert(a, &failed))
            return id;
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

namespace {

// A journal's confirmed answers as one JSON array of [askedindex, yourans, answerstamp, qseconds,
// tminutes, tseconds, tpratio] rows.
QString answersJson(const SectionJournal& j)
{
    QJsonArray rows;
    for (const SectionJournal::Answer& a : j.answers)
        rows.append(QJsonArray{a.askedindex, a.yourans, a.answerstamp, a.qseconds, a.tminutes, a.tseconds, a.tpratio});
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// Nothing when the text is not such an array; the values are checked when the section is taken up.
std::optional<std::vector<SectionJournal::Answer>> answersFrom(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    std::vector<SectionJournal::Answer> answers;
    for (const QJsonValue& row : doc.array()) {
        const QJsonArray v = row.toArray();
        if (v.size() != 7)
            return std::nullopt;
        for (const QJsonValue& x : v)
            if (!x.isDouble())
                return std::nullopt;
        answers.push_back({v[0].toInt(-1), v[1].toInt(-1), v[2].toInt(-1), v[3].toInt(-1), v[4].toInt(-1),
                           v[5].toInt(-1), v[6].toDouble()});
    }
    return answers;
}

}  // namespace

namespace {

// Writes a journal over the one of its key on `db`: one statement, its own transaction.
bool putJournal(const QSqlDatabase& db, const QString& key, const SectionJournal& j, QString* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO journal (key, testkind, testnumber, written, aside, skilllevel, "
                             "timepercent, qnum, ability, bankoffset, pacenum, pacetenths, hidecount, elapsed, chosen, "
                             "answers) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant values[] = {key,          j.testkind,   j.testnumber, j.written.toUTC().toString(Qt::ISODateWithMs),
                               j.skilllevel, j.timepercent, j.qnum,      j.ability,
                               j.bankoffset, j.pacenum,    j.pacetenths, j.hidecount,
                               j.elapsed,    value(j.chosen), answersJson(j)};
    for (const QVariant& v : values)
        q.addBindValue(v);
    const bool written = q.exec();
    if (!written && error)
        *error = q.lastError().text();
    return written;
}

// A journal written a few seconds later does as well: it never waits long on another copy's lock.
constexpr int journalBusyTimeoutMs = 100;

}  // namespace

// The journals of a running section, written on a thread of their own: a commit waits for the
// disk (tens of milliseconds on a busy one), which the test screen must never do. Only the newest
// journal of a key matters, so one still waiting is replaced by the next. The connection is the
// thread's, made and removed there; the file's WAL lets it write beside the store's.
class HistoryStore::JournalWriter {
public:
    explicit JournalWriter(const QString& path) : path_(path)
    {
        static std::atomic<int> serial{0};
        connection_ = QStringLiteral("history-journal-%1").arg(++serial);
        thread_.reset(QThread::create([this] { run(); }));
        thread_->start();
    }
    ~JournalWriter()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_->wait();  // what waits is written first
    }
    void post(const QString& key, const SectionJournal& j)
    {
        {
            std::lock_guard lock(mutex_);
            auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& w) { return w.first == key; });
            if (same != waiting_.end())
                same->second = j;
            else
                waiting_.emplace_back(key, j);
        }
        changed_.notify_all();
    }
    void drain()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    }

private:
    void run()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(path_);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(journalBusyTimeoutMs));
            bool open = false;
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (waiting_.empty())
                    break;  // stopping, everything written
                const auto [key, journal] = waiting_.front();
                waiting_.pop_front();
                writing_ = true;
                lock.unlock();
                // Not written (locked past the wait, a full disk): the next journal, seconds
                // later, writes it all again; the section ends recorded either way.
                if (open || (open = db.open()))
                    putJournal(db, key, journal, nullptr);
                lock.lock();
                writing_ = false;
                changed_.notify_all();
            }
            lock.unlock();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }

    QString path_, connection_;
    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<QString, SectionJournal>> waiting_;
    bool writing_ = false, stopping_ = false;
};

bool HistoryStore::writeJournal(const QString& key, const SectionJournal& j, QString* error)
{
    if (!usable(error))
        return false;
    journalsWritten();  // an older journal handed to the thread never writes over this one
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(journalBusyTimeoutMs));
    const bool written = putJournal(db, key, j, error);
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(options_.busyTimeoutMs));
    return written;
}

bool HistoryStore::writeJournalSoon(const QString& key, const SectionJournal& j)
{
    if (!ensureOpen() || options_.readOnly)
        return false;
    if (!journalWriter_)
        journalWriter_ = std::make_unique<JournalWriter>(path_);
    journalWriter_->post(key, j);
    return true;
}

void HistoryStore::journalsWritten() const
{
    if (journalWriter_)
        journalWriter_->drain();
}

std::vector<std::pair<QString, SectionJournal>> HistoryStore::journals(int testkind, int testnumber, QString* error)
{
    std::vector<std::pair<QString, SectionJournal>> found;
    if (!usable(error))
        return found;
    journalsWritten();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        // A section recorded whose journal a crash left behind: it is over, nothing to take up.
        QSqlQuery done(db);
        done.exec(QStringLiteral("DELETE FROM journal WHERE key IN (SELECT key FROM attempt WHERE key IS NOT NULL)"));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT key, written, skilllevel, timepercent, qnum, ability, bankoffset, pacenum, "
                             "pacetenths, hidecount, elapsed, chosen, answers FROM journal WHERE aside = 0 AND "
                             "testkind = ? AND testnumber = ? ORDER BY written DESC"));
    q.addBindValue(testkind);
    q.addBindValue(testnumber);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return found;
    }
    while (q.next()) {
        SectionJournal j;
        j.testkind = testkind;
        j.testnumber = testnumber;
        j.written = utcOf(q.value(1), Qt::ISODateWithMs);
        j.skilllevel = q.value(2).toInt();
        j.timepercent = q.value(3).toInt();
        j.qnum = q.value(4).toInt();
        j.ability = q.value(5).toDouble();
        j.bankoffset = q.value(6).toInt();
        j.pacenum = q.value(7).toInt();
        j.pacetenths = q.value(8).toInt();
        j.hidecount = q.value(9).toInt();
        j.elapsed = q.value(10).toDouble();
        j.chosen = intOf(q.value(11));
        if (const auto answers = answersFrom(q.value(12).toString()))
            j.answers = *answers;
        else
            j.qnum = -1;  // unreadable: refused when it is taken up, and set aside
        found.emplace_back(q.value(0).toString(), std::move(j));
    }
    return found;
}

bool HistoryStore::removeJournal(const QString& key, QString* error)
{
    if (!usable(error))
        return false;
    journalsWritten();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM journal WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

bool HistoryStore::setJournalAside(const QString& key, QString* error)
{
    if (!usable(error))
        return false;
    journalsWritten();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("UPDATE journal SET aside = 1 WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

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
    QString failed = q.lastError().isValid() ? q.lastError().text() : QString();
    if (withAnswers && failed.isEmpty())
        for (Attempt& a : all) {
            std::optional<Attempt> full = attempt(a.id, &failed);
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
    q.prepare(QStringLiteral("SELECT %1, key FROM attempt WHERE id = ?").arg(QLatin1String(attemptColumns)));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("no attempt %1").arg(id);
        return std::nullopt;
    }
    Attempt a;
    readHeader(q, a);
    a.key = q.value(15).toString();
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
    if (answers.lastError().isValid()) {
        if (error)
            *error = answers.lastError().text();
        return std::nullopt;
    }
    return a;
}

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
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString key = keys[static_cast<int>(order)].join(direction + QStringLiteral(", ")) + direction;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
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
        row.meanRatio = doubleOf(q.value(15));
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
    if (!q.exec(QStringLiteral("SELECT testkind, sectscore FROM attempt ORDER BY finished, id"))) {
        if (error)
            *error = q.lastError().text();
        return sections;
    }
    for (int number = 1; q.next(); ++number) {
        const int kind = q.value(0).toInt();
        auto it = std::find_if(sections.begin(), sections.end(),
                               [kind](const SectionScores& s) { return s.testkind == kind; });
        if (it == sections.end()) {
            sections.push_back({kind, {}});
            it = sections.end() - 1;
        }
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
    if (!q.exec()) {
        *error = causeOf(q.lastError(), options_.busyTimeoutMs);
        return false;
    }
    return true;
}

std::vector<KindTrend> HistoryStore::typeTrends(QString* error) const
{
    return trendsOf(std::nullopt, error);
}

std::vector<KindTrend> HistoryStore::typeTrends(int testkind, QString* error) const
{
    return trendsOf(testkind, error);
}

std::vector<KindTrend> HistoryStore::trendsOf(std::optional<int> testkind, QString* error) const
{
    std::vector<KindTrend> kinds;
    if (!usable(error))
        return kinds;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const auto kind = [&kinds](int testkind) -> KindTrend& {
        for (KindTrend& k : kinds)
            if (k.testkind == testkind)
                return k;
        KindTrend& k = kinds.emplace_back();
        k.testkind = testkind;
        for (const QString& type : typesOf(testkind))
            k.lines.push_back({type, {}});
        return k;
    };
    const auto failed = [&](const QSqlQuery& q) {
        if (error)
            *error = q.lastError().text();
        kinds.clear();
        return kinds;
    };
    // Every attempt oldest first (in the order of its index: nothing to sort), with its counts by
    // type; an attempt without a confirmed answer has none, and still takes its number.
    // Of one kind: along attempt_kind, that kind's rows only.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.testkind, a.id, s.type, s.asked, s.correct FROM attempt a LEFT JOIN typetally "
                             "s ON s.attempt = a.id %1 ORDER BY a.finished, a.id")
                  .arg(testkind ? QStringLiteral("WHERE a.testkind = ?") : QString()));
    if (testkind)
        q.addBindValue(*testkind);
    if (!q.exec())
        return failed(q);
    qint64 last = 0;
    while (q.next()) {
        KindTrend& k = kind(q.value(0).toInt());
        if (const qint64 id = q.value(1).toLongLong(); id != last) {
            last = id;
            k.attempts += 1;
        }
        if (q.value(2).isNull())
            continue;
        const QString type = q.value(2).toString();
        auto line = std::find_if(k.lines.begin(), k.lines.end(), [&](const TrendLine& l) { return l.type == type; });
        if (line == k.lines.end())  // a type an earlier version of the table had
            line = k.lines.insert(k.lines.end(), {type, {}});
        line->points.push_back({k.attempts, q.value(3).toInt(), q.value(4).toInt()});
    }
    if (q.lastError().isValid())
        return failed(q);
    // Each kind's last five attempts, counted together by type: found along attempt_finished
    // from the newest, a few rows each.
    QSqlQuery recent(db);
    recent.setForwardOnly(true);
    recent.prepare(
        QStringLiteral("SELECT s.type, SUM(s.asked), SUM(s.correct) FROM (SELECT id FROM attempt WHERE "
                       "testkind = ? ORDER BY finished DESC, id DESC LIMIT 5) r JOIN typetally s ON "
                       "s.attempt = r.id GROUP BY s.type"));
    for (KindTrend& k : kinds) {
        recent.addBindValue(k.testkind);
        if (!recent.exec())
            return failed(recent);
        while (recent.next())
            k.lastFive.byType.push_back({recent.value(0).toString(), recent.value(1).toInt(), recent.value(2).toInt()});
        if (recent.lastError().isValid())
            return failed(recent);
    }
    // In the order of the kind's types, as the lines are.
    for (KindTrend& k : kinds) {
        const auto rank = [&k](const BreakdownLine& l) {
            return std::find_if(k.lines.begin(), k.lines.end(), [&](const TrendLine& t) { return t.type == l.name; }) -
                   k.lines.begin();
        };
        std::sort(k.lastFive.byType.begin(), k.lastFive.byType.end(),
                  [&](const BreakdownLine& x, const BreakdownLine& y) { return rank(x) < rank(y); });
    }
    return kinds;
}

std::vector<ItemMark> HistoryStore::itemMarks(int testkind, int testnumber, QString* error) const
{
    std::vector<ItemMark> marks;
    if (!usable(error))
        return marks;
    // Of each item the latest answer: by time, a practice answer after a section that finished in
    // the same second, and the later recorded of two in the same second. itemanswer holds every
    // answer to an item in that order, so each item's latest is one step along its key: a few
    // hundred steps, however many sections there were.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT at, correct FROM itemanswer WHERE testkind = ? AND testnumber = ? AND bankindex = ? "
                       "ORDER BY at DESC, source DESC, id DESC LIMIT 1"));
    for (int index = 1; index <= bounds::bank; ++index) {
        q.addBindValue(testkind);
        q.addBindValue(testnumber);
        q.addBindValue(index);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            marks.clear();
            return marks;
        }
        if (q.next()) {
            ItemMark& m = marks.emplace_back();
            m.index = index;
            m.at = utcOf(q.value(0));
            m.right = q.value(1).toInt() != 0;
        }
        q.finish();
    }
    return marks;
}

bool HistoryStore::recordPractice(const PracticeAnswer& a, QString* error)
{
    if (!usable(error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QSqlError failure;
    const auto fail = [&](const QSqlError& e) {
        *error = QStringLiteral("This practice answer could not be added to your history (%1): %2.")
                     .arg(path_, causeOf(e, options_.busyTimeoutMs));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // The answer and its row among the item's answers, together.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), &failure))
        return fail(failure);
    q.prepare(
        QStringLiteral("INSERT INTO practice (answered, testkind, testnumber, bankindex, yourans, rightans, "
                       "seconds, tpratio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant values[] = {a.answered.toUTC().toString(Qt::ISODate),
                               a.testkind,
                               a.testnumber,
                               a.bankindex,
                               a.yourans,
                               a.rightans,
                               a.seconds,
                               a.tpratio};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError());
    QSqlQuery item(db);
    item.prepare(itemAnswersOfPractice(true));
    item.addBindValue(q.lastInsertId());
    if (!item.exec())
        return fail(item.lastError());
    if (!run(q, QStringLiteral("COMMIT"), &failure))
        return fail(failure);
    return true;
}

namespace {

// Every attempt of `db` as CSV, newest first: one query for the count and one for every attempt
// with its answered questions, written out as they are read, a chunk at a time.
bool writeCsv(const QSqlDatabase& db, QIODevice* out, const ExportProgress& progress, QString* error)
{
    QByteArray data = "row,attempt,finished (UTC),test kind,test number,skill level,time allowed (%),ability,section "
                      "score,percentile,answered,right,time used (s),position,bank index,your answer,right "
                      "answer,minutes,seconds,time ratio\r\n";
    const auto write = [&] {
        if (out->write(data) != data.size()) {
            *error = out->errorString();
            return false;
        }
        data.clear();
        return true;
    };
    QSqlQuery q(db);
    QSqlError failure;
    // One read transaction: the count and the rows are of one moment, whatever another copy of
    // the program records meanwhile.
    if (!run(q, QStringLiteral("BEGIN"), &failure)) {
        *error = failure.text();
        return false;
    }
    QSqlQuery answers(db);
    const auto end = [&](bool ok) {
        q.finish();
        answers.finish();
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        return ok;
    };
    const std::optional<int> total = readInt(q, QStringLiteral("SELECT COUNT(*) FROM attempt"), &failure);
    if (!total) {
        *error = failure.text();
        return end(false);
    }
    if (progress && !progress(0, *total))
        return end(false);
    // The attempts, and every answered question of them in the same order in one query of its
    // own: the two are read side by side, and no row repeats an attempt's fields.
    q.setForwardOnly(true);
    answers.setForwardOnly(true);
    if (!run(
            q,
            QStringLiteral("SELECT %1 FROM attempt ORDER BY finished DESC, id DESC").arg(QLatin1String(attemptColumns)),
            &failure) ||
        !run(answers,
             QStringLiteral("SELECT attempt, position, askedindex, yourans, rightans, tminutes, tseconds, tpratio FROM "
                            "attempt JOIN answer ON answer.attempt = attempt.id WHERE tminutes IS NOT NULL ORDER BY "
                            "finished DESC, id DESC, position"),
             &failure)) {
        *error = failure.text();
        return end(false);
    }
    static const char* const levels[] = {"Low", "Medium", "High"};
    int done = 0;
    AttemptHeader a;
    bool more = answers.next();
    while (q.next()) {
        if (progress && !progress(done, *total))
            return end(false);
        ++done;
        readHeader(q, a);
        data += "attempt";
        for (const QString& f :
             {QString::number(a.id), a.finished.toString(Qt::ISODate), QString::number(a.testkind),
              QString::number(a.testnumber), QString::fromLatin1(levels[std::clamp(a.skilllevel, 0, 2)]),
              QString::number(a.timepercent), QString::number(a.ability, 'g', QLocale::FloatingPointShortest),
              QString::number(shownScore(a.testkind, a.sectscore)), QString::number(a.percentile),
              QString::number(a.answered), QString::number(a.correct), QString::number(a.timeused)})
            data += ',' + csv(f);
        data += ",,,,,,,\r\n";
        // A third of a million rows for 10,000 attempts: bytes only.
        for (; more && answers.value(0).toLongLong() == a.id; more = answers.next())
            data += "answer," + QByteArray::number(a.id) + ",,,,,,,,,,,," + number(answers.value(1)) + ',' +
                    number(answers.value(2)) + ',' + letter(answers.value(3)) + ',' + letter(answers.value(4)) + ',' +
                    number(answers.value(5)) + ',' + number(answers.value(6)) + ',' + number(answers.value(7)) + "\r\n";
        if (!more && answers.lastError().isValid())
            break;
        if (data.size() >= 64 * 1024 && !write())
            return end(false);
    }
    // A read that failed part of the way is a failure, never the end of the history.
    for (const QSqlQuery* read : {&q, &answers})
        if (read->lastError().isValid()) {
            *error = read->lastError().text();
            return end(false);
        }
    if (progress && !progress(done, *total))
        return end(false);
    return end(write());
}

}  // namespace

bool HistoryStore::exportCsv(QIODevice* out, QString* error) const
{
    if (!usable(error))
        return false;
    return writeCsv(QSqlDatabase::database(connection_, false), out, {}, error);
}

bool HistoryStore::exportCsv(const QString& historyPath, QIODevice* out, const ExportProgress& progress, QString* error)
{
    // A connection of this call's own: connections belong to the thread that made them.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("history-export-%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(historyPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open())
            ok = writeCsv(db, out, progress, error);
        else
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
