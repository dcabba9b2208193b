// Every character of the GRE Analytical bank can be drawn by the font the question and passage
// boxes use (Liberation Sans, the stand-in for Arial): a character the font lacks would be drawn
// from some other font, or as a box.

#include "analyticalbankfile.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QSet>
#include <QTest>

namespace {

// Whether the font itself has the character: QFontMetrics alone may answer for a fallback font
// the screen would substitute, so the face's own character map (QRawFont) must agree.
bool drawable(const QFont& font, char32_t c)
{
    return QFontMetrics(font).inFontUcs4(c) && QRawFont::fromFont(font).supportsCharacter(c);
}

}  // namespace

class TestAnalyticalBankGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCharacterIsInTheFont_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << false;
        QTest::newRow("bold") << true;  // wide screens show the question and choices in bold
    }
    void everyCharacterIsInTheFont()
    {
        QFETCH(bool, bold);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(bold);
        QVERIFY2(QFontInfo(font).family() == QLatin1String("Liberation Sans"),
                 "Liberation Sans is not installed (Debian package fonts-liberation)");
        const auto texts = analyticalbank::texts();
        QVERIFY2(!texts.empty(), qPrintable(analyticalbank::bankPath() + QStringLiteral(" was not read")));
        QStringList missing;
        for (const analyticalbank::Text& t : texts) {
            QSet<char32_t> reported;
            for (const char32_t c : t.text.toUcs4())
                if (c != U'\n' && !reported.contains(c) && !drawable(font, c)) {
                    reported.insert(c);
                    missing << QStringLiteral("%1: U+%2").arg(t.where).arg(uint(c), 4, 16, QLatin1Char('0'));
                }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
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
