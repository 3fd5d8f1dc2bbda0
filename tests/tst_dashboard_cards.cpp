/*
 * Widget tests for two dashboard cards. The station info card is checked for its labels, its
 * shortened UUID, its copy button and the clipboard text in each language. The device read value
 * card is checked for its percent ring across a range of optional readings. Each test builds a
 * ColorNotifire theme and a card on the stack. init resets the app language to English before
 * every test, so tests that switch to Turkish do not carry it into later ones. pressCopy reads the
 * clipboard after a real mouse click on the card's copy button.
 */
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/station_info.h"
#include "components/message_bar.h"
#include "components/percent_ring.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <optional>

using OptionalReal = std::optional<double>;
// Registers the optional reading with Qt's meta-type system, so QTest::addColumn and QFETCH can
// carry it in deviceReadValue's data table.
Q_DECLARE_METATYPE(OptionalReal)

namespace {

// Presses the card's copy button and gives what landed on the clipboard.
QString pressCopy(QWidget &card)
{
    // Cleared first, so a press that copies nothing gives an empty text instead of whatever an
    // earlier test left on the clipboard.
    QGuiApplication::clipboard()->clear();
    auto *button = card.findChild<QToolButton *>(QStringLiteral("copyButton"));
    // A missing button returns a marker string rather than failing here, so the caller's QCOMPARE
    // shows it as a mismatch against the expected clipboard text.
    if (!button) {
        return QStringLiteral("<no copy button>");
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TestDashboardCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so a row that switched to Turkish leaves
    // English for the next one.
    void init() { AppLocalizations::setCurrentLanguage(QStringLiteral("en")); }

    void stationInfo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("shownUuid");
        QTest::addColumn<QString>("clipboard");

        // The shown UUID is the last eight characters: 3f2b8c1e-4d5a-4e6f-9a0b-1c2d3e4f5a6b ends
        // in 3e4f5a6b. The copied text carries the shortened form too, not the full UUID.
        QTest::newRow("full uuid, English")
            << "en"
            << "3f2b8c1e-4d5a-4e6f-9a0b-1c2d3e4f5a6b"
            << "3e4f5a6b"
            << "Station Name: Dam North\nStation Code: D-17\nRegion/Basin/No: 12-04-117\nUUID: 3e4f5a6b";
        // Eight characters is the boundary where nothing is cut. The clipboard's line labels
        // follow the Turkish translation, while the values stay as given.
        QTest::newRow("exactly 8 characters, Turkish")
            << "tr"
            << "ABCDEFGH"
            << "ABCDEFGH"
            << "İstasyon Adı: Dam North\nİstasyon Kodu: D-17\nBölge/Havza/No: 12-04-117\nUUID: ABCDEFGH";
        QTest::newRow("7 characters are shown whole")
            << "en"
            << "ABCDEFG"
            << "ABCDEFG"
            << "Station Name: Dam North\nStation Code: D-17\nRegion/Basin/No: 12-04-117\nUUID: ABCDEFG";
        // An empty UUID still gives the UUID line in the copy, with nothing after its colon.
        QTest::newRow("empty uuid")
            << "en"
            << ""
            << ""
            << "Station Name: Dam North\nStation Code: D-17\nRegion/Basin/No: 12-04-117\nUUID: ";
    }

    void stationInfo()
    {
        QFETCH(QString, language);
        QFETCH(QString, uuid);
        QFETCH(QString, shownUuid);
        QFETCH(QString, clipboard);

        AppLocalizations::setCurrentLanguage(language);
        ColorNotifire theme;
        StationInfo card(theme);
        card.setStation(QStringLiteral("D-17"), QStringLiteral("12-04-117"), QStringLiteral("Dam North"), uuid);
        QCOMPARE(labelText(card, "nameText"), QStringLiteral("Dam North"));
        QCOMPARE(labelText(card, "codeText"), QStringLiteral("D-17"));
        QCOMPARE(labelText(card, "qduRbnText"), QStringLiteral("12-04-117"));
        QCOMPARE(labelText(card, "uuidText"), shownUuid);
        QCOMPARE(pressCopy(card), clipboard);
    }

    void stationInfoWithoutSettings()
    {
        ColorNotifire theme;
        StationInfo card(theme);
        const QString none = QStringLiteral("N/A");
        // All four values are the same placeholder; every label and every clipboard line shows it
        // unchanged.
        card.setStation(none, none, none, none);
        for (const char *name : { "nameText", "codeText", "qduRbnText", "uuidText" }) {
            QCOMPARE(labelText(card, name), none);
        }
        QCOMPARE(
            pressCopy(card), QStringLiteral("Station Name: N/A\nStation Code: N/A\nRegion/Basin/No: N/A\nUUID: N/A"));
    }

    // The values are the logger's: shown as they are, never as markup.
    void stationTextsArePlain()
    {
        ColorNotifire theme;
        StationInfo card(theme);
        // The markup goes in as the first argument, the code (compare the call in stationInfo),
        // which is why the code label is the one checked for plain text format.
        card.setStation(QStringLiteral("<b>X</b>"), {}, {}, {});
        const auto *code = CHECKED_CHILD(&card, QLabel, "codeText");
        QCOMPARE(code->textFormat(), Qt::PlainText);
    }

    void copyShowsAShortConfirmation()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("tr"));
        ColorNotifire theme;
        // The card sits in a sized, shown window because the confirmation bar is looked up as a
        // child of the window, and its geometry is compared with the window's rectangle.
        QWidget window;
        window.resize(600, 400);
        auto *card = new StationInfo(theme, &window);
        window.show();

