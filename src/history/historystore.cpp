// The store itself: opening the file and its connection, what a failure to open it means, a
// damaged file set aside, the integrity check of a larger one, and where the history lives. The
// rest of the store is in the files named for what they hold: historyschema.cpp, attemptstore.cpp,
// journalstore.cpp, practicestore.cpp and historyexport.cpp.

#include "historystore.h"

#include "historydb.h"
#include "journalwriter.h"
#include "state/uniquefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <atomic>

using namespace historydb;

QString HistoryStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("history.sqlite"));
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
