// Every character of the GRE Analytical bank can be drawn by the font the question and passage
// boxes use (Liberation Sans, the stand-in for Arial): a character the font lacks would be drawn
// from some other font, or as a box. And every stem and choice fits the box the reading layout
// gives it, so nothing is cut off (the passage box scrolls).

#include "analyticalbankfile.h"

#include "glyphcheck.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QTest>

namespace {

bool inGroup(int position)
{
    return (position >= 2 && position <= 4) || (position >= 12 && position <= 15) || (position >= 22 && position <= 25) ||
           (position >= 32 && position <= 34);
}

}  // namespace

class TestAnalyticalBankGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCharacterIsInTheFont_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<bool>("bold");
        for (int test : analyticalbank::tests()) {
            const QByteArray file = analyticalbank::fileName(test).toUtf8();
            QTest::addRow("%s regular", file.constData()) << test << false;
            QTest::addRow("%s bold", file.constData()) << test << true;  // wide screens show the question and choices in bold
        }
    }
    void everyCharacterIsInTheFont()
    {
        QFETCH(int, test);
        QFETCH(bool, bold);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(bold);
        QVERIFY2(QFontInfo(font).family() == QLatin1String("Liberation Sans"),
                 "Liberation Sans is not installed (Debian package fonts-liberation)");
        const auto texts = analyticalbank::texts(test);
        QVERIFY2(!texts.empty(), qPrintable(analyticalbank::bankPath(test) + QStringLiteral(" was not read")));
        const QStringList missing = missingGlyphs(font, texts);
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    }

    void everyTextFitsItsBox_data()
    {
        QTest::addColumn<int>("test");
        for (int test : analyticalbank::tests())
            QTest::addRow("%s", qPrintable(analyticalbank::fileName(test))) << test;
    }
    void everyTextFitsItsBox()
    {
        QFETCH(int, test);
        QStringList cut;
        const QJsonArray entries = analyticalbank::entries(test);
        QVERIFY(!entries.isEmpty());
        for (const QJsonValue& value : entries) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            // Beside a passage the question box is 4900 × 2300 and a choice box 4500 × 600;
            // elsewhere they are 7485 × 2235 and 8000 × 600.
            const bool group = inGroup(analyticalbank::positionOf(index));
            if (!fits(e.value(QLatin1String("stem")).toString(), 13, group ? 4900 : 7485, group ? 2300 : 2235))
                cut << QStringLiteral("index %1 stem").arg(index);
            const QJsonArray choices = e.value(QLatin1String("choices")).toArray();
            for (int c = 0; c < choices.size(); ++c)
                if (!fits(choices[c].toString(), 11, group ? 4500 : 8000, 600))
                    cut << QStringLiteral("index %1 choice %2").arg(index).arg(QChar('A' + c));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The fit check finds a text too long for its box.
    void overlongTextIsFound()
    {
        QVERIFY(fits(QStringLiteral("Which one of the following must be true?"), 13, 4900, 2300));
        QVERIFY(!fits(QString(60, QLatin1Char('x')).append(QStringLiteral(" word")).repeated(6), 13, 4900, 2300));
        QVERIFY(!fits(QStringLiteral("a\nb\nc"), 11, 8000, 600));
    }

    // The check above would find a sign the font lacks (superscript four, a triangle, an arrow
    // from a symbol font), and passes the punctuation the bank uses.
    void missingSignsAreFound()
    {
        QFont font(QStringLiteral("Liberation Sans"));
        for (const char32_t c : {U'\u2074', U'\u25B3', U'\u27F6'})
            QVERIFY2(!drawable(font, c), qPrintable(QString::number(uint(c), 16)));
        for (const char32_t c : {U'\u2014', U'\u2013', U'\u2019', U'\u201C', U'\u201D'})
            QVERIFY2(drawable(font, c), qPrintable(QString::number(uint(c), 16)));
    }
};

QTEST_MAIN(TestAnalyticalBankGlyphs)
#include "tst_analyticalbankglyphs.moc"
