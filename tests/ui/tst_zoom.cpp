/*
 * Checks the zoom helpers. fitFactor scales a 632 × 451 design to a window, and zoomed steps a
 * shown factor to a fixed percentage within zoomMin and zoomMax, 50 and 400 in these rows.
 * parseZoom and zoomText turn a Zoom, either fit or a percentage, into text and back.
 */
#include "ui/zoom.h"

#include <QTest>

#include <algorithm>
#include <cmath>

class TestZoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test screen, designed 632 x 451 pixels, in the windows students have.
    void fitFactors_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("factor");
        QTest::newRow("800 x 600") << QSizeF(800, 600) << 800 / 632.0;
        QTest::newRow("1280 x 1024") << QSizeF(1280, 1024) << 1280 / 632.0;
        // The smaller ratio wins: 1920 / 632 is about 3.04, but 1080 / 451 is about 2.39.
        QTest::newRow("1920 x 1080: the height binds") << QSizeF(1920, 1080) << 1080 / 451.0;
        QTest::newRow("3840 x 2160") << QSizeF(3840, 2160) << 2160 / 451.0;
        // A window smaller than the design still gets factor 1.
        QTest::newRow("smaller than designed: never below 1") << QSizeF(600, 400) << 1.0;
    }
    void fitFactors()
    {
        QFETCH(QSizeF, window);
        QTEST(fitFactor(QSizeF(632, 451), window), "factor");
        // A fixed zoom ignores the window, so 150 percent gives 1.5 at any size.
        QCOMPARE(scaleFactor(Zoom{false, 150}, QSizeF(632, 451), window), 1.5);
    }

    // A step goes to the 10 % grid, at least a tenth of the factor away: from a fitted factor the
    // first press is as visible as any other.
    void steps_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("percent");
        QTest::newRow("100 in") << 1.0 << 1 << 120;
        QTest::newRow("100 out") << 1.0 << -1 << 90;
        QTest::newRow("120 out: back to 100") << 1.2 << -1 << 100;
        // From a fitted factor, the step skips grid values too close to it.
        QTest::newRow("fitted 218 % in, not 220") << 2.1807 << 1 << 250;
        QTest::newRow("fitted 218 % out, not 210") << 2.1807 << -1 << 190;
        QTest::newRow("fitted 239 % in") << 2.3947 << 1 << 270;
        QTest::newRow("fitted 239 % out") << 2.3947 << -1 << 210;
        QTest::newRow("just above the grid") << 1.0001 << 1 << 120;
        QTest::newRow("a hair under 100 out: 90 is less than a tenth") << 0.9999 << -1 << 80;
        // Steps clamp at 400 and 50, and a step out from a fitted factor above 400 lands on 400.
        QTest::newRow("near 400 in: no further") << 3.8 << 1 << 400;
        QTest::newRow("no further than 400") << 4.0 << 1 << 400;
        QTest::newRow("fitted past 400 out") << 4.79 << -1 << 400;
        QTest::newRow("fitted far past 400 out") << 4.8 << -1 << 400;
        QTest::newRow("near 50 out: no smaller") << 0.55 << -1 << 50;
        QTest::newRow("no smaller than 50") << 0.5 << -1 << 50;
        QTest::newRow("50 in") << 0.5 << 1 << 60;
    }
    void steps()
    {
        QFETCH(double, shown);
        QFETCH(int, direction);
        const Zoom z = zoomed(shown, direction);
        QVERIFY(!z.fit);
        QTEST(z.percent, "percent");
    }

    // From every factor a fit can give and every percentage, a step changes the factor by a
    // tenth or more unless a bound stops it, and a step in then out comes back to a percentage.
    void everyStepIsATenth()
    {
        // Factors from 0.5 to 5.0 in thousandths also cover fits above 400 percent.
        for (int thousandths = 500; thousandths <= 5000; ++thousandths) {
            const double shown = thousandths / 1000.0;
            for (int direction : {+1, -1}) {
                const double to = zoomed(shown, direction).percent / 100.0;
                const bool bounded = to == zoomMax / 100.0 || to == zoomMin / 100.0;
                // The 1e-9 slack absorbs rounding in the percent-to-factor division.
                QVERIFY2(bounded || std::abs(to - shown) >= 0.1 * shown - 1e-9,
                         qPrintable(QStringLiteral("%1 by %2 to %3").arg(shown).arg(direction).arg(to)));
                // A step never moves the wrong way, allowing for the clamp at each bound.
                QVERIFY(direction > 0 ? to >= std::min(shown, 4.0) : to <= std::max(shown, 0.5));
            }
        }
        for (int percent = zoomMin; percent <= zoomMax; percent += zoomStep) {
            const Zoom in = zoomed(percent / 100.0, +1);
            // Stepping in then out returns to the starting percentage, unless the step in reached
            // the top bound.
            if (in.percent < zoomMax)
                QCOMPARE(zoomed(in.percent / 100.0, -1).percent, percent);
        }
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("percent");
        // The percent column is not read for fit or for text that is refused.
        QTest::newRow("fit") << "fit" << true << true << 100;
        QTest::newRow("150") << "150" << true << false << 150;
        QTest::newRow("150%") << "150%" << true << false << 150;
        QTest::newRow("50") << "50" << true << false << 50;
        QTest::newRow("400") << "400" << true << false << 400;
        QTest::newRow("too small") << "49" << false << false << 0;
        QTest::newRow("too large") << "401" << false << false << 0;
        QTest::newRow("words") << "large" << false << false << 0;
        QTest::newRow("empty") << "" << false << false << 0;
    }
    void text()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<Zoom> z = parseZoom(text);
        QCOMPARE(z.has_value(), valid);
        if (!z)
            return;
        QTEST(z->fit, "fit");
        if (!z->fit)
            QTEST(z->percent, "percent");
        QCOMPARE(parseZoom(zoomText(*z)), z);  // what is kept reads back
    }
};

QTEST_GUILESS_MAIN(TestZoom)
#include "tst_zoom.moc"
