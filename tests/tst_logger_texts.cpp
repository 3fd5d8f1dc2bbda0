// Texts from a logger far longer than any screen can show (a name of a megabyte), and lists far
// longer than a logger keeps, against the fake logger: every screen shows such a text cut to a
// readable length and opens without holding the window, and what it stores or sends back to the
// logger stays whole.

#include "support/dashboard_fixture.h"
#include "support/form_input.h"
#include "support/label_lookup.h"
#include "support/station_list_fixture.h"
#include "support/table_parts.h"

#include "components/alarm_settings/alarm_edit_from.h"
#include "components/cameras/stored_images_model.h"
#include "components/device_setup_steps/setup_card.h"
#include "components/device_users/edit_form.h"
#include "components/held_field_text.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/responsive_model_table.h"
#include "components/station_list/station_card.h"
#include "helpers/tools.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_setup_state.h"
#include "routes/fake_status_state.h"
#include "screens/alarm_setting_screen.h"
#include "screens/device_info_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/image_gallery_screen.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/station_settings_screen.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

using Json = nlohmann::ordered_json;

namespace {

const QString activeSetupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
const QString alarmsPath = QStringLiteral("/api/v1/alarm-settings");

// A text of that many characters, words of six letters, that starts with `start`.
QString longText(const QString &start, qsizetype length = 1'000'000)
{
    QString text = start;
    text.reserve(length);
    while (text.size() < length) {
        text += QStringLiteral(" Baraj");
    }
    text.truncate(length);
    return text;
}

template <typename T = QWidget> T *child(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

} // namespace

class TestLoggerTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    DeviceManagerNotifier &holder() { return app().context().deviceManagerNotifier(); }
    FakeSetupState &setups() { return logger().state().area<FakeSetupState>(); }
    Json &storedAlarms() { return logger().state().area<FakeSettingsState>().alarmSettings["settings"]; }

    QList<FakeRequest> requests(const QByteArray &method)
    {
        QList<FakeRequest> found;
        for (const FakeRequest &request : logger().requests()) {
            if (request.method == method) {
                found.append(request);
            }
        }
        return found;
    }

    bool waitForLoadingDialogs()
    {
        const bool done = QTest::qWaitFor([this] { return !app().dialog(QStringLiteral("loadingDialog")); }, 20000);
        AppFixture::settle();
        return done;
    }

    Device_Info_Screen *openDashboard()
    {
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        AppFixture::settle();
        return dashboard;
    }

