// The journals of running sections: written at once or on the writer's thread, read back, removed
// and set aside.

#include "historystore.h"

#include "historydb.h"
#include "journal.h"
#include "journalwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>

using namespace historydb;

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

HistoryStore::JournalWriter::JournalWriter(const QString& path) : path_(path)
{
    static std::atomic<int> serial{0};
    connection_ = QStringLiteral("history-journal-%1").arg(++serial);
    thread_.reset(QThread::create([this] { run(); }));
    thread_->start();
}

HistoryStore::JournalWriter::~JournalWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_->wait();  // what waits is written first
}

void HistoryStore::JournalWriter::post(const QString& key, const SectionJournal& j)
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

void HistoryStore::JournalWriter::drain()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void HistoryStore::JournalWriter::run()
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
