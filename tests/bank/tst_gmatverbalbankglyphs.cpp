// Every character of the GMAT Verbal bank can be drawn by the font the question and passage boxes
// use (Liberation Sans, the stand-in for Arial), and every stem and choice fits the box its
// position gets, so nothing is cut off (the passage box scrolls).

#include "gmatverbalbankfile.h"

#include "glyphcheck.h"

#include <QFont>
#include <QFontInfo>
#include <QSet>
#include <QTest>

class TestGmatVerbalBankGlyphs : public QObject {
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
        const auto texts = gmatverbalbank::texts();
        QVERIFY2(!texts.empty(), qPrintable(gmatverbalbank::bankPath() + QStringLiteral(" was not read")));
        const QStringList missing = missingGlyphs(font, texts);
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    }

    void everyTextFitsItsBox()
    {
        QStringList cut;
        for (const QJsonValue& value : gmatverbalbank::entries()) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            // Beside a passage the question box is 4900 wide on a narrow screen (5000 on a wide
            // one) and 2300 high, a choice box 4500 × 600; elsewhere they are 7485 × 2230 and
            // 8000 × 600. The narrower of each pair decides.
            const bool group = gmatverbalbank::groupOf(gmatverbalbank::positionOf(index)) != 0;
            if (!fits(e.value(QLatin1String("stem")).toString(), 13, group ? 4900 : 7485, group ? 2300 : 2230))
                cut << QStringLiteral("index %1 stem").arg(index);
            const QJsonArray choices = e.value(QLatin1String("choices")).toArray();
            for (int c = 0; c < choices.size(); ++c)
                if (!fits(choices[c].toString(), 11, group ? 4500 : 8000, 600))
                    cut << QStringLiteral("index %1 choice %2").arg(index).arg(QChar('A' + c));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestGmatVerbalBankGlyphs)
#include "tst_gmatverbalbankglyphs.moc"
