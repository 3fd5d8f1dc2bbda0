/*
 * Tests ColorNotifire's colours. A fresh object starts in light mode, and isavalable(true) moves
 * the same object to dark mode, so each getter is read in one mode and then the other. The colours
 * are also held to contrast minimums measured with contrastRatio from support/contrast.h: 4.5:1
 * for text and 3:1 for frames. The last test counts the changed signals that repeated isavalable
 * calls send.
 */
#include "providers/color_notifire.h"

#include "support/contrast.h"

#include <QSignalSpy>
#include <QTest>

class TestColorNotifire : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getters_data()
    {
        // The getter number is the index into the list built in getters(), so the rows here and
        // that list must stay in the same order; a new getter goes at the same place in both.
        QTest::addColumn<int>("getter");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        QTest::newRow("textcolore") << 0 << QRgb(0xFF050C17) << QRgb(0xFFFFFFFF);
        QTest::newRow("textcolore2") << 1 << QRgb(0xFF60626B) << QRgb(0xFF60626B);
        QTest::newRow("bgcolore") << 2 << QRgb(0xFFF4F5F7) << QRgb(0xFF010413);
        QTest::newRow("containcolore1") << 3 << QRgb(0xFFFFFFFF) << QRgb(0xFF1B1E2B);
        QTest::newRow("getdrwer") << 4 << QRgb(0xFFFFFFFF) << QRgb(0xFF1C1F2C);
        QTest::newRow("getsecoundcontain") << 5 << QRgb(0xFFF4F5F7) << QRgb(0xFF282B37);
        QTest::newRow("deercolore") << 6 << QRgb(0xFFECECEC) << QRgb(0xFF323541);
        QTest::newRow("cBgcolormain") << 7 << QRgb(0xFFFFFFFF) << QRgb(0xFF383C4D);
        QTest::newRow("cBgcolorcontain") << 8 << QRgb(0xFFEEEEEE) << QRgb(0x1F000000);
        QTest::newRow("cBgcolor") << 9 << QRgb(0xFFE0E0E0) << QRgb(0xFF000000);
        QTest::newRow("ColoreExpandedTable") << 10 << QRgb(0xFFFFF3E0) << QRgb(0xFF1A2551);
        QTest::newRow("darkmaincontain") << 11 << QRgb(0x339E9E9E) << QRgb(0xFF000000);
        QTest::newRow("tercotain") << 12 << QRgb(0xFFFFFFFF) << QRgb(0xFF1E2841);
    }

    void getters()
    {
        QFETCH(int, getter);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);

        // Every getter is read into a list in the same order as the data rows and one is picked by
        // index, so row 3 compares containcolore1() in both modes.
        const auto read = [getter](const ColorNotifire &colors) {
            const QList<QColor> all{
                colors.textcolore(), colors.textcolore2(), colors.bgcolore(), colors.containcolore1(),
                colors.getdrwer(), colors.getsecoundcontain(), colors.deercolore(), colors.cBgcolormain(),
                colors.cBgcolorcontain(), colors.cBgcolor(), colors.ColoreExpandedTable(),
                colors.darkmaincontain(), colors.tercotain(),
            };
            // rgba() keeps the alpha, so a colour with partial transparency must match in alpha as
            // well as in red, green and blue.
            return all.at(getter).rgba();
        };

        ColorNotifire colors;
        // The light column is checked on a fresh object before any isavalable call, which also
        // checks that light is the starting mode.
        QVERIFY(!colors.isDarkMode());
        QCOMPARE(read(colors), light);
        // The dark column is read from the same object after the switch, so the switch changes
        // what every getter returns without a new object being made.
        colors.isavalable(true);
        QCOMPARE(read(colors), dark);
    }

    // Secondary texts (hints, notes, explanations) read at 4.5:1 on every opaque background of
    // the dark mode; in light mode they keep the grey of textcolore2.
    void secondaryTextReadable_data()
    {
        QTest::addColumn<QColor>("background");
        // Each row carries the background colour that a dark-mode object returns, so the test
        // always compares against the dark palette.
        ColorNotifire dark;
        dark.isavalable(true);
        QTest::newRow("page") << dark.bgcolore();
        QTest::newRow("container") << dark.containcolore1();
        QTest::newRow("drawer") << dark.getdrwer();
        QTest::newRow("second container") << dark.getsecoundcontain();
        QTest::newRow("drawer line") << dark.deercolore();
        QTest::newRow("table cell") << dark.cBgcolormain();
        QTest::newRow("expanded table row") << dark.ColoreExpandedTable();
        QTest::newRow("tertiary container") << dark.tercotain();
    }

    void secondaryTextReadable()
    {
        QFETCH(QColor, background);
        ColorNotifire colors;
        // In light mode secondaryText must be exactly textcolore2. Only after the switch to dark
        // is it held to the 4.5 ratio.
        QCOMPARE(colors.secondaryText(), colors.textcolore2());
        colors.isavalable(true);
        // The failure message prints the ratio actually measured, so a failing row shows how far
        // it falls short.
        QVERIFY2(contrastRatio(colors.secondaryText(), background) >= 4.5,
            qPrintable(QString::number(contrastRatio(colors.secondaryText(), background))));
    }

    // What the controls of both modes draw against what they stand on: text 4.5:1, the frame that
    // shows where a control is 3:1.
    void controlsStandOut_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("least");
        // The button blue is taken from AppColors and is the same in both modes, unlike the
        // backgrounds, which come from the ColorNotifire.
        const QColor blue = QColor::fromRgba(AppColors::outlinedButtonBlue);
        // Both modes add the same row set with the mode in its name: 3 surfaces × 4 rows + 1 tick
        // row = 13 rows per mode, 26 in all.
        for (const bool dark : { false, true }) {
            ColorNotifire colors;
            colors.isavalable(dark);
            const char *mode = dark ? "dark" : "light";
            for (const auto &[where, ground] : { std::pair { "dialog", colors.containcolore1() },
                     std::pair { "page", colors.bgcolore() }, std::pair { "expanded row", colors.ColoreExpandedTable() } }) {
                // The button text is measured against the colour over() returns for the button's
                // background on that surface, not against the bare surface.
                const QColor buttonGround = over(colors.outlinedButtonBackground(), ground);
                QTest::addRow("%s: outlined button's text on a %s", mode, where) << blue << buttonGround << 4.5;
                // The button's edge: its blue frame, or the fill inside it where the frame does not stand out.
                QTest::addRow("%s: outlined button on a %s", mode, where)
                    << (contrastRatio(blue, ground) >= contrastRatio(buttonGround, ground) ? blue : buttonGround)
                    << ground << 3.0;
                QTest::addRow("%s: check box frame on a %s", mode, where) << colors.secondaryText() << ground << 3.0;
                QTest::addRow("%s: focused field's frame on a %s", mode, where) << colors.focusRing() << ground << 3.0;
            }
            // The tick does not depend on the surface, so it is added once per mode, outside the
            // surface loop.
            QTest::addRow("%s: check box tick", mode) << QColor(Qt::white) << blue << 4.5;
        }
    }

    void controlsStandOut()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, least);
        const double ratio = contrastRatio(foreground, background);
        QVERIFY2(ratio >= least, qPrintable(QString::number(ratio, 'f', 2)));
    }

    void setterNotifiesEvenWithoutChange()
    {
        ColorNotifire colors;
        // The spy is attached before the first call, so all three calls are counted.
        QSignalSpy spy(&colors, &ColorNotifire::changed);
        colors.isavalable(true);
        QVERIFY(colors.isDarkMode());
        colors.isavalable(true);
        colors.isavalable(false);
        QVERIFY(!colors.isDarkMode());
        // Three calls give three signals. The second call keeps the mode at dark and still emits.
        QCOMPARE(spy.count(), 3);
    }
};

QTEST_GUILESS_MAIN(TestColorNotifire)
#include "tst_color_notifire.moc"
