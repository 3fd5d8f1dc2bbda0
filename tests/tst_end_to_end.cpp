/*
 * Plays one field session against a FakeLogger over the network. init starts the logger with two
 * users, a ten-minute record interval and 30 days of records, installs in-memory and recording
 * platform services, cuts request time limits to three seconds, and shows the home screen.
 * fieldSession then walks through failed logins, the dashboard, a full download stopped midway and
 * resumed, a check of the station's record file, the chart and the workbook, and a logout followed
 * by a viewer login. The helpers return nullptr or placeholder text when a widget is missing, so
 * the caller's check fails with a reason. cleanup restores the time limits and drops the logger
 * before the app.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/fake_record_pages.h"

#include "api/device_manager/logger_request.h"
#include "components/device_login_card.h"
#include "components/drawer_single_station.h"
#include "components/drawer_tile.h"
#include "components/function_item.h"
#include "components/go_back_button.h"
#include "components/navigator.h"
#include "database/record_db_manager.h"
#include "fake_logger.h"
#include "platform/fixed_wifi_gateway.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "platform/recording_wifi_settings_opener.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"
#include "screens/choose_function_screen.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/device_info_screen.h"
#include "screens/downloaded_records_screen.h"
#include "screens/excel_screen.h"
#include "screens/korvalis_line_graphic.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <SQLiteCpp/Database.h>

#include <memory>
#include <set>
#include <tuple>

using namespace std::chrono_literals;
using namespace FakeRecordPages;

namespace {

// The fake logger's station; its records land in a file of that name.
const QString stationUuid = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c");

// The stored records of the station, read straight from its file, as (setup, channel, type, time).
using RecordKey = std::tuple<std::string, qint64, qint64, qint64>;

// Opens the station's record database by uuid. It gives an empty list when naming or connecting
// fails, and also when reading the records fails.
QList<RecordKey> storedKeys()
{
    RecordDBManager database;
    if (!database.setDBName(stationUuid) || !database.connectDB()) {
        return {};
    }
    QList<RecordKey> keys;
    // The read result is only iterated when it holds records.
    const Result<QList<DBRecord>> records = database.getAllRecords();
    if (records) {
        for (const DBRecord &record : *records) {
            // Timestamps are reduced to whole seconds and the key is a tuple, so std::set can
            // order and deduplicate keys later.
            keys.append({ record.setupId.toStdString(), record.channelId, record.valueType,
                record.timestamp.toSecsSinceEpoch() });
        }
    }
    return keys;
}

} // namespace

// One field engineer's session from the home screen to the workbook, against a fake logger that has
// been recording four channels every ten minutes: the screens, the request layer, the record file
// and the workbook working together, with the logger going away in the middle of a download.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private:
    // The app fixture owns the navigator and dialogs, and the logger serves the network requests.
    // Both are rebuilt by init for each test.
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<FakeLogger> m_logger;
    // Non-owning pointer. The opener belongs to PlatformServices after the move, and this pointer
    // is kept only to read which paths were opened.
    RecordingFileOpener *m_opener = nullptr;

    Navigator *navigator() { return m_app->navigator(); }
    QWidget *current() { return navigator()->currentScreen(); }

    void dismiss(const QString &dialog)
    {
        // A missing dialog fails the test with the dialog's name as the message.
        PopupDialog *popup = m_app->dialog(dialog);
        QVERIFY2(popup, qPrintable(dialog));
        popup->closeDialog();
        // Settles so the dialog has closed before the next step looks for dialogs.
        AppFixture::settle();
    }

    // Types into the address screen and presses "connect"; the screen stays or gives way.
    void logIn(const QString &address, const QString &username, const QString &password)
    {
        // Login only works from the address screen. Any other screen fails the test here.
        auto *screen = qobject_cast<Connect_Via_IP_Address_Screen *>(current());
        QVERIFY(screen);
        DeviceLoginCard *card = screen->loginCard();
        // Each field is cleared before typing because a retry reuses the same card, which still
        // holds the previous text.
        card->address()->clear();
        QTest::keyClicks(card->address(), address);
        card->username()->clear();
        QTest::keyClicks(card->username(), username);
        card->password()->clear();
        QTest::keyClicks(card->password(), password);
        QTest::mouseClick(card->connectButton(), Qt::LeftButton);
    }

    void expectLoginError(const QString &message)
    {
        // Allows up to 10 s for the error popup, well past the 3 s request limit set in init.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->dialog(QStringLiteral("errorPopup")), 10'000);
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Failed to Login."));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        dismiss(QStringLiteral("errorPopup"));
        // A failed login leaves the address screen in place.
        QVERIFY(qobject_cast<Connect_Via_IP_Address_Screen *>(current()));
    }

    // The dashboard once it has read the logger, or nullptr.
    Device_Info_Screen *waitForDashboard()
    {
        // Waits up to 10 s for the dashboard to become the current screen, settles, then waits up
        // to 10 s more for its loading to end. A timeout in either wait gives nullptr.
        if (!QTest::qWaitFor([this] { return qobject_cast<Device_Info_Screen *>(current()); }, 10'000)) {
            return nullptr;
        }
        auto *dashboard = qobject_cast<Device_Info_Screen *>(current());
        AppFixture::settle();
        return QTest::qWaitFor([dashboard] { return !dashboard->isLoading(); }, 10'000) ? dashboard : nullptr;
    }

    // Opens the menu and chooses an entry of the top level; nullptr, and the test has failed, when
    // the menu or its entry is missing.
    QWidget *chooseFromMenu(Device_Info_Screen *dashboard, const QString &entry)
    {
        // The menu button is looked up under the dashboard. When it is missing, nothing is
        // clicked.
        auto *button = CheckedChild::find<QToolButton>(dashboard, "menuButton");
        if (!button) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        AppFixture::settle();
        auto *menu = CheckedChild::find<DrawerSingleStation>(dashboard);
        // The entry is searched for only when the menu was found, and it must be a top-level tile
        // because no group is opened first.
        auto *tile = menu ? CheckedChild::find<DrawerTile>(menu, entry) : nullptr;
        if (!tile) {
            return nullptr;
        }
        QTest::mouseClick(tile, Qt::LeftButton);
        AppFixture::settle();
        // Gives whatever screen is current after settling, which the caller casts to the screen it
        // expects.
        return current();
    }

    void goBack()
    {
        QTest::mouseClick(CHECKED_CHILD(current(), GoBackButton), Qt::LeftButton);
        AppFixture::settle();
    }

    // Chooses "Download All Data" and waits for the download to end; gives the status text. A missing
    // button or status line fails the test.
    QString downloadAll(DownloadedRecordsScreen *screen, const std::function<void()> &midway = {})
    {
        // Each failure returns a bracketed placeholder, so the caller's QVERIFY2 prints which step
        // went missing.
        auto *download = CheckedChild::find<QPushButton>(screen, "downloadButton");
        if (!download) {
            return QStringLiteral("<no download button>");
        }
        QTest::mouseClick(download, Qt::LeftButton);
        PopupDialog *menu = m_app->dialog(QStringLiteral("downloadMenuDialog"));
        if (!menu) {
            return QStringLiteral("<no download menu>");
        }
        auto *all = CheckedChild::find<QPushButton>(menu, "downloadAllDataButton");
        if (!all) {
            return QStringLiteral("<no download all button>");
        }
        QTest::mouseClick(all, Qt::LeftButton);
        AppFixture::settle();
        // midway runs right after the download starts, while it is still in progress.
        if (midway) {
            midway();
        }
        // Allows up to two minutes for the whole download to end.
        if (!QTest::qWaitFor([screen] { return !screen->downloader().isRunning(); }, 120'000)) {
            return QStringLiteral("<still running>");
        }
        const QLabel *status = CheckedChild::find<QLabel>(screen, "downloadStatus");
        return status ? status->text() : QStringLiteral("<no download status>");
    }

private Q_SLOTS:
    void init()
    {
        // The app runs in English, which sets the popup titles compared below.
        m_app = std::make_unique<AppFixture>(QStringLiteral("en"));
        m_logger = std::make_unique<FakeLogger>();
        QVERIFY(m_logger->start());
        m_logger->addUser(QStringLiteral("engineer"), QStringLiteral("field-pass"), 1);
        m_logger->addUser(QStringLiteral("viewer"), QStringLiteral("view-pass"), 3);
        // Four channels every ten minutes over 30 days come to 30 × 144 × 4 = 17,280 records,
        // which is why the test expects more than 10,000.
        m_logger->state().area<FakeSetupState>().setRecordInterval(10);
        m_logger->state().area<FakeRecordState>().setDays(30);

        PlatformServices &platform = PlatformServices::instance();
        platform.setSecretStore(std::make_unique<MemorySecretStore>());
        platform.setWifiGateway(std::make_unique<FixedWifiGateway>());
        platform.setWifiSettingsOpener(std::make_unique<RecordingWifiSettingsOpener>());
        auto opener = std::make_unique<RecordingFileOpener>();
        // The pointer is taken before ownership moves to the platform services.
        m_opener = opener.get();
        platform.setFileOpener(std::move(opener));
        // Three-second limits make the dead address and the stopped logger fail quickly.
        RequestTimeLimits::set(3s, 3s);
        navigator()->replaceAll(new Choose_Function_Screen);
    }

    void cleanup()
    {
        // The time limits are restored first, then the logger is dropped before the app.
        RequestTimeLimits::reset();
        m_logger.reset();
        m_app.reset();
    }

    void fieldSession()
    {
        // Home: connect by address.
        QTest::mouseClick(CHECKED_CHILD(current(), FunctionItem, "ipCard"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(qobject_cast<Connect_Via_IP_Address_Screen *>(current()));

        // A wrong password, then an address where nothing listens.
        logIn(m_logger->address(), QStringLiteral("engineer"), QStringLiteral("wrong"));
        expectLoginError(QStringLiteral("Kullanıcı adı veya şifre hatalı"));
        // A second logger is started only to get an address, then stopped, so nothing listens at
        // that address.
        FakeLogger nobody;
        QVERIFY(nobody.start());
        const QString deadAddress = nobody.address();
        nobody.stop();
        logIn(deadAddress, QStringLiteral("engineer"), QStringLiteral("field-pass"));
        expectLoginError(QStringLiteral("Bağlantı hatası!"));

        // The right password: the dashboard reads the logger and shows no error.
        logIn(m_logger->address(), QStringLiteral("engineer"), QStringLiteral("field-pass"));
        Device_Info_Screen *dashboard = waitForDashboard();
        QVERIFY(dashboard);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        // The station uuid read from the logger is the one whose file storedKeys opens.
        QCOMPARE(m_app->context().deviceManagerNotifier().stationSettings()->uuid, stationUuid);
        // The refresh must send new requests, so the request count grows past its earlier value.
        const qsizetype before = m_logger->requests().size();
        QTest::mouseClick(CHECKED_CHILD(dashboard, QToolButton, "refreshButton"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([dashboard] { return !dashboard->isLoading(); }, 10'000));
        QVERIFY(m_logger->requests().size() > before);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));

        // Data and graphics: the whole download, with the logger stopping a third of the way through.
        auto *records
            = qobject_cast<DownloadedRecordsScreen *>(chooseFromMenu(dashboard, QStringLiteral("menuEntry2")));
        QVERIFY(records);
        const QList<DBRecord> expected = loggerRecords(*m_logger);
        QVERIFY2(expected.size() > 10'000, qPrintable(QString::number(expected.size())));
        // The port is saved so the logger can restart at the same address the screen is using.
        const quint16 port = m_logger->port();
        auto *progress = CHECKED_CHILD(records, QProgressBar, "downloadProgress");
        const QString interrupted = downloadAll(records, [&] {
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // Waits until progress passes a third of its range. For a range of 0 to 300,
                    // that means a value above 100; then the logger is stopped.
                    return progress->value() > progress->minimum() + (progress->maximum() - progress->minimum()) / 3;
                },
                60'000));
            m_logger->stop();
        });
        QVERIFY2(!interrupted.startsWith(QLatin1String("Download complete")), qPrintable(interrupted));
        QTRY_VERIFY(m_app->dialog(QStringLiteral("errorPopup")));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Data Download Error"));
        QCOMPARE(m_app->dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Bağlantı hatası!"));
        dismiss(QStringLiteral("errorPopup"));
        const qsizetype storedBefore = storedKeys().size();
        // The interrupted download has stored some records, but fewer than the logger holds.
        QVERIFY(storedBefore > 0 && storedBefore < expected.size());

        // Restarts on the saved port so the same screen can resume without logging in again.
        QVERIFY(m_logger->start(port));
        const QString finished = downloadAll(records);
        QVERIFY2(finished.startsWith(QLatin1String("Download complete!")), qPrintable(finished));
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));

        // Every record of the logger exactly once.
        const QList<RecordKey> stored = storedKeys();
        // Equal counts and equal distinct counts mean the resumed download stored no record twice.
        QCOMPARE(stored.size(), expected.size());
        const std::set<RecordKey> distinct(stored.cbegin(), stored.cend());
        QCOMPARE(qsizetype(distinct.size()), expected.size());
        // Every record of the logger is present by its key.
        for (const DBRecord &record : expected) {
            QVERIFY(distinct.contains(RecordKey { record.setupId.toStdString(), record.channelId, record.valueType,
                record.timestamp.toSecsSinceEpoch() }));
        }
        // The table shows the week before the newest record.
        QVERIFY(records->tableModel().totalRowCount() > 0);

        // The chart and the workbook of the same records.
        QTest::mouseClick(CHECKED_CHILD(records, QToolButton, "graphicsButton"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(qobject_cast<KorvalisLineGraphic *>(current()));
        goBack();
        QTest::mouseClick(CHECKED_CHILD(records, QToolButton, "excelButton"), Qt::LeftButton);
        AppFixture::settle();
        auto *excel = qobject_cast<ExcelScreen *>(current());
        QVERIFY(excel);
        QTest::mouseClick(CHECKED_CHILD(excel, QPushButton, "createExcelButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!excel->isCreating(), 60'000);
        QCOMPARE(m_app->dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("File Created"));
        QTest::mouseClick(CHECKED_CHILD(m_app->dialog(QStringLiteral("questionPopup")), QPushButton, "confirmButton"),
            Qt::LeftButton);
        AppFixture::settle();
        // Confirming the "File Created" question opens exactly one file.
        QCOMPARE(m_opener->openedPaths().size(), 1);
        const QFileInfo workbook(m_opener->openedPaths().constFirst());
        QVERIFY(workbook.exists());
        // The workbook must hold real data, so it has to be larger than 100,000 bytes.
        QVERIFY(workbook.size() > 100'000);
        QVERIFY(!m_app->dialog(QStringLiteral("errorPopup")));
        // Two steps back: from the workbook screen to the records screen, then to the dashboard.
        goBack();
        goBack();
        QCOMPARE(current(), dashboard);

        // Exit returns to the login screen, logged out; a viewer sees a shorter menu.
        QTest::mouseClick(CHECKED_CHILD(dashboard, QToolButton, "exitButton"), Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(qobject_cast<Connect_Via_IP_Address_Screen *>(current()));
        // Exit clears the session token.
        QVERIFY(!m_app->context().deviceManagerNotifier().token());
        logIn(m_logger->address(), QStringLiteral("viewer"), QStringLiteral("view-pass"));
        dashboard = waitForDashboard();
        QVERIFY(dashboard);
        // The viewer account was added with type 3.
        QCOMPARE(m_app->context().deviceManagerNotifier().userType(), std::optional<int>(3));
        QVERIFY(chooseFromMenu(dashboard, QStringLiteral("menuEntry2")));
        QVERIFY(qobject_cast<DownloadedRecordsScreen *>(current()));
        goBack();
        QTest::mouseClick(CHECKED_CHILD(dashboard, QToolButton, "menuButton"), Qt::LeftButton);
        AppFixture::settle();
        // Type 3 gets no system group, as in the drawer tests.
        QVERIFY(
            !CHECKED_CHILD(dashboard, DrawerSingleStation)->findChild<QWidget *>(QStringLiteral("menuGroupSystem")));
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
