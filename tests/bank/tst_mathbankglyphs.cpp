// Every character of the GRE Math banks, and every label of test 1's figure, can be drawn by the fonts
// the screens use (the Liberation stand-ins for the Windows fonts): a character a font lacks
// would be drawn from some other font, or as a box, and a math sign in the wrong face misleads.
// And every text fits the box the math layout gives it, so nothing is cut off.

#include "mathbankfile.h"

#include "glyphcheck.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

QStringList figureLabels()
{
    QStringList labels;
    QXmlStreamReader svg(mathbank::readFile(mathbank::figurePath()));
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("text"))
            labels << svg.readElementText();
    return labels;
}

}  // namespace

class TestMathBankGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        // The question and answer boxes use the sans serif, in bold on wide screens; the
        // introduction's Times New Roman becomes the serif.
        QTest::newRow("Liberation Sans") << "Liberation Sans" << false;
        QTest::newRow("Liberation Sans bold") << "Liberation Sans" << true;
        QTest::newRow("Liberation Serif") << "Liberation Serif" << false;
    }

    // A row per font and bank.
    void everyCharacterIsInTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("test");
        for (int test : mathbank::tests) {
            QTest::addRow("Liberation Sans, test %d", test) << "Liberation Sans" << false << test;
            QTest::addRow("Liberation Sans bold, test %d", test) << "Liberation Sans" << true << test;
            QTest::addRow("Liberation Serif, test %d", test) << "Liberation Serif" << false << test;
        }
    }
    void everyCharacterIsInTheFont()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(int, test);
        QFont font(family);
        font.setBold(bold);
        QVERIFY2(QFontInfo(font).family() == family,
                 qPrintable(family + QStringLiteral(" is not installed (Debian package fonts-liberation)")));

        std::vector<mathbank::Text> texts;
        for (const QJsonValue& e : mathbank::entries(test))
            for (const mathbank::Text& t : mathbank::textsOf(e.toObject()))
                texts.push_back(t);
        if (test == 1)
            for (const QString& label : figureLabels())
                texts.push_back({QStringLiteral("figure of question 9"), label});
        QVERIFY2(!mathbank::entries(test).isEmpty(), qPrintable(mathbank::bankPath(test) + QStringLiteral(" was not read")));

        const QStringList missing = missingGlyphs(font, texts);
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    }

    void everyTextFitsItsBox_data()
    {
        QTest::addColumn<int>("test");
        for (int test : mathbank::tests)
            QTest::addRow("test %d", test) << test;
    }
    void everyTextFitsItsBox()
    {
        QFETCH(int, test);
        QVERIFY2(!mathbank::entries(test).isEmpty(), qPrintable(mathbank::bankPath(test) + QStringLiteral(" was not read")));
        QStringList cut;
        for (const QJsonValue& value : mathbank::entries(test)) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const int position = mathbank::positionOf(index);
            // The question box is 7100 × 2100, but 7100 × 1300 where a test shortens it below a
            // figure; the second question box is 7100 × 1815 at its smallest; a choice box 7000 × 600.
            const double questionHeight = mathbank::shortQuestionBox(test, position) ? 1300 : 2100;
            if (!fits(e.value(QLatin1String("stem")).toString(), 13, 7100, questionHeight))
                cut << QStringLiteral("index %1 stem").arg(index);
            if (e.contains(QLatin1String("stem2")) && !fits(e.value(QLatin1String("stem2")).toString(), 13, 7100, 1815))
                cut << QStringLiteral("index %1 stem2").arg(index);
            const QJsonArray choices = e.value(QLatin1String("choices")).toArray();
            for (int c = 0; c < choices.size(); ++c)
                if (!fits(choices[c].toString(), 11, 7000, 600))
                    cut << QStringLiteral("index %1 choice %2").arg(index).arg(QChar('A' + c));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The fit check finds a text too long for its box.
    void overlongTextIsFound()
    {
        QVERIFY(fits(QStringLiteral("A short question?"), 13, 7100, 1300));
        QVERIFY(!fits(QString(60, QLatin1Char('x')).append(QStringLiteral(" word")).repeated(6), 13, 7100, 1300));
        QVERIFY(!fits(QStringLiteral("a\nb\nc"), 11, 7000, 600));
    }

    // The check above would find a sign the fonts lack: these are the ones a math text reaches
    // for and the Liberation fonts do not have (superscript four, angle, triangle,
    // perpendicular, parallel, one third); the signs the bank does use are there.
    void missingSignsAreFound_data() { fonts_data(); }
    void missingSignsAreFound()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFont font(family);
        font.setBold(bold);
        for (const char32_t c : {U'\u2074', U'\u2220', U'\u25B3', U'\u22A5', U'\u2225', U'\u2153'})
            QVERIFY2(!drawable(font, c), qPrintable(QString::number(uint(c), 16)));
        for (const char32_t c : {U'\u00B2', U'\u00B3', U'\u221A', U'\u03C0', U'\u2264', U'\u2265', U'\u2260',
                                 U'\u00D7', U'\u00F7', U'\u00B0', U'\u2212'})
            QVERIFY2(drawable(font, c), qPrintable(QString::number(uint(c), 16)));
    }
};

QTEST_MAIN(TestMathBankGlyphs)
#include "tst_mathbankglyphs.moc"
