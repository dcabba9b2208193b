#include "ui/zoom.h"

#include <QTest>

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
        QTest::newRow("1920 x 1080: the height binds") << QSizeF(1920, 1080) << 1080 / 451.0;
        QTest::newRow("3840 x 2160") << QSizeF(3840, 2160) << 2160 / 451.0;
        QTest::newRow("smaller than designed: never below 1") << QSizeF(600, 400) << 1.0;
    }
    void fitFactors()
    {
        QFETCH(QSizeF, window);
        QTEST(fitFactor(QSizeF(632, 451), window), "factor");
        QCOMPARE(scaleFactor(Zoom{false, 150}, QSizeF(632, 451), window), 1.5);
    }

    void steps_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("percent");
        QTest::newRow("100 in") << 1.0 << 1 << 110;
        QTest::newRow("100 out") << 1.0 << -1 << 90;
        QTest::newRow("fitted 239 % in") << 2.3947 << 1 << 240;
        QTest::newRow("fitted 239 % out") << 2.3947 << -1 << 230;
        QTest::newRow("no further than 400") << 4.0 << 1 << 400;
        QTest::newRow("fitted past 400 out") << 4.79 << -1 << 400;
        QTest::newRow("no smaller than 50") << 0.5 << -1 << 50;
    }
    void steps()
    {
        QFETCH(double, shown);
        QFETCH(int, direction);
        const Zoom z = zoomed(shown, direction);
        QVERIFY(!z.fit);
        QTEST(z.percent, "percent");
    }

    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("percent");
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
