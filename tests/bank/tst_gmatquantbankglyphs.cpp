// Every character of the GMAT Quantitative test 1 bank, and every label of its figure, can be
// drawn by the fonts the screens use, and every text fits the box the math layout gives it.

#include "gmatquantbankfile.h"

#include "glyphcheck.h"

#include <QFontInfo>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Collects the text of each <text> element of the figure's SVG, in document order. readElementText
// reads through the element's end tag, so the loop goes on from there. A file that cannot be read
// gives an empty list, which the glyph test rejects.
QStringList figureLabels()
{
    QStringList labels;
    QXmlStreamReader svg(gmatquantbank::readFile(gmatquantbank::figurePath()));
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("text"))
            labels << svg.readElementText();
    return labels;
}

}  // namespace

class TestGmatQuantBankGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a family and a weight, and the glyph test runs once per row.
    void everyCharacterIsInTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Liberation Sans") << "Liberation Sans" << false;
        QTest::newRow("Liberation Sans bold") << "Liberation Sans" << true;
        QTest::newRow("Liberation Serif") << "Liberation Serif" << false;
    }
    void everyCharacterIsInTheFont()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFont font(family);
        font.setBold(bold);
        // QFontInfo reports the family the font actually matched. A substituted family therefore
        // fails here, before any glyph is checked against the wrong font.
        QVERIFY2(QFontInfo(font).family() == family,
                 qPrintable(family + QStringLiteral(" is not installed (Debian package fonts-liberation)")));
        std::vector<gmatquantbank::Text> texts;
        for (const QJsonValue& e : gmatquantbank::entries())
            for (const gmatquantbank::Text& t : gmatquantbank::textsOf(e.toObject()))
                texts.push_back(t);
        // An empty list means the bank file was not read, so a glyph check that passes would prove
        // nothing.
        QVERIFY2(!texts.empty(), qPrintable(gmatquantbank::bankPath() + QStringLiteral(" was not read")));
        const QStringList labels = figureLabels();
        QVERIFY(!labels.isEmpty());
        // Each figure label is tagged "figure of question 9", so a missing glyph is reported
        // against the figure and not against an entry.
        for (const QString& label : labels)
            texts.push_back({QStringLiteral("figure of question 9"), label});
        // The failure message puts each text with a missing glyph on its own line.
        const QStringList missing = missingGlyphs(font, texts);
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    }

    // The question box is 7100 × 2100 twips, 7100 × 1300 below the figures of positions 2 and 9;
    // a choice box 7000 × 600, which holds the longest of the five data sufficiency answers.
    void everyTextFitsItsBox()
    {
        QStringList cut;
        for (const QJsonValue& value : gmatquantbank::entries()) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const int position = gmatquantbank::positionOf(index);
            // Positions 2 and 9 have a figure above the question box, which leaves 1300 twips of
            // height instead of 2100. For example, an index at position 9 is checked against 7100
            // × 1300.
            const double questionHeight = position == 2 || position == 9 ? 1300 : 2100;
            if (!fits(e.value(QLatin1String("stem")).toString(), 13, 7100, questionHeight))
                cut << QStringLiteral("index %1 stem").arg(index);
            const QJsonArray choices = e.value(QLatin1String("choices")).toArray();
            for (int c = 0; c < choices.size(); ++c)
                if (!fits(choices[c].toString(), 11, 7000, 600))
                    cut << QStringLiteral("index %1 choice %2").arg(index).arg(QChar('A' + c));
        }
        // The fixed data sufficiency answers do not belong to any entry, so each one is checked
        // once against the choice box.
        for (const QString& choice : gmatquantbank::sufficiencyChoices)
            if (!fits(choice, 11, 7000, 600))
                cut << choice;
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestGmatQuantBankGlyphs)
#include "tst_gmatquantbankglyphs.moc"
