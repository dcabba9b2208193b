#include "bank/bank.h"
#include "fulltest/fulltestsequence.h"
#include "history/attempttable.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "results/answerpage.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QSqlError>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace {

// A finished section of test `test`: `answered` answers, every third wrong, its page built.
SharedRecord finishedSection(int answered, int test = 1, int timepercent = 100, SkillLevel level = SkillLevel::High)
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, test, 0, 1}, 19200);
    m.timepercent = timepercent;
    applySkillLevel(m, level);
    loadbank(m);
    for (int i = 1; i <= answered; ++i) {
        const int index = 30 + i;
        m.askedindex[i] = index;
        m.yourans[i] = i % 3 == 0 ? (m.rightans[index] % 5) + 1 : m.rightans[index];
        m.tminutes[i] = i % 2;
        m.tseconds[i] = (7 * i) % 60;
        m.tpratio[i] = (i * 3 % 25) / 10.0;
    }
    m.askedindex[answered + 1] = 31 + answered;
    m.yourans[answered + 1] = 2;  // on screen, not confirmed
    m.qnum = answered + 1;
    m.ability = 33.4;
    buildAnswerPage(m);
    return m;
}

QDateTime at(int minute) { return QDateTime(QDate(2026, 12, 13), QTime(10, minute), Qt::UTC); }

void sameAttempt(const Attempt& a, const Attempt& b)
{
    QCOMPARE(a.finished, b.finished);
    QCOMPARE(a.testkind, b.testkind);
    QCOMPARE(a.testnumber, b.testnumber);
    QCOMPARE(a.skilllevel, b.skilllevel);
    QCOMPARE(a.timepercent, b.timepercent);
    QCOMPARE(a.ability, b.ability);
    QCOMPARE(a.sectscore, b.sectscore);
    QCOMPARE(a.percentile, b.percentile);
    QCOMPARE(a.qcount, b.qcount);
    QCOMPARE(a.qnum, b.qnum);
    QCOMPARE(a.answered, b.answered);
    QCOMPARE(a.correct, b.correct);
    QCOMPARE(a.timeused, b.timeused);
    for (int i = 1; i <= 41; ++i) {
        QCOMPARE(a.answers[i].askedindex, b.answers[i].askedindex);
        QCOMPARE(a.answers[i].yourans, b.answers[i].yourans);
        QCOMPARE(a.answers[i].rightans, b.answers[i].rightans);
        QCOMPARE(a.answers[i].tminutes, b.answers[i].tminutes);
        QCOMPARE(a.answers[i].tseconds, b.answers[i].tseconds);
        QCOMPARE(a.answers[i].tpratio, b.answers[i].tpratio);
    }
}

// An attempt's line as the table sorts it; `ratios` are its answered questions' time ratios.
Attempt line(int minute, int test, int level, int percent, int score, int pct, int correct, int answered,
             std::initializer_list<double> ratios)
{
    Attempt a;
    a.finished = at(minute);
    a.testnumber = test;
    a.skilllevel = level;
    a.timepercent = percent;
    a.sectscore = score;
    a.percentile = pct;
    a.correct = correct;
    a.answered = answered;
    a.qcount = 30;
    a.qnum = answered + 1;
    int i = 0;
    for (double r : ratios) {
        a.answers[++i].tpratio = r;
        a.answers[i].tminutes = 0;
    }
    return a;
}

// `count` attempts a minute apart, ids 1 to `count` in the order they finished, their scores and
// right answers varied.
bool recordMany(HistoryStore& store, int count, QString* error)
{
    for (int i = 0; i < count; ++i) {
        Attempt a = line(0, 1, 1, 100, i % 60, 50, i % 31, 30, {});
        a.finished = at(0).addSecs(60 * i);
        if (!store.record(a, error))
            return false;
    }
    return true;
}

// Four attempts, ids 1 to 4 in the order they finished, that every order puts differently.
void recordFour(HistoryStore& store)
{
    const Attempt four[] = {line(1, 1, 0, 100, 30, 40, 12, 30, {1.0, 1.2}), line(2, 2, 2, 200, 45, 80, 20, 30, {0.5}),
                            line(3, 1, 1, 150, 30, 40, 12, 25, {2.0, 2.4}), line(4, 2, 2, 100, 50, 90, 25, 30, {})};
    QString error;
    for (const Attempt& a : four)
        QVERIFY2(store.record(a, &error), qPrintable(error));
}

// A history as version 1 of the program left it: WAL, no attempt keys, one attempt finished at
// minute 1.
void makeVersion1(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version1"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char* statement :
             {"PRAGMA journal_mode=WAL",
              "CREATE TABLE attempt (id INTEGER PRIMARY KEY, finished TEXT NOT NULL, testkind INTEGER NOT NULL, "
              "testnumber INTEGER NOT NULL, skilllevel INTEGER NOT NULL, timepercent INTEGER NOT NULL, ability REAL "
              "NOT NULL, sectscore INTEGER NOT NULL, percentile INTEGER NOT NULL, qcount INTEGER NOT NULL, qnum "
              "INTEGER NOT NULL, answered INTEGER NOT NULL, correct INTEGER NOT NULL, timeused INTEGER NOT NULL)",
              "CREATE INDEX attempt_finished ON attempt(finished)",
              "CREATE TABLE answer (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, position "
              "INTEGER NOT NULL, askedindex INTEGER, yourans INTEGER, rightans INTEGER, tminutes INTEGER, tseconds "
              "INTEGER, tpratio REAL, PRIMARY KEY (attempt, position))",
              "INSERT INTO attempt VALUES (1, '2026-12-13T10:01:00Z', 3, 1, 2, 100, 31.2, 30, 50, 30, 2, 1, 1, 40)",
              "INSERT INTO answer VALUES (1, 1, 31, 2, 2, 0, 40, 0.8)", "PRAGMA user_version = 1"})
            QVERIFY2(q.exec(QLatin1String(statement)), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version1"));
}

// When each attempt of a history finished, newest first: what it holds, each attempt once.
QList<QDateTime> finishedTimes(const HistoryStore& store)
{
    QList<QDateTime> times;
    for (const Attempt& a : store.attempts())
        times << a.finished;
    return times;
}

