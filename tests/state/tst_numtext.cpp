/*
 * Checks the two number-to-text forms in a data-driven Qt test. numText gives the bare form, and
 * str gives the same text with a leading space when the value is not negative. The rows cover
 * floating drift such as 14 * 0.1 and 0.1 + 0.2, which must print as 1.4 and 0.3. They also check
 * that negative zero prints as 0 and that fifteen significant digits are kept.
 */
#include "state/numtext.h"

#include <QTest>


class TestNumText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("str");
        QTest::newRow("whole") << 30.0 << "30" << " 30";
        QTest::newRow("one digit") << 5.0 << "5" << " 5";
        QTest::newRow("zero") << 0.0 << "0" << " 0";
        QTest::newRow("negative zero") << -0.0 << "0" << " 0";
        QTest::newRow("negative") << -3.0 << "-3" << "-3";
        QTest::newRow("tenths") << 1.3 << "1.3" << " 1.3";
        QTest::newRow("14 x 0.1") << 14 * 0.1 << "1.4" << " 1.4";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3" << " 0.3";
        QTest::newRow("ability drift") << 22.499999999999993 << "22.5" << " 22.5";
        QTest::newRow("2.0") << 2.0 << "2" << " 2";
        QTest::newRow("negative decimal") << -2.5 << "-2.5" << "-2.5";
        QTest::newRow("15 digits kept") << 123456.789012345 << "123456.789012345" << " 123456.789012345";
    }
    void forms()
    {
        QFETCH(double, value);
        QFETCH(QString, joined);
        QFETCH(QString, str);
        QCOMPARE(numText(value), joined);
        // The global qualifier is needed because the fetched QString named str hides the function.
        QCOMPARE(::str(value), str);
    }

    void emptyJoinsAsNothing()
    {
        // An empty optional gives a null QString, while a held zero still prints as 0.
        QCOMPARE(numText(std::optional<int>{}), QString());
        QCOMPARE(numText(std::optional<int>{0}), QStringLiteral("0"));
        QCOMPARE(numText(std::optional<double>{1.4}), QStringLiteral("1.4"));
    }
};

QTEST_GUILESS_MAIN(TestNumText)
#include "tst_numtext.moc"