    Setup_List_Screen *openSetupList()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new Setup_List_Screen);
        const bool done = QTest::qWaitFor([screen] { return !screen->isLoading() && !screen->isMakingCards(); }, 20000);
        AppFixture::settle();
        return done ? screen : nullptr;
    }

    AlarmSettingScreen *openAlarms()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new AlarmSettingScreen);
        const bool done = QTest::qWaitFor(
            [screen] {
                const auto *table = child<KorvalisResposiveTable>(screen, QStringLiteral("alarmTable"));
                return !screen->isBusy() && table && table->isVisible() && !table->isMakingRows();
            },
            20000);
        AppFixture::settle();
        return done ? screen : nullptr;
    }

    DeviceUsersSettingsScreen *openUsers()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new DeviceUsersSettingsScreen);
        const bool done = QTest::qWaitFor([screen] { return !screen->isLoading(); }, 20000);
        AppFixture::settle();
        return done ? screen : nullptr;
    }

    // The setup list's card of the active setup, its menu's Edit chosen: the wizard, opened on the
    // setup the logger sent.
    EditCreateSetupScreen *editActiveSetup()
    {
        Setup_List_Screen *list = openSetupList();
        auto *card = child<SetupCard>(list, QStringLiteral("setupCard_0"));
        if (!card) {
            return nullptr;
        }
        for (QAction *action : card->operationMenu()->actions()) {
            if (action->data().toInt() == int(SetupCard::Operation::Edit)) {
                action->trigger();
            }
        }
        if (!QTest::qWaitFor([this] { return app().navigator()->findChild<EditCreateSetupScreen *>(); }, 20000)) {
            return nullptr;
        }
        auto *wizard = app().navigator()->findChild<EditCreateSetupScreen *>();
        return QTest::qWaitFor([wizard] { return !wizard->isBusy(); }, 20000) && waitForLoadingDialogs() ? wizard
                                                                                                         : nullptr;
    }

    static void walkToSummary(EditCreateSetupScreen *wizard)
    {
        while (wizard->currentStep() < EditCreateSetupScreen::stepCount - 1) {
            AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        }
    }

    // The texts a screen shows of a logger's text, by the screen.
    QString shownOn(const QString &screen)
    {
        if (screen == QLatin1String("dashboard station name")) {
            return labelText(*openDashboard(), "nameText");
        }
        if (screen == QLatin1String("dashboard station code")) {
            return labelText(*openDashboard(), "codeText");
        }
        if (screen == QLatin1String("dashboard channel name")) {
            QWidget *dashboard = openDashboard();
            return drawnTexts(child(dashboard, QStringLiteral("tableRow_0"))).value(0);
        }
        if (screen == QLatin1String("setup list description")) {
            return labelText(*openSetupList(), "setupDescription");
        }
        if (screen == QLatin1String("wizard summary description")) {
            EditCreateSetupScreen *wizard = editActiveSetup();
            if (!wizard) {
                return {};
            }
            walkToSummary(wizard);
            return labelText(*child(wizard, QStringLiteral("generalInformationTable")), "summaryCell");
        }
        if (screen == QLatin1String("alarm name")) {
            return drawnTexts(child(openAlarms(), QStringLiteral("tableRow_0"))).value(0);
        }
        if (screen == QLatin1String("user name")) {
            return drawnTexts(child(openUsers(), QStringLiteral("tableRow_0"))).value(0);
        }
        if (screen == QLatin1String("gallery file name")) {
            m_fixture->logIn(1);
            auto *gallery = app().openScreen(new ImageGalleryScreen);
            if (!waitForLoadingDialogs()) {
                return {};
            }
            const QAbstractItemModel *model
                = child<ResponsiveModelTable>(gallery, QStringLiteral("storedImagesTable"))->view()->model();
            return model->index(0, StoredImagesModel::FileNameColumn).data().toString();
        }
        return QStringLiteral("<no such screen>");
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void shownTextIsCut_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("text");

        const QString station = longText(QStringLiteral("Kızılırmak"));
        QTest::newRow("dashboard station name") << QStringLiteral("dashboard station name") << station;
        QTest::newRow("dashboard station code") << QStringLiteral("dashboard station code") << station;
        QTest::newRow("dashboard channel name") << QStringLiteral("dashboard channel name") << station;
        const QString description = longText(QStringLiteral("Baraj kurulumu"));
        QTest::newRow("setup list description") << QStringLiteral("setup list description") << description;
        QTest::newRow("wizard summary description") << QStringLiteral("wizard summary description") << description;
        QTest::newRow("alarm name") << QStringLiteral("alarm name") << longText(QStringLiteral("Seviye"));
        QTest::newRow("user name") << QStringLiteral("user name") << longText(QStringLiteral("aa"));
        QTest::newRow("gallery file name") << QStringLiteral("gallery file name") << longText(QStringLiteral("photo"));
    }

    // However long the logger's text, the screen shows its beginning, cut with an ellipsis.
    void shownTextIsCut()
    {
        QFETCH(QString, screen);
        QFETCH(QString, text);
        Json &station = logger().state().area<FakeStatusState>().stationSettings;
        if (screen.contains(QLatin1String("station name"))) {
            station["name"] = text.toStdString();
        } else if (screen.contains(QLatin1String("station code"))) {
            station["code"] = text.toStdString();
        } else if (screen.contains(QLatin1String("channel"))) {
            (*setups().find(activeSetupId))["channels"][0]["name"] = text.toStdString();
        } else if (screen.contains(QLatin1String("description"))) {
            (*setups().find(activeSetupId))["setup"]["description"] = text.toStdString();
        } else if (screen == QLatin1String("alarm name")) {
            storedAlarms()[0]["alarm_name"] = text.toStdString();
        } else if (screen == QLatin1String("gallery file name")) {
            QList<FakeCameraState::StoredFile> &files = logger().state().area<FakeCameraState>().storedFiles;
            files = { { .id = 1, .createdAt = 1'700'000'000'000, .fileType = 1, .fileName = text } };
        } else {
            // Listed first: the login's own account is not.
            logger().addUser(text, QStringLiteral("secret-1"), 3);
            std::rotate(logger().state().users.begin(), logger().state().users.end() - 1, logger().state().users.end());
        }

        const QString shown = shownOn(screen);
        QVERIFY2(shown.size() <= Tools::maximumShownTextLength, qPrintable(QString::number(shown.size())));
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown.left(80) + QString::number(shown.size())));
        QVERIFY(text.startsWith(shown.chopped(1)));
    }

    // What the dashboard writes into the station's own record database is the whole identity.
    void dashboardStoresTheWholeStation()
    {
        const QString name = longText(QStringLiteral("Kızılırmak"));
        logger().state().area<FakeStatusState>().stationSettings["name"] = name.toStdString();
        QVERIFY(openDashboard());
        const QString uuid = holder().stationSettings()->uuid;
        const QString path
            = QDir(app().environment().documentsPath()).filePath(QStringLiteral("stelvane/databases/%1.db").arg(uuid));
        // Written beside the last request of the load, it may end after it.
        const auto storedName = [&path]() -> QString {
            try {
                SQLite::Database database(path.toStdString());
                SQLite::Statement query(database, "SELECT name FROM station");
                return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
            } catch (const SQLite::Exception &) {
                return {};
            }
        };
        QTRY_COMPARE(storedName(), name);
    }

    // A field shows what it holds of a long text; a form saved without touching the field sends the
    // whole text, as it was read.
    void untouchedFieldSendsTheWholeText_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("station name") << QStringLiteral("station");
        QTest::newRow("setup description") << QStringLiteral("setup");
        QTest::newRow("alarm name") << QStringLiteral("alarm");
        QTest::newRow("user name") << QStringLiteral("user");
    }

    void untouchedFieldSendsTheWholeText()
    {
        QFETCH(QString, form);
        const QString text = longText(QStringLiteral("Uzun"), 100'000);
        QLineEdit *field = nullptr;
        std::string sent;
        if (form == QLatin1String("station")) {
            m_fixture->logIn(1);
            holder().setStationSettings({ .code = QStringLiteral("KB-01"),
                .qduRbn = QStringLiteral("1-2-3"),
                .name = text,
                .uuid = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c") });
            auto *screen = app().openScreen(new StationSettingsScreen);
            field = child<QLineEdit>(screen, QStringLiteral("stationNameField"));
            QVERIFY(field);
            const QString shownName = field->text();
            retype(child<QLineEdit>(screen, QStringLiteral("stationCodeField")), QStringLiteral("KB-02"));
            AppFixture::click(screen, QStringLiteral("applyButton"));
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            QVERIFY(waitForLoadingDialogs());
            QCOMPARE(requests("PUT").size(), 1);
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["code"].get<std::string>(), std::string("KB-02"));
            sent = body["name"].get<std::string>();
            QVERIFY(shownName.size() < text.size());
            QVERIFY(shownName.endsWith(QChar(0x2026)));
        } else if (form == QLatin1String("setup")) {
            (*setups().find(activeSetupId))["setup"]["description"] = text.toStdString();
            EditCreateSetupScreen *wizard = editActiveSetup();
            QVERIFY(wizard);
            field = child<QLineEdit>(wizard, QStringLiteral("setupDescriptionField"));
            QVERIFY(field);
            QVERIFY(field->text().size() < text.size());
            QVERIFY(field->text().endsWith(QChar(0x2026)));
            walkToSummary(wizard);
            AppFixture::click(wizard, QStringLiteral("stepConfirmButton"));
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            QVERIFY(waitForLoadingDialogs());
            QCOMPARE(requests("PUT").size(), 1);
            sent = requests("PUT").first().json()["setup"]["description"].get<std::string>();
        } else if (form == QLatin1String("alarm")) {
            storedAlarms()[0]["alarm_name"] = text.toStdString();
            AlarmSettingScreen *screen = openAlarms();
            QVERIFY(screen);
            // The form of the alarm, another of its values changed and applied.
            child<KorvalisResposiveTable>(screen, QStringLiteral("alarmTable"))->toggleRow(0);
            AppFixture::settle();
            auto *editor = child<AlarmEditFrom>(screen, QStringLiteral("tableExpanded_0"));
            QVERIFY(editor);
            retype(child<QLineEdit>(editor, QStringLiteral("triggerValueField")), QStringLiteral("151"));
            AppFixture::click(editor, QStringLiteral("applyButton"));
            AppFixture::click(screen, QStringLiteral("approveButton"));
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            QVERIFY(QTest::qWaitFor([this] { return app().dialog(QStringLiteral("infoPopup")); }, 20000));
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["updated"][0]["trigger_value"].get<double>(), 151.0);
            sent = body["updated"][0]["alarm_name"].get<std::string>();
        } else {
            logger().addUser(text, QStringLiteral("secret-1"), 3);
            std::rotate(logger().state().users.begin(), logger().state().users.end() - 1, logger().state().users.end());
            DeviceUsersSettingsScreen *screen = openUsers();
            QVERIFY(screen);
            child<KorvalisResposiveTable>(screen, QStringLiteral("usersTable"))->toggleRow(0);
            AppFixture::settle();
            auto *editor = child<EditForm>(screen, QStringLiteral("tableExpanded_0"));
            QVERIFY(editor);
            retype(child(editor, QStringLiteral("emailField"))->findChild<QLineEdit *>(),
                QStringLiteral("new@example.org"));
            AppFixture::click(editor, QStringLiteral("applyUserButton"));
            QVERIFY(waitForLoadingDialogs());
            QCOMPARE(requests("PUT").size(), 1);
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["email"].get<std::string>(), std::string("new@example.org"));
            sent = body["username"].get<std::string>();
        }
        QCOMPARE(QString::fromStdString(sent), text);
    }

    // A field whose long text is edited sends what it shows.
    // A field given more than it holds stands for the whole text while it shows just what it was
    // given, however it got back to that (an edit undone); any other text is its own.
    void heldTextFollowsTheField_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("whole");

        const QString longer = longText(QStringLiteral("Uzun"), 40);
        QTest::newRow("untouched") << longer << false << false << true;
        QTest::newRow("edited") << longer << true << false << false;
        QTest::newRow("edited, then undone") << longer << true << true << true;
        QTest::newRow("a text that fits, edited") << QStringLiteral("Karasu") << true << false << false;
    }

    void heldTextFollowsTheField()
    {
        QFETCH(QString, given);
        QFETCH(bool, edited);
        QFETCH(bool, undone);
        QFETCH(bool, whole);
        QLineEdit field;
        field.setMaxLength(20);
        HeldFieldText::set(&field, given);
        QCOMPARE(field.text(), Tools::shortened(given, 20));
        if (edited) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        }
        if (undone) {
            field.undo();
        }
        QCOMPARE(HeldFieldText::of(&field), whole ? given : field.text());
    }

    void editedFieldSendsWhatItShows()
    {
        m_fixture->logIn(1);
        holder().setStationSettings({ .code = QStringLiteral("KB-01"),
            .qduRbn = QStringLiteral("1-2-3"),
            .name = longText(QStringLiteral("Uzun"), 100'000),
            .uuid = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c") });
        auto *screen = app().openScreen(new StationSettingsScreen);
        retype(child<QLineEdit>(screen, QStringLiteral("stationNameField")), QStringLiteral("Karasu"));
        AppFixture::click(screen, QStringLiteral("applyButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(waitForLoadingDialogs());
        QCOMPARE(requests("PUT").size(), 1);
        QCOMPARE(requests("PUT").first().json()["name"].get<std::string>(), std::string("Karasu"));
    }

    // More setups than the list shows: the first ones, and the note that says how many there are.
    void setupListIsBounded_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("note");

        const int bound = Setup_List_Screen::maximumCards;
        QTest::newRow("as many as are shown") << bound << QString();
        QTest::newRow("one more") << bound + 1 << QStringLiteral("Only the first 100 of 101 entries are shown.");
    }

    void setupListIsBounded()
    {
        QFETCH(int, count);
        QFETCH(QString, note);
        const Json first = setups().setups.first();
        setups().setups.clear();
        for (int index = 0; index < count; ++index) {
            Json setup = first;
            setup["setup"]["setup_id"] = QStringLiteral("setup-%1").arg(index).toStdString();
            setup["setup"]["description"] = QStringLiteral("Kurulum %1").arg(index).toStdString();
            setups().setups.append(setup);
        }
        Setup_List_Screen *screen = openSetupList();
        QVERIFY(screen);
        QCOMPARE(screen->setupList().size(), count);
        const int bound = Setup_List_Screen::maximumCards;
        QCOMPARE(screen->findChildren<SetupCard *>().size(), bound);
        QVERIFY(child(screen, QStringLiteral("setupCard_%1").arg(bound - 1)));
        QCOMPARE(
            labelText(*screen, "listLimitNote"), note.isEmpty() ? QStringLiteral("<missing listLimitNote>") : note);
    }

    // More alarms than the table shows: the note under the first ones, and saving sends them all.
    void alarmListIsBoundedAndSentWhole()
    {
        const int count = KorvalisResposiveTable::defaultMaximumRows + 1;
        const Json first = storedAlarms().at(0);
        storedAlarms() = Json::array();
        for (int index = 0; index < count; ++index) {
            Json alarm = first;
            alarm["id"] = index + 1;
            alarm["alarm_name"] = QStringLiteral("Alarm %1").arg(index).toStdString();
            storedAlarms().push_back(alarm);
        }
        AlarmSettingScreen *screen = openAlarms();
        QVERIFY(screen);
        QVERIFY(child(screen, QStringLiteral("tableRow_%1").arg(count - 2)));
        QVERIFY(!child(screen, QStringLiteral("tableRow_%1").arg(count - 1)));
        QCOMPARE(
            labelText(*screen, "tableRowLimitNote"), QStringLiteral("Only the first 1000 of 1001 entries are shown."));

        AppFixture::click(screen, QStringLiteral("approveButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(QTest::qWaitFor([this] { return app().dialog(QStringLiteral("infoPopup")); }, 20000));
        const Json updated = requests("PUT").first().json()["updated"];
        QCOMPARE(int(updated.size()), count);
        QCOMPARE(updated.back()["alarm_name"].get<std::string>(), std::string("Alarm 1000"));
    }

    // A saved station whose logger sent a name of a megabyte: its card shows the name's beginning.
    void stationListCardCutsTheName()
    {
        m_fixture.reset();
        StationListFixture list;
        const QString name = longText(QStringLiteral("Kızılırmak"));
        StationListFixture::save(StationListFixture::station(
            QStringLiteral("9a1b2c3d-0000-4000-8000-000000000001"), QStringLiteral("D12A031"), name));
        MultiConnectionScreen *screen = list.openScreen();
        QVERIFY(screen);
        auto *card = screen->findChild<StationCard *>();
        QVERIFY(card);
        const QString shown = labelText(*card, "stationName");
        QVERIFY(shown.size() <= Tools::maximumShownTextLength);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(name.startsWith(shown.chopped(1)));
        QCOMPARE(card->accessibleName(), shown);
        QCOMPARE(StationListFixture::savedStations().first().stationName, name);
    }
};

QTEST_MAIN(TestLoggerTexts)
#include "tst_logger_texts.moc"
