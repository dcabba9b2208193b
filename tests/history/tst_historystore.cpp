#include "bank/bank.h"
#include "history/attempttable.h"
#include "history/historystore.h"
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

#include <cmath>
#include <ctime>
#include <functional>
#include <map>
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
                                    QStringLiteral("2"),
                                    QStringLiteral("High"),
                                    QStringLiteral("Standard time"),
                                    QStringLiteral("700"),
                                    QStringLiteral("90%"),
                                    QStringLiteral("25 of 30"),
                                    QString()};
        const QStringList oldest = {QStringLiteral("2026-12-13 15:31"), QStringLiteral("1"),   QStringLiteral("Low"),
                                    QStringLiteral("Standard time"),    QStringLiteral("500"), QStringLiteral("40%"),
                                    QStringLiteral("12 of 30"),         QStringLiteral("1.10")};
        for (int c = 0; c < AttemptTableModel::ColumnCount; ++c) {
            QCOMPARE(model.data(model.index(0, c), Qt::DisplayRole).toString(), newest[c]);
            QCOMPARE(model.data(model.index(3, c), Qt::DisplayRole).toString(), oldest[c]);
        }
        QCOMPARE(model.data(model.index(1, 0), AttemptTableModel::IdRole).toLongLong(), 3);
        QCOMPARE(model.data(model.index(2, AttemptTableModel::TimeAllowed), Qt::DisplayRole).toString(),
                 QStringLiteral("Double time"));
        QCOMPARE(store.shownScores(), (std::vector<int>{500, 650, 500, 700}));
        QCOMPARE(scoreSummary(store.shownScores()),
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
        QVERIFY2(exportHistory(store, dir.filePath(QStringLiteral("Documents")), now, &written, &error),
                 qPrintable(error));
        QCOMPARE(written, dir.filePath(QStringLiteral("Documents/GRE Verbal history 2026-12-13 16-05-09.csv")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QVERIFY(csv.startsWith("row,attempt,finished (UTC),"));
        QCOMPARE(csv.count("\r\nattempt,"), 4);

        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        written.clear();
        QVERIFY(!exportHistory(store, dir.filePath(QStringLiteral("blocked/Documents")), now, &written, &error));
        QVERIFY2(error.contains(QStringLiteral("could not be created")), qPrintable(error));
        QVERIFY(written.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