QStringList setAside(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::AllEntries);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A second program holding the history's write lock, as sqlite3 in another window would.
struct Locker {
    QSqlDatabase db;
    explicit Locker(const QString& path)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void release()
    {
        if (db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    ~Locker()
    {
        release();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    }
};

// Files may grow to `bytes` only, as on a disk that is full: a write past it fails (SIGXFSZ is
// ignored) instead of ending the test.
struct FileSizeLimit {
    rlimit before{};
    void (*oldHandler)(int) = SIG_DFL;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }
};

QList<qint64> ids(const std::vector<AttemptRow>& rows)
{
    QList<qint64> found;
    for (const AttemptRow& r : rows)
        found << r.id;
    return found;
}

}  // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The journal of a running section: written over at every call, read back as written,
    // removed with the attempt recorded under its key in one transaction (so neither a lost nor a
    // double attempt can follow a crash), set aside, and an unreadable row refused, not dropped.
    void journalOfARunningSection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        HistoryStore store(path);
        SectionJournal j;
        j.skilllevel = 2;
        j.timepercent = 150;
        j.qnum = 3;
        j.ability = 32.4;
        j.bankoffset = 30;
        j.pacenum = 3;
        j.hidecount = 1;
        j.elapsed = 95.25;
        j.chosen = 4;
        j.answers = {{31, 2, 40, 40, 0, 40, 0.8}, {62, 5, 95, 55, 0, 55, 1.1}};
        j.written = at(1);
        QString error;
        QVERIFY2(store.writeJournal(QStringLiteral("k1"), j, &error), qPrintable(error));
        j.qnum = 4;
        j.written = at(2);
        QVERIFY(store.writeJournal(QStringLiteral("k1"), j, &error));  // written over
        SectionJournal other = j;
        other.written = at(0);
        QVERIFY(store.writeJournal(QStringLiteral("k0"), other, &error));
        SectionJournal otherTest = j;
        otherTest.testnumber = 2;
        QVERIFY(store.writeJournal(QStringLiteral("k2"), otherTest, &error));

        auto found = store.journals(3, 1, &error);
        QCOMPARE(found.size(), std::size_t(2));
        QCOMPARE(found[0].first, QStringLiteral("k1"));  // newest first
        const SectionJournal& back = found[0].second;
        QCOMPARE(back.qnum, 4);
        QCOMPARE(back.skilllevel, 2);
        QCOMPARE(back.timepercent, 150);
        QCOMPARE(back.ability, 32.4);
        QCOMPARE(back.bankoffset, 30);
        QCOMPARE(back.pacenum, 3);
        QCOMPARE(back.hidecount, 1);
        QCOMPARE(back.elapsed, 95.25);
        QCOMPARE(back.chosen, std::optional<int>(4));
        QCOMPARE(back.written, at(2));
        QCOMPARE(back.answers.size(), std::size_t(2));
        QCOMPARE(back.answers[1].askedindex, 62);
        QCOMPARE(back.answers[1].answerstamp, 95);
        QCOMPARE(back.answers[1].tpratio, 1.1);

        // Recorded under its key: the journal goes in the same transaction.
        Attempt a = attemptOf(finishedSection(2), at(3));
        a.key = QStringLiteral("k1");
        a.interrupted = 1;
        QVERIFY(store.record(a, &error));
        found = store.journals(3, 1, &error);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].first, QStringLiteral("k0"));
        // A journal left behind by a crash after its attempt was recorded is over: dropped on reading.
        QVERIFY(store.writeJournal(QStringLiteral("k1"), j, &error));
        QCOMPARE(store.journals(3, 1, &error).size(), std::size_t(1));

        QVERIFY(store.setJournalAside(QStringLiteral("k0"), &error));
        QVERIFY(store.journals(3, 1, &error).empty());
        QVERIFY(store.removeJournal(QStringLiteral("k2"), &error));
        QVERIFY(store.journals(3, 2, &error).empty());

        // A row edited by hand into something that is not a list of answers is read as unsound
        // (refused when taken up, then set aside), not left out.
        QVERIFY(store.writeJournal(QStringLiteral("k3"), j, &error));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE journal SET answers = '[[1,2]]' WHERE key = 'k3'")));
            QVERIFY(q.exec(QStringLiteral("SELECT interrupted FROM attempt WHERE key = 'k1'")) && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
        found = store.journals(3, 1, &error);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].first, QStringLiteral("k3"));
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        QVERIFY(!resumeSection(m, found[0].second, 10, &error));
    }

    // Every field goes in and comes back, and the page built from what comes back is the page
    // the section showed.
    void everyFieldRecordedAndReadBack()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY2(store.isOpen(), qPrintable(store.notice()));
        QVERIFY(store.notice().isEmpty());
        const SharedRecord section = finishedSection(17, 2, 150, SkillLevel::High);
        const Attempt a = attemptOf(section, at(5));
        QCOMPARE(a.answered, 17);
        QCOMPARE(a.testnumber, 2);
        QVERIFY(a.correct > 0 && a.timeused > 0);
        QString error;
        const auto id = store.record(a, &error);
        QVERIFY2(id, qPrintable(error));
        const auto back = store.attempt(*id, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->id, *id);
        sameAttempt(*back, a);

        SharedRecord reopened;
        startProgram(reopened, BuildConfig{3, back->testnumber, 0, 1}, 19200);
        QVERIFY2(restoreAttempt(reopened, *back, &error), qPrintable(error));
        const AnswerPage page = buildAnswerPage(reopened);
        SharedRecord original = section;
        const AnswerPage shown = buildAnswerPage(original);
        QCOMPARE(page.scoreText, shown.scoreText);
        for (int n = 1; n <= 41; ++n) {
            QCOMPARE(page.rows[n].yours, shown.rows[n].yours);
            QCOMPARE(page.rows[n].right, shown.rows[n].right);
            QCOMPARE(page.rows[n].time, shown.rows[n].time);
        }
        QCOMPARE(reopened.timepercent, 150);
        QCOMPARE(reopened.paceschedule, original.paceschedule);
        QCOMPARE(reopened.qtext[31], original.qtext[31]);  // test 2's bank
    }

    // Newest first; a deleted attempt is gone with its answers; the CSV holds every attempt and
    // every answered question, quoted as RFC 4180 asks.
    void listDeleteAndExport()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QString error;
        const auto first = store.record(attemptOf(finishedSection(3), at(1)), &error);
        const auto second = store.record(attemptOf(finishedSection(5), at(3)), &error);
        const auto third = store.record(attemptOf(finishedSection(4), at(2)), &error);
        QVERIFY(first && second && third);
        std::vector<Attempt> all = store.attempts();
        QCOMPARE(all.size(), std::size_t(3));
        QCOMPARE(all[0].id, *second);
        QCOMPARE(all[1].id, *third);
        QCOMPARE(all[2].id, *first);

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY2(store.exportCsv(&out, &error), qPrintable(error));
        const QList<QByteArray> lines = out.data().split('\n');
        QVERIFY(out.data().endsWith("\r\n"));
        QVERIFY(lines[0].startsWith("row,attempt,finished (UTC),"));
        int attempts = 0, answers = 0;
        for (const QByteArray& line : lines) {
            attempts += line.startsWith("attempt,");
            answers += line.startsWith("answer,");
            if (!line.isEmpty())
                QCOMPARE(line.count(','), lines[0].count(','));  // every row has every column
        }
        QCOMPARE(attempts, 3);
        QCOMPARE(answers, 3 + 5 + 4);
        QVERIFY2(out.data().contains(",2026-12-13T10:03:00Z,3,1,High,100,33.4,"), out.data().left(400).constData());

        QVERIFY2(store.remove(*second, &error), qPrintable(error));
        all = store.attempts();
        QCOMPARE(all.size(), std::size_t(2));
        QVERIFY(!store.attempt(*second));
        QSqlQuery left(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look")));
        {
            QSqlDatabase look = QSqlDatabase::database(QStringLiteral("look"));
            look.setDatabaseName(store.path());
            QVERIFY(look.open());
            QSqlQuery q(look);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM answer WHERE attempt = %1").arg(*second)) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
        left = QSqlQuery();
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
    }

    // A file that is not a sound database is kept aside, never deleted, and a new history starts.
    void damagedFileIsKeptAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        const QByteArray garbage(4096, 'x');
        bad.write(garbage);
        bad.close();
        HistoryStore store(path);
        QVERIFY(store.isOpen());
        QVERIFY2(store.notice().contains(QStringLiteral("was damaged")), qPrintable(store.notice()));
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("history.sqlite.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
        QString error;
        QVERIFY2(store.record(attemptOf(finishedSection(2), at(1)), &error), qPrintable(error));
    }

    // A larger history is checked on a thread of its own once open, so that the window never
    // waits on reading it whole: damaged where nothing read at first is, it is set aside at its
    // next use once the check has found it, and a new history takes attempts.
    void largerFileCheckedBeside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        {
            HistoryStore create(path);
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE filler (b BLOB)")));
            QVERIFY(
                q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                      "100) INSERT INTO filler SELECT randomblob(20000) FROM n")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        // Garbage over a page in the middle of the filler, far from the program's tables.
        QFile file(path);
        QVERIFY(file.size() > 2 * 1024 * 1024);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
        file.write(QByteArray(4096, 'x'));
        file.close();
        HistoryStore store(path);
        QVERIFY(store.notice().isEmpty());  // open at once
        QTRY_VERIFY_WITH_TIMEOUT((store.isOpen(), store.notice().contains(QStringLiteral("was damaged"))), 20000);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("history.sqlite.damaged-*")}).size(), 1);
        QString error;
        QVERIFY2(store.record(attemptOf(finishedSection(2), at(1)), &error), qPrintable(error));
        QCOMPARE(store.count(), 1);
    }

    // A history written by a newer version is left alone; this version does not write into it.
    void newerVersionIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 7")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        HistoryStore store(path);
        QVERIFY(!store.isOpen());
        QVERIFY2(store.notice().contains(QStringLiteral("newer version")), qPrintable(store.notice()));
        QString error;
        QVERIFY(!store.record(attemptOf(finishedSection(2), at(1)), &error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A folder that cannot be made (a file stands in its place: tests run as root) says so.
    void unwritableFolderIsSaid()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HistoryStore store(dir.filePath(QStringLiteral("data/history.sqlite")));
        QVERIFY(!store.isOpen());
        QVERIFY2(store.notice().contains(QStringLiteral("could not be made")), qPrintable(store.notice()));
        QString error;
        QVERIFY(!store.record(attemptOf(finishedSection(2), at(1)), &error));
        QVERIFY(!error.isEmpty());
    }

    // An empty file is a database of version 0: it is brought to the current version.
    void emptyFileIsMigrated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        {
            HistoryStore store(path);
            QVERIFY2(store.isOpen() && store.notice().isEmpty(), qPrintable(store.notice()));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            QCOMPARE(q.value(0).toInt(), historySchemaVersion);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("version"));
    }

    // A history an earlier program wrote, of GRE Verbal only, needs no step for the sections: its
    // attempts read as GRE Verbal in the Section column and in the chart's lines.
    void earlierAttemptsAreGreVerbal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        makeVersion1(path);
        HistoryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.notice()));
        AttemptTableModel model(store);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, AttemptTableModel::Section), Qt::DisplayRole).toString(),
                 QStringLiteral("GRE Verbal"));
        const std::vector<SectionScores> sections = store.scoresBySection();
        QCOMPARE(sections.size(), std::size_t(1));
        QCOMPARE(sections[0].testkind, 3);
        QCOMPARE(sections[0].scores, (std::vector<std::pair<int, int>>{{1, shownScore(3, 30)}}));
    }

    // A version-5 history (as that version's last step left it, one attempt and a section's
    // journal in it) is upgraded in place: its attempt and journal are kept and belong to no full
    // test, and it takes full tests, their attempts and their state.
    void versionFiveGainsFullTests()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        QString error;
        {
            HistoryStore store(path);
            QVERIFY2(store.record(attemptOf(finishedSection(6), at(1)), &error), qPrintable(error));
            SharedRecord running = finishedSection(4);
            QVERIFY2(store.writeJournal(QStringLiteral("running"), journalOf(running, 0, at(2)), &error),
                     qPrintable(error));
        }
        {
            // Back to version 5: what the last step added, taken away again.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version5"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const char* statement : {"DROP TABLE fulltest", "DROP INDEX attempt_fulltest",
                                          "ALTER TABLE attempt DROP COLUMN fulltest", "PRAGMA user_version = 5"})
                QVERIFY2(q.exec(QLatin1String(statement)), qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("version5"));

        HistoryStore store(path);
        QVERIFY2(store.isOpen() && store.notice().isEmpty(), qPrintable(store.notice()));
        std::vector<Attempt> kept = store.attempts(true, &error);
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].answered, 6);
        QVERIFY(kept[0].fulltest.isEmpty());
        QCOMPARE(store.journals(3, 1, &error).size(), std::size_t(1));
        QVERIFY(store.fullTests(&error).empty());
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // A full test's state, kept and read back while it runs, and gone from the unfinished
        // once it reaches its report.
        FullTestSequence sitting(QStringLiteral("sitting"), 1, 2, 150, at(3));
        sitting.start();
        sitting.setSectionKey(QStringLiteral("key"));
        QVERIFY2(store.writeFullTest(sitting.state(0), &error), qPrintable(error));
        std::vector<FullTestState> open = store.unfinishedFullTests(&error);
        QCOMPARE(open.size(), std::size_t(1));
        QCOMPARE(open[0].id, QStringLiteral("sitting"));
        QCOMPARE(open[0].started, at(3));
        QCOMPARE(open[0].timepercent, 150);
        QCOMPARE(open[0].sectionKey, QStringLiteral("key"));
        Attempt verbal = attemptOf(finishedSection(5, 1, 150), at(4));
        verbal.key = QStringLiteral("key");
        verbal.fulltest = QStringLiteral("sitting");
        QVERIFY2(store.record(verbal, &error), qPrintable(error));
        sitting.sectionEnded(0);
        sitting.stop();
        QVERIFY2(store.writeFullTest(sitting.state(0), &error), qPrintable(error));
        QVERIFY(store.unfinishedFullTests(&error).empty());
        const std::vector<Attempt> of = store.fullTestAttempts(QStringLiteral("sitting"), &error);
        QCOMPARE(of.size(), std::size_t(1));
        QCOMPARE(of[0].answered, 5);
        QCOMPARE(of[0].fulltest, QStringLiteral("sitting"));
        const std::vector<FullTestRow> rows = store.fullTests(&error);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].attempts[0], of[0].id);
        QCOMPARE(rows[0].attempts[1], qint64(0));
        QCOMPARE(rows[0].scores[0], of[0].sectscore);
        QCOMPARE(store.attempts(false, &error).size(), std::size_t(2));
    }

    // An earlier version's history is brought to this one's: its attempts are counted by question
    // type for the trends, and it takes practice answers.
    void earlierAttemptsCountedByType()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        makeVersion1(path);
        HistoryStore store(path);
        QVERIFY2(store.isOpen(), qPrintable(store.notice()));
        QString error;
        const std::vector<KindTrend> trends = store.typeTrends(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(trends.size(), std::size_t(1));
        QCOMPARE(trends[0].attempts, 1);
        QCOMPARE(trends[0].lines[0].type, QStringLiteral("Analogies"));
        QCOMPARE(trends[0].lines[0].points.size(), std::size_t(1));
        QCOMPARE(trends[0].lines[0].points[0].right, 1);
        PracticeAnswer p;
        p.answered = at(5);
        p.bankindex = 31;
        p.yourans = 1;
        p.rightans = 3;
        QVERIFY2(store.recordPractice(p, &error), qPrintable(error));
        const std::vector<ItemMark> marks = store.itemMarks(3, 1);
        QCOMPARE(marks.size(), std::size_t(1));
        QVERIFY(!marks[0].right);  // wrong in practice since
        QCOMPARE(store.itemMarks(3, 1, &error)[0].at, at(5));
        // Its mean time ratio, worked out when it was migrated: the table sorts by it.
        const std::vector<AttemptRow> rows = store.rows(AttemptOrder::MeanRatio, true, 0, 10, &error);
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].meanRatio, std::optional<double>(0.8));
        // A later attempt is counted as it is recorded, and once.
        QVERIFY(store.record(attemptOf(finishedSection(6), at(6)), &error));
        HistoryStore again(path);
        QCOMPARE(again.typeTrends()[0].attempts, 2);
        QCOMPARE(again.typeTrends()[0].lines[0].points.size(), std::size_t(2));
    }

    // The score chart's points: each attempt's own, or past the plot's pixels one for each run of
    // attempt numbers that holds any of the section's attempts, at their mean number and score.
    void scoreChartPoints()
    {
        const SectionScores section{3, {{1, 200}, {2, 300}, {4, 400}, {7, 500}, {8, 600}, {9, 700}, {13, 210}}};
        using Points = std::vector<std::pair<double, double>>;
        QCOMPARE(scorePoints(section, 1),
                 (Points{{1, 200}, {2, 300}, {4, 400}, {7, 500}, {8, 600}, {9, 700}, {13, 210}}));
        // Runs 1-3, 4-6, 7-9, 10-12 (none of this section's) and 13-15.
        QCOMPARE(scorePoints(section, 3), (Points{{1.5, 250}, {4, 400}, {8, 600}, {13, 210}}));
        QCOMPARE(pooledRun(10000, 400), 25);
    }

    // A journal handed to the store's thread: read back as the last one handed in; gone with its
    // attempt recorded right after one was handed in, never written again behind it; and written
    // before the store closes.
    void journalWrittenOnItsThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        const auto journalRows = [&path] {
            int rows = -1;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
                db.setDatabaseName(path);
                QSqlQuery q(db);
                if (db.open() && q.exec(QStringLiteral("SELECT COUNT(*) FROM journal")) && q.next())
                    rows = q.value(0).toInt();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("look"));
            return rows;
        };
        SectionJournal j;
        j.answers = {{31, 2, 40, 40, 0, 40, 0.8}};
        QString error;
        {
            HistoryStore store(path);
            for (int q = 2; q <= 5; ++q) {
                j.qnum = q;
                j.written = at(q);
                QVERIFY(store.writeJournalSoon(QStringLiteral("k1"), j));
            }
            const auto found = store.journals(3, 1, &error);
            QCOMPARE(found.size(), std::size_t(1));
            QCOMPARE(found[0].second.qnum, 5);
            QCOMPARE(found[0].second.written, at(5));

            QVERIFY(store.writeJournalSoon(QStringLiteral("k1"), j));
            Attempt a = attemptOf(finishedSection(2), at(6));
            a.key = QStringLiteral("k1");
            QVERIFY2(store.record(a, &error), qPrintable(error));
            QCOMPARE(journalRows(), 0);

            j.qnum = 7;
            QVERIFY(store.writeJournalSoon(QStringLiteral("k2"), j));
        }
        HistoryStore again(path);
        const auto found = again.journals(3, 1, &error);
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].first, QStringLiteral("k2"));
        QCOMPARE(found[0].second.qnum, 7);
    }

    // Two copies of the program recording at the same moment both get their attempts in.
    void twoWritersAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        { HistoryStore create(path); }
        const Attempt a = attemptOf(finishedSection(20), at(1));
        int failures = 0;
        const auto writer = [&] {
            HistoryStore store(path);
            for (int i = 0; i < 25; ++i) {
                QString error;
                if (!store.record(a, &error))
                    ++failures;
            }
        };
        std::thread one(writer), two(writer);
        one.join();
        two.join();
        QCOMPARE(failures, 0);
        HistoryStore store(path);
        QCOMPARE(store.attempts().size(), std::size_t(50));
    }

    // Every column of the table sorts both ways, ties newest first, a page at a time.
    void tableOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("finished, newest first") << int(AttemptOrder::Finished) << true << QList<qint64>{4, 3, 2, 1};
        QTest::newRow("finished, oldest first") << int(AttemptOrder::Finished) << false << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("test") << int(AttemptOrder::Test) << false << QList<qint64>{3, 1, 4, 2};
        QTest::newRow("skill level") << int(AttemptOrder::SkillLevel) << false << QList<qint64>{1, 3, 4, 2};
        QTest::newRow("time allowed") << int(AttemptOrder::TimeAllowed) << false << QList<qint64>{4, 1, 3, 2};
        QTest::newRow("section score") << int(AttemptOrder::SectionScore) << true << QList<qint64>{4, 2, 3, 1};
        QTest::newRow("percentile") << int(AttemptOrder::Percentile) << false << QList<qint64>{3, 1, 2, 4};
        // 12 of 30 before 12 of 25.
        QTest::newRow("right of answered") << int(AttemptOrder::Right) << true << QList<qint64>{4, 2, 1, 3};
        // No answered question (no ratio) sorts below every ratio.
        QTest::newRow("mean ratio") << int(AttemptOrder::MeanRatio) << false << QList<qint64>{4, 2, 1, 3};
        QTest::newRow("mean ratio, largest first") << int(AttemptOrder::MeanRatio) << true << QList<qint64>{3, 1, 2, 4};
    }
    void tableOrders()
    {
        QFETCH(int, order);
        QFETCH(bool, descending);
        QFETCH(QList<qint64>, expected);
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        recordFour(store);
        QCOMPARE(store.count(), 4);
        const auto by = static_cast<AttemptOrder>(order);
        QCOMPARE(ids(store.rows(by, descending, 0, 10)), expected);
        QCOMPARE(ids(store.rows(by, descending, 1, 2)), expected.mid(1, 2));
    }

    // Attempts of several sections: the Section column names each and sorts them apart (ties
    // newest first, as every column's), and the chart has one line a section, each point at its
    // attempt's place among all, old attempts (no other kind recorded) all GRE Verbal.
    void sectionsApart()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        const auto of = [](int minute, int kind, int score) {
            Attempt a = line(minute, 1, 1, 100, score, 50, 10, 20, {});
            a.testkind = kind;
            a.qcount = kindParams(kind).qcount;
            return a;
        };
        QString error;
        for (const Attempt& a : {of(1, 3, 30), of(2, 2, 40), of(3, 4, 35), of(4, 3, 45), of(5, 2, 20)})
            QVERIFY2(store.record(a, &error), qPrintable(error));
        QCOMPARE(ids(store.rows(AttemptOrder::Section, false, 0, 10)), (QList<qint64>{5, 2, 4, 1, 3}));
        QCOMPARE(ids(store.rows(AttemptOrder::Section, true, 0, 10)), (QList<qint64>{3, 4, 1, 5, 2}));
        AttemptTableModel model(store);
        model.sort(AttemptTableModel::Section, Qt::AscendingOrder);
        QCOMPARE(model.headerData(AttemptTableModel::Section, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Section"));
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row, AttemptTableModel::Section), Qt::DisplayRole).toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("GRE Math"), QStringLiteral("GRE Math"),
                                     QStringLiteral("GRE Verbal"), QStringLiteral("GRE Verbal"),
                                     QStringLiteral("GRE Analytical")}));

        const std::vector<SectionScores> sections = store.scoresBySection();
        QCOMPARE(sections.size(), std::size_t(3));
        QCOMPARE(sections[0].testkind, 3);  // in the order of their first attempts
        QCOMPARE(sections[1].testkind, 2);
        QCOMPARE(sections[2].testkind, 4);
        using Points = std::vector<std::pair<int, int>>;
        QCOMPARE(sections[0].scores, (Points{{1, shownScore(3, 30)}, {4, shownScore(3, 45)}}));
        QCOMPARE(sections[1].scores, (Points{{2, shownScore(2, 40)}, {5, shownScore(2, 20)}}));
        QCOMPARE(sections[2].scores, (Points{{3, shownScore(4, 35)}}));
        const QString summary = sectionsSummary(sections);
        QVERIFY2(summary.startsWith(QStringLiteral("GRE Verbal: 2 attempts: ")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("GRE Analytical: One attempt, section score %1.")
                                      .arg(shownScore(4, 35))),
                 qPrintable(summary));
        // One section alone reads as before.
        QCOMPARE(sectionsSummary(std::vector<SectionScores>{sections[2]}),
                 scoreSummary(std::vector<int>{shownScore(4, 35)}));
    }

    // The table's lines: texts as shown, local time, mean ratio, the chart's scores oldest first.
    void tableTexts()
    {
        qputenv("TZ", "Asia/Kolkata");  // UTC+5:30 all year
        tzset();
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        recordFour(store);
        AttemptTableModel model(store);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.headerData(AttemptTableModel::Right, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Right of\nanswered"));
        const QStringList newest = {QStringLiteral("2026-12-13 15:34"),
                                    QStringLiteral("GRE Verbal"),
                                    QStringLiteral("2"),
                                    QStringLiteral("High"),
                                    QStringLiteral("Standard time"),
                                    QStringLiteral("700"),
                                    QStringLiteral("90%"),
                                    QStringLiteral("25 of 30"),
                                    QString()};
        const QStringList oldest = {QStringLiteral("2026-12-13 15:31"), QStringLiteral("GRE Verbal"),
                                    QStringLiteral("1"),                QStringLiteral("Low"),
                                    QStringLiteral("Standard time"),    QStringLiteral("500"), QStringLiteral("40%"),
                                    QStringLiteral("12 of 30"),         QStringLiteral("1.10")};
        for (int c = 0; c < AttemptTableModel::ColumnCount; ++c) {
            QCOMPARE(model.data(model.index(0, c), Qt::DisplayRole).toString(), newest[c]);
            QCOMPARE(model.data(model.index(3, c), Qt::DisplayRole).toString(), oldest[c]);
        }
        QCOMPARE(model.data(model.index(1, 0), AttemptTableModel::IdRole).toLongLong(), 3);
        QCOMPARE(model.data(model.index(2, AttemptTableModel::TimeAllowed), Qt::DisplayRole).toString(),
                 QStringLiteral("Double time"));
        const std::vector<SectionScores> sections = store.scoresBySection();
        QCOMPARE(sections.size(), std::size_t(1));
        QCOMPARE(sections[0].scores, (std::vector<std::pair<int, int>>{{1, 500}, {2, 650}, {3, 500}, {4, 700}}));
        QCOMPARE(scoreSummary({500, 650, 500, 700}),
                 QStringLiteral("4 attempts: the first scored 500, the latest 700, the best 700."));
        QCOMPARE(scoreSummary({560}), QStringLiteral("One attempt, section score 560."));
        QCOMPARE(scoreSummary({}), QStringLiteral("No attempts yet."));
        qunsetenv("TZ");
        tzset();
    }

    // A long history is read a page at a time: every row, across pages, in order; sorting and a
    // deletion read it again.
    void tableReadsPages()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QString error;
        QVERIFY2(recordMany(store, 250, &error), qPrintable(error));
        AttemptTableModel model(store);
        QCOMPARE(model.rowCount(), 250);
        for (int row : {0, 99, 100, 150, 249})
            QCOMPARE(model.idAt(row), 250 - row);
        QVERIFY(!model.line(250));
        model.sort(AttemptTableModel::Finished, Qt::AscendingOrder);
        QCOMPARE(model.idAt(149), 150);
        QVERIFY(store.remove(150, &error));
        model.reload();
        QCOMPARE(model.rowCount(), 249);
        QCOMPARE(model.idAt(149), 151);
    }

    // Scrolled through a long history, the table keeps the pages on show and reads the others
    // again when they come back: every row reads right, down and up again, and a line of a page on
    // show stays whole while the rows around it are read.
    void tableKeepsThePagesOnShow()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QString error;
        QVERIFY2(recordMany(store, 650, &error), qPrintable(error));
        AttemptTableModel model(store);
        for (int row = 0; row < 650; row += 30)
            QCOMPARE(model.idAt(row), 650 - row);
        for (int row = 649; row >= 0; row -= 30)
            QCOMPARE(model.idAt(row), 650 - row);
        const AttemptRow* shown = model.line(320);
        QVERIFY(shown);
        for (int row = 400; row < 650; ++row) {
            model.line(row);
            model.line(320);  // painted again meanwhile, as the row on show is
        }
        QCOMPARE(model.line(320), shown);  // the same line all along, never dropped and read again
        QCOMPARE(shown->id, 330);
        QCOMPARE(AttemptTableModel::cellText(*shown, AttemptTableModel::SectionScore),
                 QString::number(200 + 10 * (329 % 60)));
    }

    // An attempt with a value no section leaves (edited in sqlite3, say) is refused whole: the
    // record keeps what it held.
    void unsoundAttemptRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("test") << QStringLiteral("testnumber");
        QTest::newRow("skill level") << QStringLiteral("skilllevel");
        QTest::newRow("time allowed") << QStringLiteral("timepercent");
        QTest::newRow("question count") << QStringLiteral("qcount");
        QTest::newRow("current question") << QStringLiteral("qnum");
        QTest::newRow("bank index") << QStringLiteral("askedindex");
        QTest::newRow("answer") << QStringLiteral("yourans");
        QTest::newRow("seconds") << QStringLiteral("tseconds");
        QTest::newRow("ratio") << QStringLiteral("tpratio");
    }
    void unsoundAttemptRefused()
    {
        QFETCH(QString, field);
        Attempt a = attemptOf(finishedSection(10), at(1));
        Attempt::Answer& r = a.answers[4];
        const std::map<QString, std::function<void()>> spoil = {
            {QStringLiteral("testnumber"), [&] { a.testnumber = 2; }},
            {QStringLiteral("skilllevel"), [&] { a.skilllevel = 3; }},
            {QStringLiteral("timepercent"), [&] { a.timepercent = 125; }},
            {QStringLiteral("qcount"), [&] { a.qcount = 41; }},
            {QStringLiteral("qnum"), [&] { a.qnum = 0; }},
            {QStringLiteral("askedindex"), [&] { r.askedindex = bounds::bank + 1; }},
            {QStringLiteral("yourans"), [&] { r.yourans = 6; }},
            {QStringLiteral("tseconds"), [&] { r.tseconds = 60; }},
            {QStringLiteral("tpratio"), [&] { r.tpratio = std::nan(""); }},
        };
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        QString error;
        {
            SharedRecord sound = m;
            QVERIFY2(restoreAttempt(sound, a, &error), qPrintable(error));
        }
        spoil.at(field)();
        const SharedRecord before = m;
        QVERIFY(!restoreAttempt(m, a, &error));
        QVERIFY(error.startsWith(QStringLiteral("This attempt cannot be shown")));
        QCOMPARE(m.qnum, before.qnum);
        QCOMPARE(m.yourans, before.yourans);
        QCOMPARE(m.timepercent, before.timepercent);
    }

    // Export writes a new CSV file in the folder; a folder that cannot be made says so.
    void exportToFolder()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        recordFour(store);
        const QDateTime now(QDate(2026, 12, 13), QTime(16, 5, 9));
        QString written, error;
        QVERIFY2(exportHistory(store.path(), dir.filePath(QStringLiteral("Documents")), now, {}, &written, &error),
                 qPrintable(error));
        QCOMPARE(written, dir.filePath(QStringLiteral("Documents/GRE history 2026-12-13 16-05-09.csv")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QVERIFY(csv.startsWith("row,attempt,finished (UTC),"));
        QCOMPARE(csv.count("\r\nattempt,"), 4);

        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        written.clear();
        QVERIFY(
            !exportHistory(store.path(), dir.filePath(QStringLiteral("blocked/Documents")), now, {}, &written, &error));
        QVERIFY2(error.contains(QStringLiteral("could not be created")), qPrintable(error));
        QVERIFY(written.isEmpty());
    }

    // A history that is sound but cannot be used just now (locked past the wait, a journal that
    // cannot be opened, a full disk, a read-only connection) is never set aside: the student is
    // told why, the file stays as it is with every attempt, the section's attempt waits beside
    // it, and both are there as soon as the history can be used, on its next use or next start.
    void unusableHistoryStaysInPlace_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("nextStart");  // the same store cannot use it again: the next run does
        QTest::newRow("locked") << QStringLiteral("locked") << QStringLiteral("locked for more than 0.2 seconds")
                                << false;
        QTest::newRow("journal cannot be opened")
            << QStringLiteral("unopenable") << QStringLiteral("cannot be opened") << false;
        QTest::newRow("disk full") << QStringLiteral("full") << QStringLiteral("the disk is full") << false;
        QTest::newRow("read-only") << QStringLiteral("readonly") << QStringLiteral("read-only") << true;
    }
    void unusableHistoryStaysInPlace()
    {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        QFETCH(bool, nextStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        makeVersion1(path);
        const QByteArray before = contents(path);
        const Attempt later = attemptOf(finishedSection(3), at(2));
        std::optional<Locker> locker;
        std::optional<FileSizeLimit> limit;
        HistoryOptions options{200, false};
        const std::map<QString, std::function<void()>> makeUnusable = {
            {QStringLiteral("locked"), [&] { locker.emplace(path); }},
            {QStringLiteral("unopenable"),
             [&] { QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("history.sqlite-wal"))); }},
            {QStringLiteral("full"), [&] { limit.emplace(2048); }},
            {QStringLiteral("readonly"), [&] { options.readOnly = true; }},
        };
        const std::map<QString, std::function<void()>> makeUsable = {
            {QStringLiteral("locked"), [&] { locker.reset(); }},
            {QStringLiteral("unopenable"),
             [&] { QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("history.sqlite-wal"))); }},
            {QStringLiteral("full"), [&] { limit.reset(); }},
            {QStringLiteral("readonly"), [] {}},
        };
        makeUnusable.at(cause)();
        HistoryStore store(path, options);
        QVERIFY(!store.isOpen());
        QVERIFY2(store.notice().contains(said) && store.notice().contains(QStringLiteral("left as it is")),
                 qPrintable(store.notice()));
        QString error;
        QVERIFY(!store.record(later, &error));
        QVERIFY2(error.contains(QStringLiteral("will be added to your history")), qPrintable(error));
        makeUsable.at(cause)();
        QVERIFY(setAside(dir.path()).isEmpty());
        QCOMPARE(contents(path), before);

        std::unique_ptr<HistoryStore> next;
        if (nextStart)
            next = std::make_unique<HistoryStore>(path);
        const HistoryStore& used = nextStart ? *next : store;
        QCOMPARE(finishedTimes(used), (QList<QDateTime>{at(2), at(1)}));
        QVERIFY2(used.notice().isEmpty(), qPrintable(used.notice()));
        QVERIFY(!HistoryStore::hasPending(path));
    }

    // An attempt the history could not take is recorded later exactly once, even when a crash
    // left its spool file behind after it was recorded.
    void pendingAttemptRecordedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        HistoryStore store(path, {200, false});
        QString error;
        QVERIFY2(store.record(attemptOf(finishedSection(2), at(1)), &error), qPrintable(error));
        const Attempt waiting = attemptOf(finishedSection(7, 2, 150), at(2));
        QByteArray spooled;
        QString spoolFile;
        {
            Locker locker(path);
            QVERIFY(!store.record(waiting, &error));
            QVERIFY2(error.contains(QStringLiteral("locked")) && error.contains(HistoryStore::spoolFolder(path)),
                     qPrintable(error));
            const QFileInfoList files = QDir(HistoryStore::spoolFolder(path)).entryInfoList(QDir::Files);
            QVERIFY(!files.isEmpty());
            spoolFile = files.first().filePath();
            spooled = contents(spoolFile);
        }
        QVERIFY2(store.record(attemptOf(finishedSection(4), at(3)), &error), qPrintable(error));
        QVERIFY(!HistoryStore::hasPending(path));
        // A crash between recording it and removing its file: the file is back at the next start.
        QVERIFY(QDir().mkpath(HistoryStore::spoolFolder(path)));
        QFile again(spoolFile);
        QVERIFY(again.open(QIODevice::WriteOnly) && again.write(spooled) == spooled.size());
        again.close();
        HistoryStore next(path);
        QCOMPARE(finishedTimes(next), (QList<QDateTime>{at(3), at(2), at(1)}));
        QVERIFY(!HistoryStore::hasPending(path));
        const Attempt back = *next.attempt(next.attempts()[1].id);
        QCOMPARE(back.key, QFileInfo(spoolFile).completeBaseName());
        sameAttempt(back, waiting);
    }

    // Two copies of the program starting at the same moment on no history both end with one
    // sound history holding both their attempts; neither takes the other's for damage.
    void twoCopiesCreateTheHistoryAtOnce()
    {
        const Attempt attempts[] = {attemptOf(finishedSection(2), at(1)), attemptOf(finishedSection(3), at(2))};
        for (int round = 0; round < 8; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("history.sqlite"));
            std::latch together(2);
            QString said[2], failed[2];
            const auto copy = [&](int n) {
                together.arrive_and_wait();
                HistoryStore store(path);
                said[n] = store.notice();
                if (!store.record(attempts[n], &failed[n]) && failed[n].isEmpty())
                    failed[n] = QStringLiteral("not recorded");
            };
            std::thread one(copy, 0), two(copy, 1);
            one.join();
            two.join();
            for (int n : {0, 1}) {
                QVERIFY2(said[n].isEmpty(), qPrintable(said[n]));
                QVERIFY2(failed[n].isEmpty(), qPrintable(failed[n]));
            }
            QVERIFY(setAside(dir.path()).isEmpty());
            HistoryStore after(path);
            QCOMPARE(finishedTimes(after), (QList<QDateTime>{at(2), at(1)}));
        }
    }

    // No time is longer than the section at the time allowed, and no ratio larger than that
    // length allows; a row edited past them (tminutes = 100000 once hung a chart) is refused.
    void timesBoundedBySection_data()
    {
        QTest::addColumn<int>("timepercent");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("sound");
        // GRE Verbal: 30 minutes; at High level the shortest allotment is 50 s, so 36 at most.
        QTest::newRow("the whole section") << 100 << 1800 << 36.0 << true;
        QTest::newRow("a second past it") << 100 << 1801 << 1.0 << false;
        QTest::newRow("the whole of time and a half") << 150 << 2700 << 36.0 << true;
        QTest::newRow("past time and a half") << 150 << 2701 << 1.0 << false;
        QTest::newRow("the whole of double time") << 200 << 3600 << 36.0 << true;
        QTest::newRow("past double time") << 200 << 3601 << 1.0 << false;
        QTest::newRow("ratio past the section") << 200 << 60 << 36.1 << false;
        QTest::newRow("edited by hand") << 100 << 100000 * 60 << 1.0 << false;
    }
    void timesBoundedBySection()
    {
        QFETCH(int, timepercent);
        QFETCH(int, seconds);
        QFETCH(double, ratio);
        QFETCH(bool, sound);
        Attempt a = attemptOf(finishedSection(3, 1, timepercent), at(1));
        for (Attempt::Answer& r : a.answers)
            if (r.tminutes)
                r.tminutes = r.tseconds = 0;
        a.answers[2].tminutes = seconds / 60;
        a.answers[2].tseconds = seconds % 60;
        a.answers[2].tpratio = ratio;
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        QString error;
        QCOMPARE(restoreAttempt(m, a, &error), sound);
        QVERIFY2(sound == error.isEmpty(), qPrintable(error));
    }

    // Exports never write over each other: one in the same second gets the next name.
    void exportNamesAreUnique()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        recordFour(store);
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        const QDateTime now(QDate(2026, 12, 13), QTime(16, 5, 9));
        QString first, second, error;
        QVERIFY2(exportHistory(store.path(), documents, now, {}, &first, &error), qPrintable(error));
        const QByteArray written = contents(first);
        QVERIFY(store.remove(4, &error));
        QVERIFY2(exportHistory(store.path(), documents, now, {}, &second, &error), qPrintable(error));
        QCOMPARE(second, dir.filePath(QStringLiteral("Documents/GRE history 2026-12-13 16-05-09 (2).csv")));
        QCOMPARE(contents(first), written);
        QVERIFY(contents(second) != written);
    }

    // An export that is cancelled, or that meets an attempt it cannot read, leaves no file: a
    // part of the history is never presented as all of it. The failure is said.
    void unfinishedExportLeavesNoFile_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled") << true;
        QTest::newRow("an attempt unreadable") << false;
    }
    void unfinishedExportLeavesNoFile()
    {
        QFETCH(bool, cancelled);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.sqlite"));
        {
            HistoryStore store(path);
            QString error;
            const Attempt a = attemptOf(finishedSection(20), at(1));
            for (int i = 0; i < 80; ++i)
                QVERIFY2(store.record(a, &error), qPrintable(error));
        }
        if (!cancelled) {
            // The page holding the oldest attempts' answers overwritten: the export reads it last,
            // after the newer attempts' rows were written.
            qint64 page = 0, pageSize = 0;
            {
                QSqlDatabase look = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
                look.setDatabaseName(path);
                QVERIFY(look.open());
                QSqlQuery q(look);
                QVERIFY(q.exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'answer' AND pagetype = "
                                              "'leaf' ORDER BY path LIMIT 1")) &&
                        q.next());
                page = q.value(0).toLongLong();
                QVERIFY(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
                pageSize = q.value(0).toLongLong();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("pages"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize));
            file.write(QByteArray(pageSize, '\xff'));
        }
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        int calls = 0;
        const ExportProgress progress = [&](int, int) { return !cancelled || ++calls < 20; };
        QString written, error;
        QVERIFY(!exportHistory(path, documents, at(1), progress, &written, &error));
        QVERIFY(written.isEmpty());
        QCOMPARE(error.isEmpty(), cancelled);
        QVERIFY2(cancelled || error.contains(QStringLiteral("could not be exported")), qPrintable(error));
        QCOMPARE(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
