/*
 * Checks the saved-test file. savedTestBytes writes a header of ability, question count and
 * current position, then 41 rows of question index, answer, minutes, seconds and time ratio, each
 * line ended by CR LF. parseSavedTest and reviewSavedTest read it back, and refuse a damaged file
 * with a message naming the line and path while leaving the record untouched. A failed saveTest
 * leaves the earlier file as it was, and savedTestPath names each section's file in the data
 * folder. timedOut supplies a section that ended mid-question for most cases.
 */
#include "results/answerpage.h"
#include "results/savedtest.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

// A GRE Verbal section that timed out on position 17 after 16 confirmed answers.
SharedRecord timedOut()
{
    SharedRecord m;
    m.testkind = 3;
    applySkillLevel(m, SkillLevel::Medium);
    // Ability is summed in whole tenths and divided once, so it ends on a tenth: 300 + 8 × 13 - 8
    // × 11 = 316, giving 31.6.
    int abilityTenths = 300;  // as a section keeps it
    for (int i = 1; i <= 16; ++i) {
        m.askedindex[i] = 30 + i;
        // Answers cycle through 1 to 5, seconds (7i mod 60) stay under 60 and ratios are tenths,
        // so every value passes the reader's range checks.
        m.yourans[i] = 1 + i % 5;
        m.tminutes[i] = i % 3;
        m.tseconds[i] = (7 * i) % 60;
        m.tpratio[i] = (i * 3) / 10.0;
        abilityTenths += i % 2 ? 13 : -11;
    }
    // Position 17 was on screen with a choice but no confirmation, so it has an answer and no
    // times. The file writes it as 47,2,,,.
    m.askedindex[17] = 47;
    m.yourans[17] = 2;  // clicked, not confirmed
    m.ability = abilityTenths / 10.0;
    m.qnum = 17;
    return m;
}