        auto *button = CHECKED_CHILD(card, QToolButton, "copyButton");
        QCOMPARE(button->toolTip(), QStringLiteral("Kopyala"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Kopyala"));
        QTest::mouseClick(button, Qt::LeftButton);

        auto *bar = CHECKED_CHILD(&window, MessageBar, "messageBar");
        QCOMPARE(bar->text(), QStringLiteral("Kopyalandı"));
        QCOMPARE(bar->alignment(), Qt::AlignCenter);
        QVERIFY(bar->isVisible());
        // The bar's bottom edge matches the window's, so it sits along the bottom of the window.
        QCOMPARE(bar->geometry().bottom(), window.rect().bottom());

        // A second press replaces the bar rather than stacking another one.
        QElapsedTimer shown;
        // The timer starts at the second press, so the elapsed time is measured from the bar that
        // replaces the first.
        shown.start();
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY_ keeps processing events while it retries, so a first bar that is being removed has
        // time to go before the count is taken.
        QTRY_COMPARE(window.findChildren<MessageBar *>().size(), 1);

        // Gone after its two seconds, and not before: a busy machine only makes it later (a coarse
        // timer may end up to 5 % early).
        QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<MessageBar *>(), 10'000);
        // 1900 ms is two seconds less the 5 % a coarse timer may fire early.
        QVERIFY2(shown.elapsed() >= 1900, qPrintable(QStringLiteral("gone after %1 ms").arg(shown.elapsed())));
    }

    void copyHintFollowsTheLanguage()
    {
        ColorNotifire theme;
        StationInfo card(theme);
        auto *button = CHECKED_CHILD(&card, QToolButton, "copyButton");
        QCOMPARE(button->toolTip(), QStringLiteral("Copy"));
        AppLocalizations::setCurrentLanguage(QStringLiteral("tr"));
        // The language switch is followed by refresh before the tooltip is checked again; the test
        // relies on that call to pick up the Turkish text.
        card.refresh();
        QCOMPARE(button->toolTip(), QStringLiteral("Kopyala"));
    }

    void deviceReadValue_data()
    {
        QTest::addColumn<OptionalReal>("value");
        QTest::addColumn<QString>("center");
        QTest::addColumn<double>("fraction");

        // The centre text is the value with a leading percent sign and at least one decimal, and
        // the fraction is the value divided by 100: 75 gives %75.0 and 0.75.
        QTest::newRow("three quarters") << OptionalReal(75) << "%75.0" << 0.75;
        QTest::newRow("zero") << OptionalReal(0) << "%0.0" << 0.0;
        QTest::newRow("full") << OptionalReal(100) << "%100.0" << 1.0;
        // Extra decimals are kept as given: 12.345 shows as %12.345 and gives 0.12345.
        QTest::newRow("not rounded") << OptionalReal(12.345) << "%12.345" << 0.12345;
        // An empty reading, one above 100, one below 0 or NaN all give the centre text 0.0,
        // without the percent sign, and a fraction of 0.
        QTest::newRow("no value") << OptionalReal() << "0.0" << 0.0;
        QTest::newRow("above 100") << OptionalReal(140) << "0.0" << 0.0;
        QTest::newRow("below 0") << OptionalReal(-1) << "0.0" << 0.0;
        QTest::newRow("not a number") << OptionalReal(std::numeric_limits<double>::quiet_NaN()) << "0.0" << 0.0;
    }

    void deviceReadValue()
    {
        QFETCH(OptionalReal, value);
        QFETCH(QString, center);
        QFETCH(double, fraction);

        ColorNotifire theme;
        DeviceReadValue card(theme);
        card.setLabel(QStringLiteral("GSM"));
        card.setValue(value);
        QCOMPARE(labelText(card, "titleText"), QStringLiteral("GSM"));
        const auto *ring = CHECKED_CHILD(&card, PercentRing, "valueRing");
        QCOMPARE(ring->centerText(), center);
        QCOMPARE(ring->fraction(), fraction);
        // The ring's size hint is 100 by 100 for every row, whatever the value.
        QCOMPARE(ring->sizeHint(), QSize(100, 100));
    }
};

QTEST_MAIN(TestDashboardCards)
#include "tst_dashboard_cards.moc"