// Compares only what the file carries: ability, count, position and the 41 rows. Bank text, keys
// and time settings are not compared.
bool sameResults(const SharedRecord& a, const SharedRecord& b)
{
    if (a.ability != b.ability || a.qcount != b.qcount || a.qnum != b.qnum)
        return false;
    for (int i = 1; i <= 41; ++i)
        if (a.askedindex[i] != b.askedindex[i] || a.yourans[i] != b.yourans[i] || a.tminutes[i] != b.tminutes[i] ||
            a.tseconds[i] != b.tseconds[i] || a.tpratio[i] != b.tpratio[i])
            return false;
    return true;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestSavedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at test folders, so savedTestPath does not lead to the
    // user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void exactBytes()
    {
        SharedRecord m;
        m.ability = 36;
        m.qcount = 30;
        m.qnum = 31;
        m.askedindex[1] = 31;
        m.yourans[1] = 3;
        m.tminutes[1] = 2;
        m.tseconds[1] = 5;
        m.tpratio[1] = 1.0;
        const QList<QByteArray> lines = savedTestBytes(m).split('\n');
        // 42 lines, each ending in LF, split into 43 pieces with the last one empty; each piece
        // keeps its CR.
        QCOMPARE(lines.size(), 43);  // 42 lines, each ended by CR LF
        QCOMPARE(lines[0], QByteArray("36,30,31\r"));
        // Whole numbers are written bare: the ratio 1.0 appears as 1.
        QCOMPARE(lines[1], QByteArray("31,3,2,5,1\r"));
        // An unused row is five empty values.
        QCOMPARE(lines[2], QByteArray(",,,,\r"));
        QCOMPARE(lines[42], QByteArray());
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("readBack");
        QTest::newRow("zero") << 0.0 << QByteArray("0") << 0.0;
        QTest::newRow("14 tenths") << 14 / 10.0 << QByteArray("1.4") << 1.4;
        QTest::newRow("33.6") << 33.6 << QByteArray("33.6") << 33.6;
        QTest::newRow("negative") << -2.5 << QByteArray("-2.5") << -2.5;
        // A value that is not a tenth is written and read back exactly.
        QTest::newRow("not a tenth") << 30.05 << QByteArray("30.05") << 30.05;
        // Files saved before the ability was kept in exact tenths: read as the tenth it stands for.
        QTest::newRow("drifted ability") << 22.499999999999993 << QByteArray("22.499999999999993") << 22.5;
        QTest::newRow("drifted below 34.2") << 34.199999999999996 << QByteArray("34.199999999999996") << 34.2;
        // Written in fixed notation, never with an exponent (the reader refuses exponents); read
        // back, it becomes the tenth 0.
        QTest::newRow("tiny") << 3.552713678800501e-15 << QByteArray("0.000000000000003552713678800501") << 0.0;
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(double, readBack);
        QTEST(fileNumber(value), "text");
        SharedRecord m = timedOut();
        m.ability = value;
        QString error;
        // 30 is the question count the file must carry, and any other count is refused.
        const auto saved = parseSavedTest(savedTestBytes(m), 30, &error);
        QVERIFY2(saved, qPrintable(error));
        // An exact comparison: the value read must be the very same double.
        QVERIFY(saved->ability == readBack);  // exactly: the double nearest the decimal
    }

    void saveThenReviewRestoresEverything()
    {
        QTemporaryDir dir;
        // The sub folder does not exist yet, so saveTest has to create it.
        const QString path = dir.filePath(QStringLiteral("sub/savetestgre1v.dat"));
        const SharedRecord section = timedOut();
        QString error;
        QVERIFY2(saveTest(section, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray first = f.readAll();
        f.close();
        // Saving the same section twice must give identical bytes.
        QVERIFY2(saveTest(section, path, &error), qPrintable(error));  // saving twice gives the same file
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), first);
        // Position 17 keeps its index and answer with empty times, and the last row is empty.
        QVERIFY(first.contains("47,2,,,\r\n") && first.endsWith(",,,,\r\n"));

        // The review record starts from other settings than the section: the High level and double
        // time.
        SharedRecord review;
        review.testkind = 3;
        review.testnumber = 1;
        // Double time chosen on the introduction before Review: the file says nothing of time, so
        // the review is taken as standard time.
        review.timepercent = 200;
        applySkillLevel(review, SkillLevel::High);
        QVERIFY2(reviewSavedTest(review, path, &error), qPrintable(error));
        QVERIFY(sameResults(review, section));
        // The review runs at standard time, while the High level chosen before it is kept.
        QCOMPARE(review.timepercent, 100);
        QCOMPARE(review.sectionsecs, 1799);
        QCOMPARE(review.skilllevel, int(SkillLevel::High));
        // A successful review also sets parabreak to crlf and fills the bank's text.
        QCOMPARE(review.parabreak, crlf);
        QVERIFY(!review.qtext[31].isEmpty());  // the bank is filled

        // The page built from the review is the page built from the section.
        SharedRecord a = section, b = review;
        // The section never had keys, so it borrows the review's. Both answer pages must then
        // agree on the score and on time, answer and wrong mark in all 41 rows.
        a.rightans = b.rightans;
        const AnswerPage pa = buildAnswerPage(a), pb = buildAnswerPage(b);
        QCOMPARE(pa.scoreText, pb.scoreText);
        for (int n = 1; n <= 41; ++n) {
            QCOMPARE(pa.rows[n].time, pb.rows[n].time);
            QCOMPARE(pa.rows[n].yours, pb.rows[n].yours);
            QCOMPARE(pa.rows[n].wrong, pb.rows[n].wrong);
        }
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = savedTestBytes(timedOut());
        const auto with = [&good](int line, const QByteArray& text) {
            QList<QByteArray> lines = good.split('\n');
            lines[line] = text + '\r';
            return lines.join('\n');
        };
        QTest::newRow("empty") << QByteArray() << "it has 0 lines instead of 42";
        // Half the bytes cuts the file mid-line, so only the line-count wording is fixed.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "lines instead of 42";
        QTest::newRow("line too many") << good + ",,,,\r\n" << "it has 43 lines instead of 42";
        // The count must equal the 30 given to the reader, so the range is 30 to 30.
        QTest::newRow("other build's count") << with(0, "30,35,17") << "the question count (line 1) must be a whole number from 30 to 30";
        // Positions run from 1 to 31, where 31 means all 30 were answered.
        QTest::newRow("qnum 0") << with(0, "30,30,0") << "the current question (line 1) must be a whole number from 1 to 31";
        QTest::newRow("qnum 32") << with(0, "30,30,32") << "the current question (line 1)";
        QTest::newRow("no ability") << with(0, ",30,17") << "the ability score (line 1) is missing";
        QTest::newRow("ability not a number") << with(0, "abc,30,17") << "the ability score (line 1) is not a number";
        // inf and exponent forms are refused like any other text that is not a plain decimal.
        QTest::newRow("infinite") << with(0, "inf,30,17") << "the ability score (line 1) is not a number";
        QTest::newRow("exponent") << with(0, "3e1,30,17") << "the ability score (line 1) is not a number";
        QTest::newRow("text") << with(3, "\"x\",1,0,5,1") << "the question index (line 4) is text";
        // Indexes run from 0 to the bank's 200.
        QTest::newRow("index past the bank") << with(3, "201,1,0,5,1") << "the question index (line 4) must be a whole number from 0 to 200";
        QTest::newRow("answer 6") << with(2, "31,6,0,5,1") << "the answer (line 3) must be a whole number from 1 to 5";
        QTest::newRow("answer 0") << with(2, "31,0,0,5,1") << "the answer (line 3)";
        QTest::newRow("negative minutes") << with(2, "31,1,-1,5,1") << "the minutes (line 3)";
        QTest::newRow("half a minute") << with(2, "31,1,1.5,5,1") << "the minutes (line 3)";
        QTest::newRow("60 seconds") << with(2, "31,1,0,60,1") << "the seconds (line 3) must be a whole number from 0 to 59";
        // Ratios may be decimals but not negative.
        QTest::newRow("negative ratio") << with(2, "31,1,0,5,-0.1") << "the time ratio (line 3) is negative";
        QTest::newRow("four values") << with(5, "31,1,0,5") << "line 6 has 4 values instead of 5";
        QTest::newRow("three values in the head") << with(0, "30,30") << "line 1 has 2 values instead of 3";
    }
    // A refused file leaves results, bank text and parabreak exactly as they were.
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(savedTestFileName(3, 1));
        write(path, bytes);
        SharedRecord m;
        m.testkind = 3;
        applySkillLevel(m, SkillLevel::Low);
        const SharedRecord before = m;
        QString error;
        QVERIFY(!reviewSavedTest(m, path, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // The message also names the file's path.
        QVERIFY(error.contains(path));
        QVERIFY(sameResults(m, before));
        QCOMPARE(m.qtext[31], QString());  // not even the bank was touched
        QCOMPARE(m.parabreak, before.parabreak);
    }

    void acceptedVariations()
    {
        // Blanks before values, bare LF line ends and a missing final line end are all read.
        QByteArray bytes = savedTestBytes(timedOut());
        // CR LF becomes LF, a blank goes before the row of question 31, and chop removes the final
        // LF.
        bytes.replace("\r\n", "\n");
        bytes.replace("\n31,", "\n 31,");
        bytes.chop(1);
        QString error;
        QVERIFY2(parseSavedTest(bytes, 30, &error), qPrintable(error));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        SharedRecord m;
        m.testkind = 3;
        QString error;
        QVERIFY(!reviewSavedTest(m, dir.filePath(QStringLiteral("none.dat")), &error));
        // A missing file gets its own message rather than the line-count one.
        QVERIFY(error.startsWith(QStringLiteral("No saved test was found")));
    }

    // A save that fails while it writes the real file leaves the test saved before, byte for byte.
    // Tests run as root, so permissions cannot make the write fail: a file-size limit does.
    void failedSaveKeepsTheEarlierTest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("savetestgre1v.dat"));
        SharedRecord m = timedOut();
        QString error;
        QVERIFY(saveTest(m, path, &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray earlier = f.readAll();
        f.close();
        // The earlier file must be over 100 bytes so that the limit below cuts the new one short.
        QVERIFY(earlier.size() > 100);

        m.ability = 12;
        m.yourans[3] = 4;
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit small = before;
        small.rlim_cur = 100;  // the new file stops after 100 bytes
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool saved = saveTest(m, path, &error);
        // The limit and the handler are restored before any check, so a failing QVERIFY cannot
        // leave them in place for later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!saved);
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("The test saved before is unchanged")),
                 qPrintable(error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        f.close();
        // Only the earlier file remains; the failed save leaves no other file in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("savetestgre1v.dat")});

        // And a folder that cannot be made.
        QVERIFY(!saveTest(m, path + QStringLiteral("/inside/file.dat"), &error));
        // path is a file, so no folder can be made inside it.
        QVERIFY(error.contains(QStringLiteral("could not be created")));
    }

    // Each section and test its own file in the data folder; GRE Verbal's keep the names they
    // always had, so files saved before are still found.
    void defaultPlaceIsTheDataFolder_data()
    {
        // testkind and testnumber pick the file name, and each row's name is fixed so that earlier
        // saves are still found.
        QTest::addColumn<int>("testkind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<QString>("name");
        QTest::newRow("GRE Verbal 1") << 3 << 1 << QStringLiteral("savetestgre1v.dat");
        QTest::newRow("GRE Verbal 2") << 3 << 2 << QStringLiteral("savetestgre2v.dat");
        QTest::newRow("GRE Verbal 3") << 3 << 3 << QStringLiteral("savetestgre3v.dat");
        QTest::newRow("GRE Math 1") << 2 << 1 << QStringLiteral("savetestgre1m.dat");
        QTest::newRow("GRE Analytical 1") << 4 << 1 << QStringLiteral("savetestgre1a.dat");
        QTest::newRow("GMAT Quantitative 1") << 0 << 1 << QStringLiteral("savetestgmat1q.dat");
        QTest::newRow("GMAT Verbal 2") << 1 << 2 << QStringLiteral("savetestgmat2v.dat");
    }
    void defaultPlaceIsTheDataFolder()
    {
        QFETCH(int, testkind);
        QFETCH(int, testnumber);
        QFETCH(QString, name);
        const QString path = savedTestPath(testkind, testnumber);
        QCOMPARE(QFileInfo(path).fileName(), name);
        // The file sits directly in AppDataLocation.
        QCOMPARE(QFileInfo(path).absolutePath(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath());
    }
};

QTEST_GUILESS_MAIN(TestSavedTest)
#include "tst_savedtest.moc"
