// Texts from a logger far longer than any screen can show (a name of a megabyte), and lists far
// longer than a logger keeps, against the fake logger: every screen shows such a text cut to a
// readable length and opens without holding the window, and what it stores or sends back to the
// logger stays whole.

#include "support/checked_child.h"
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
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>

using Json = nlohmann::ordered_json;
using FieldEdit = std::function<void(QLineEdit &field)>;

// Registers the callable type with Qt's meta-type system, so QTest::addColumn<FieldEdit> and
// QFETCH can carry an edit as a data column of heldTextTakesOnlyWholeEdits.
Q_DECLARE_METATYPE(FieldEdit)

namespace {

// shownTextIsCut and heldFieldSendsTheWholeText look this id up in the fake setup state to write
// into the active setup; when no setup has it, their QVERIFY(active) fails the row.
const QString activeSetupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
const QString alarmsPath = QStringLiteral("/api/v1/alarm-settings");

// A text of that many characters, words of six letters, that starts with `start`.
QString longText(const QString &start, qsizetype length = 1'000'000)
{
    // Grows the text from `start` by appending " Baraj" until it is at least `length` long, then
    // cuts it to exactly `length`. With start "aa" and length 10, the loop yields "aa Baraj Baraj"
    // (14), and the cut leaves "aa Baraj B". A start already longer than `length` is itself cut.
    QString text = start;
    // Reserving once avoids repeated reallocation while a text of a million characters is built
    // six characters at a time.
    text.reserve(length);
    while (text.size() < length) {
        text += QStringLiteral(" Baraj");
    }
    // The last " Baraj" can overshoot by up to five characters, so the cut keeps the length exact.
    text.truncate(length);
    return text;
}

// The root's child of that name, or nullptr (also when there is no root).
template <typename T = QWidget> T *child(QWidget *root, const QString &name)
{
    // findChild searches the whole subtree, not only direct children. The null check lets callers
    // pass what the open helpers return after a timeout.
    return root ? root->findChild<T *>(name) : nullptr;
}

// The text of the label of that name on a screen; a screen that did not open, or a missing label,
// fails the test and shows nothing.
QString labelOn(QWidget *screen, const char *label)
{
    // An empty result also fails the ellipsis check in shownTextIsCut, so a screen that did not
    // open cannot pass.
    const QLabel *found = CheckedChild::findUnder<QLabel>(screen, "the screen", label);
    return found ? found->text() : QString();
}

// The texts drawn on the first line of a screen's table, checked as labelOn() does.
QStringList firstLineOf(QWidget *screen)
{
    // Row 0 of the table is its first line. Callers take value(0), which gives an empty string
    // when nothing is drawn, rather than reading out of range.
    return drawnTexts(CheckedChild::findUnder<QWidget>(screen, "the screen", "tableRow_0"));
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row
// starts with a new DashboardFixture and a fresh fake logger state. The open helpers log in with
// m_fixture->logIn(1), then wait up to 20 s for the screen to finish loading. They return nullptr
// on timeout, so later lookups fail the test instead of dereferencing a half-built screen.
class TestLoggerTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }
    FakeLogger &logger() { return m_fixture->logger(); }
    // The station tests fill this notifier directly with setStationSettings and read the station's
    // uuid back from it.
    DeviceManagerNotifier &holder() { return app().context().deviceManagerNotifier(); }
    FakeSetupState &setups() { return logger().state().area<FakeSetupState>(); }
    // Returns a reference into the fake logger's alarm settings, so writes through it change what
    // the logger serves when the alarm screen next loads.
    Json &storedAlarms() { return logger().state().area<FakeSettingsState>().alarmSettings["settings"]; }

    // Keeps the logger's request order, so requests("PUT").first() is the first PUT the app sent.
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
        // Finished means no dialog named loadingDialog exists any more. The timeout is 20 s.
        const bool done = QTest::qWaitFor([this] { return !app().dialog(QStringLiteral("loadingDialog")); }, 20000);
        // Events are settled even after a timeout. The caller sees the failure through the
        // returned flag.
        AppFixture::settle();
        return done;
    }

    Device_Info_Screen *openDashboard()
    {
        // The dashboard helper only settles events. It does not wait for loading flags as the
        // other open helpers do.
        m_fixture->logIn(1);
        Device_Info_Screen *dashboard = m_fixture->openDashboard();
        AppFixture::settle();
        return dashboard;
    }

    Setup_List_Screen *openSetupList()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new Setup_List_Screen);
        // Both the data load and the card building must be over; checking only one could read
        // cards that are not yet made.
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
                // The alarm screen counts as ready only when it is not busy and its alarmTable
                // exists, is visible and has finished making rows. The table lookup is repeated on
                // each poll because the table may not exist yet.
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
        // The users screen waits only for its loading flag before settling.
        const bool done = QTest::qWaitFor([screen] { return !screen->isLoading(); }, 20000);
        AppFixture::settle();
        return done ? screen : nullptr;
    }

    // The setup list's card of the active setup, its menu's Edit chosen: the wizard, opened on the
    // setup the logger sent.
    EditCreateSetupScreen *editActiveSetup()
    {
        Setup_List_Screen *list = openSetupList();
        // Card 0 is taken as the active setup's card; setupListIsBounded checks that the list puts
        // the active setup first.
        auto *card = child<SetupCard>(list, QStringLiteral("setupCard_0"));
        if (!card) {
            return nullptr;
        }
        // Every menu action whose data equals the Edit operation is triggered. If none matches, no
        // wizard appears, and the wait below returns nullptr after 20 s.
        for (QAction *action : card->operationMenu()->actions()) {
            if (action->data().toInt() == int(SetupCard::Operation::Edit)) {
                action->trigger();
            }
        }
        // The wizard is found anywhere under the navigator once it has been created.
        if (!QTest::qWaitFor([this] { return app().navigator()->findChild<EditCreateSetupScreen *>(); }, 20000)) {
            return nullptr;
        }
        auto *wizard = app().navigator()->findChild<EditCreateSetupScreen *>();
        // The && short-circuits, so loading dialogs are waited for only after the wizard reports
        // it is not busy. A timeout in either wait gives nullptr.
        return QTest::qWaitFor([wizard] { return !wizard->isBusy(); }, 20000) && waitForLoadingDialogs() ? wizard
                                                                                                         : nullptr;
    }

    static void walkToSummary(EditCreateSetupScreen *wizard)
    {
        // Steps are numbered from 0, so the summary is step stepCount - 1. Each click on
        // stepNextButton is expected to move one step forward.
        while (wizard->currentStep() < EditCreateSetupScreen::stepCount - 1) {
            AppFixture::click(wizard, QStringLiteral("stepNextButton"));
        }
    }

    // The texts a screen shows of a logger's text, by the screen.
    QString shownOn(const QString &screen)
    {
        // The screen names must match the data row names in shownTextIsCut_data exactly. An
        // unknown name returns "<no such screen>", which fails the ellipsis check.
        if (screen == QLatin1String("dashboard station name")) {
            return labelOn(openDashboard(), "nameText");
        }
        if (screen == QLatin1String("dashboard station code")) {
            return labelOn(openDashboard(), "codeText");
        }
        if (screen == QLatin1String("dashboard channel name")) {
            return firstLineOf(openDashboard()).value(0);
        }
        if (screen == QLatin1String("setup list description")) {
            return labelOn(openSetupList(), "setupDescription");
        }
        if (screen == QLatin1String("wizard summary description")) {
            EditCreateSetupScreen *wizard = editActiveSetup();
            if (!wizard) {
                return {};
            }
            walkToSummary(wizard);
            // The summary cell is looked up inside generalInformationTable, so a summaryCell label
            // elsewhere in the wizard is not read.
            return labelOn(CheckedChild::find<QWidget>(wizard, "generalInformationTable"), "summaryCell");
        }
        if (screen == QLatin1String("alarm name")) {
            return firstLineOf(openAlarms()).value(0);
        }
        if (screen == QLatin1String("user name")) {
            return firstLineOf(openUsers()).value(0);
        }
        if (screen == QLatin1String("gallery file name")) {
            // No open helper exists for the gallery, so this branch logs in and waits for the
            // loading dialogs itself.
            m_fixture->logIn(1);
            auto *gallery = app().openScreen(new ImageGalleryScreen);
            if (!waitForLoadingDialogs()) {
                return {};
            }
            const auto *table = CheckedChild::find<ResponsiveModelTable>(gallery, "storedImagesTable");
            if (!table) {
                return {};
            }
            // The file name is read from the model at row 0 and FileNameColumn with the default
            // display role. This checks what the model hands to the view, not a drawn label.
            return table->view()->model()->index(0, StoredImagesModel::FileNameColumn).data().toString();
        }
        return QStringLiteral("<no such screen>");
    }

private Q_SLOTS:
    // Each test function and data row gets a new fixture; cleanup destroys it, and with it the
    // fake logger state the row changed.
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void shownTextIsCut_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("text");

        // One text of 1 000 000 characters is shared by the three dashboard rows; each row writes
        // it into a different field.
        const QString station = longText(QStringLiteral("Kızılırmak"));
        QTest::newRow("dashboard station name") << QStringLiteral("dashboard station name") << station;
        QTest::newRow("dashboard station code") << QStringLiteral("dashboard station code") << station;
        QTest::newRow("dashboard channel name") << QStringLiteral("dashboard channel name") << station;
        const QString description = longText(QStringLiteral("Baraj kurulumu"));
        QTest::newRow("setup list description") << QStringLiteral("setup list description") << description;
        QTest::newRow("wizard summary description") << QStringLiteral("wizard summary description") << description;
        QTest::newRow("alarm name") << QStringLiteral("alarm name") << longText(QStringLiteral("Seviye"));
        // The user row's text starts with "aa"; like every other row, it is far longer than any
        // cut.
        QTest::newRow("user name") << QStringLiteral("user name") << longText(QStringLiteral("aa"));
        QTest::newRow("gallery file name") << QStringLiteral("gallery file name") << longText(QStringLiteral("photo"));
    }

    // However long the logger's text, the screen shows its beginning, cut with an ellipsis.
    void shownTextIsCut()
    {
        QFETCH(QString, screen);
        QFETCH(QString, text);
        Json &station = logger().state().area<FakeStatusState>().stationSettings;
        // find returns null when no setup has the id. Only the channel and description branches
        // need it, and they check it before use.
        Json *active = setups().find(activeSetupId);
        // The order of these checks matters. "dashboard station name" must match before anything
        // else, and both description rows fall through to the "description" test.
        if (screen.contains(QLatin1String("station name"))) {
            station["name"] = text.toStdString();
        } else if (screen.contains(QLatin1String("station code"))) {
            station["code"] = text.toStdString();
        } else if (screen.contains(QLatin1String("channel"))) {
            QVERIFY(active);
            (*active)["channels"][0]["name"] = text.toStdString();
        } else if (screen.contains(QLatin1String("description"))) {
            QVERIFY(active);
            (*active)["setup"]["description"] = text.toStdString();
        } else if (screen == QLatin1String("alarm name")) {
            // Renames the first stored alarm. The alarm table's first line should then start with
            // this text.
            storedAlarms()[0]["alarm_name"] = text.toStdString();
        } else if (screen == QLatin1String("gallery file name")) {
            QList<FakeCameraState::StoredFile> &files = logger().state().area<FakeCameraState>().storedFiles;
            // Replaces every stored file with a single one, so row 0 of the gallery model is this
            // file.
            files = { { .id = 1, .createdAt = 1'700'000'000'000, .fileType = 1, .fileName = text } };
        } else {
            // Listed first: the login's own account is not.
            logger().addUser(text, QStringLiteral("secret-1"), 3);
            // std::rotate moves the last user, the one just added, to the front and shifts the
            // others back by one. For example, [login, new] becomes [new, login], so row 0 of the
            // users table shows the long name.
            std::rotate(logger().state().users.begin(), logger().state().users.end() - 1, logger().state().users.end());
        }

        const QString shown = shownOn(screen);
        // The shown text, ellipsis included, must fit maximumShownTextLength. On failure the
        // message gives the actual size.
        QVERIFY2(shown.size() <= Tools::maximumShownTextLength, qPrintable(QString::number(shown.size())));
        // The text must end with U+2026, the horizontal ellipsis. The failure message shows the
        // first 80 characters followed by the size.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown.left(80) + QString::number(shown.size())));
        // chopped(1) drops the ellipsis, and the rest must be an unchanged prefix of the logger's
        // text. A cut that altered or reordered characters would fail here.
        QVERIFY(text.startsWith(shown.chopped(1)));
    }

    // What the dashboard writes into the station's own record database is the whole identity.
    void dashboardStoresTheWholeStation()
    {
        const QString name = longText(QStringLiteral("Kızılırmak"));
        logger().state().area<FakeStatusState>().stationSettings["name"] = name.toStdString();
        QVERIFY(openDashboard());
        // The station's uuid names the per-station database file that is checked below.
        const QString uuid = holder().stationSettings()->uuid;
        const QString path
            = QDir(app().environment().documentsPath()).filePath(QStringLiteral("stelvane/databases/%1.db").arg(uuid));
        // Written beside the last request of the load, it may end after it.
        const auto storedName = [&path]() -> QString {
            // Each call opens the database anew. Any SQLite exception, such as a file or table not
            // yet created, yields an empty string, so the retrying compare below keeps polling.
            try {
                SQLite::Database database(path.toStdString());
                SQLite::Statement query(database, "SELECT name FROM station");
                // Only the first row of the station table is read. An empty table gives an empty
                // string, which does not match.
                return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QString();
            } catch (const SQLite::Exception &) {
                return {};
            }
        };
        // QTRY_COMPARE retries until it matches or Qt's default timeout runs out, because the
        // write can finish after the load's last request.
        QTRY_COMPARE(storedName(), name);
    }

    // A field shows what it holds of a long text, with the note under it; a form saved with the
    // field untouched, or after edits it refused or undid, sends the whole text, as it was read.
    void heldFieldSendsTheWholeText_data()
    {
        // `form` picks the screen and request checked below. `edit` picks what checkedEdit does to
        // the held field.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("edit");
        const QString untouched = QStringLiteral("untouched");
        const QString refused = QStringLiteral("a key at the end, then Backspace");
        const QString undone = QStringLiteral("replaced, then undone");
        QTest::newRow("station name, untouched") << QStringLiteral("station") << untouched;
        QTest::newRow("station name, a key at the end, then Backspace") << QStringLiteral("station") << refused;
        QTest::newRow("setup description, untouched") << QStringLiteral("setup") << untouched;
        QTest::newRow("setup description, a key at the end, then Backspace") << QStringLiteral("setup") << refused;
        QTest::newRow("setup description, replaced, then undone") << QStringLiteral("setup") << undone;
        QTest::newRow("alarm name, untouched") << QStringLiteral("alarm") << untouched;
        QTest::newRow("user name, untouched") << QStringLiteral("user") << untouched;
        QTest::newRow("user name, a key at the end, then Backspace") << QStringLiteral("user") << refused;
    }

    void heldFieldSendsTheWholeText()
    {
        QFETCH(QString, form);
        QFETCH(QString, edit);
        // The text is 100 000 characters long: long enough to be cut in every field, yet short
        // enough to send in a PUT body.
        const QString text = longText(QStringLiteral("Uzun"), 100'000);
        // The held field after the row's edit, which leaves the cut copy in it, with its note.
        const auto checkedEdit = [&edit, &text](QWidget *screen, QLineEdit *field) {
            QVERIFY(field);
            const QString cut = field->text();
            QVERIFY(cut.size() < text.size());
            QVERIFY(cut.endsWith(QChar(0x2026)));
            // The "a key" rows press End, type X, then Backspace. The field is expected to refuse
            // both and still hold the cut copy.
            if (edit.startsWith(QLatin1String("a key"))) {
                QTest::keyClick(field, Qt::Key_End);
                QTest::keyClick(field, Qt::Key_X);
                QTest::keyClick(field, Qt::Key_Backspace);
            } else if (edit.startsWith(QLatin1String("replaced"))) {
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, QStringLiteral("Yeni"));
                QCOMPARE(field->text(), QStringLiteral("Yeni"));
                // The loop stops after at most 10 undos, even if undo stays available.
                for (int step = 0; step < 10 && field->isUndoAvailable(); ++step) {
                    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
                }
            }
            // Whichever edit ran, the shown text must be the cut copy again before the form is
            // saved.
            QCOMPARE(field->text(), cut);
            // Settling lets the note's visibility follow the field before it is read.
            AppFixture::settle();
            QStringList notes;
            // Only visible notes count, so a hidden note left over from an earlier state cannot
            // satisfy the check.
            for (const QLabel *note : screen->findChildren<QLabel *>(QStringLiteral("heldTextNote"))) {
                if (note->isVisible()) {
                    notes.append(note->text());
                }
            }
            // The user form's e-mail, made of the name, is held too.
            QVERIFY2(notes.contains(HeldFieldText::noteText(text.size(), false)), qPrintable(notes.join(u'\n')));
        };
        // Returns false when any check in checkedEdit failed, so the caller's QVERIFY stops the
        // test there.
        const auto editField = [&checkedEdit](QWidget *screen, QLineEdit *field) {
            checkedEdit(screen, field);
            return !QTest::currentTestFailed();
        };
        // Holds the string each branch takes from the single PUT body, to compare with the whole
        // text at the end.
        std::string sent;
        if (form == QLatin1String("station")) {
            m_fixture->logIn(1);
            // The station settings screen gets its values from the notifier, filled here directly
            // and not through the fake logger's state.
            holder().setStationSettings({ .code = QStringLiteral("KB-01"),
                .qduRbn = QStringLiteral("1-2-3"),
                .name = text,
                .uuid = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c") });
            auto *screen = app().openScreen(new StationSettingsScreen);
            QVERIFY(editField(screen, CHECKED_CHILD(screen, QLineEdit, "stationNameField")));
            // A second field is changed, so the PUT must carry the new code KB-02 together with
            // the whole, untouched name.
            retype(CHECKED_CHILD(screen, QLineEdit, "stationCodeField"), QStringLiteral("KB-02"));
            AppFixture::click(screen, QStringLiteral("applyButton"));
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            QVERIFY(waitForLoadingDialogs());
            // Exactly one PUT is expected; first() below then reads that request.
            QCOMPARE(requests("PUT").size(), 1);
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["code"].get<std::string>(), std::string("KB-02"));
            sent = body["name"].get<std::string>();
        } else if (form == QLatin1String("setup")) {
            Json *active = setups().find(activeSetupId);
            QVERIFY(active);
            (*active)["setup"]["description"] = text.toStdString();
            EditCreateSetupScreen *wizard = editActiveSetup();
            QVERIFY(wizard);
            QVERIFY(editField(wizard, CHECKED_CHILD(wizard, QLineEdit, "setupDescriptionField")));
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
            CHECKED_CHILD(screen, KorvalisResposiveTable, "alarmTable")->toggleRow(0);
            AppFixture::settle();
            auto *editor = CHECKED_CHILD(screen, AlarmEditFrom, "tableExpanded_0");
            QVERIFY(editField(editor, CHECKED_CHILD(editor, QLineEdit, "alarmNameField")));
            // The trigger value is changed so the apply has a real edit; the body check confirms
            // 151.0 arrived next to the held name.
            retype(CHECKED_CHILD(editor, QLineEdit, "triggerValueField"), QStringLiteral("151"));
            AppFixture::click(editor, QStringLiteral("applyButton"));
            AppFixture::click(screen, QStringLiteral("approveButton"));
            app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            // This save ends with an infoPopup, which is waited for instead of the loading
            // dialogs.
            QVERIFY(QTest::qWaitFor([this] { return app().dialog(QStringLiteral("infoPopup")); }, 20000));
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["updated"][0]["trigger_value"].get<double>(), 151.0);
            sent = body["updated"][0]["alarm_name"].get<std::string>();
        } else {
            // The user is added and rotated to the front as in shownTextIsCut, so row 0 is the
            // long-named user.
            logger().addUser(text, QStringLiteral("secret-1"), 3);
            std::rotate(logger().state().users.begin(), logger().state().users.end() - 1, logger().state().users.end());
            DeviceUsersSettingsScreen *screen = openUsers();
            QVERIFY(screen);
            CHECKED_CHILD(screen, KorvalisResposiveTable, "usersTable")->toggleRow(0);
            AppFixture::settle();
            auto *editor = CHECKED_CHILD(screen, EditForm, "tableExpanded_0");
            // usernameField is a container widget; the QLineEdit inside it is the held field.
            QVERIFY(editField(editor, CHECKED_CHILD(CHECKED_CHILD(editor, QWidget, "usernameField"), QLineEdit)));
            retype(CHECKED_CHILD(CHECKED_CHILD(editor, QWidget, "emailField"), QLineEdit),
                QStringLiteral("new@example.org"));
            AppFixture::click(editor, QStringLiteral("applyUserButton"));
            QVERIFY(waitForLoadingDialogs());
            QCOMPARE(requests("PUT").size(), 1);
            const Json body = requests("PUT").first().json();
            QCOMPARE(body["email"].get<std::string>(), std::string("new@example.org"));
            sent = body["username"].get<std::string>();
        }
        // The sent name must be the whole 100 000-character text, not the cut copy shown in the
        // field.
        QCOMPARE(QString::fromStdString(sent), text);
    }

    // A field given more than it holds stands for the whole text while it shows the cut copy: an
    // edit of a part of it (a key at the end, Backspace, a paste or drop at the cursor, the primary
    // selection pasted by the middle button, an input method's text, the menu's Paste, assistive
    // technology's insert or deletion) is refused, and a note says so; an edit of all of it (typed,
    // pasted or deleted over it all selected, or the text set, replaced or deleted whole by assistive
    // technology) makes it an ordinary field, until an undo brings the cut copy back.
    void heldTextTakesOnlyWholeEdits_data()
    {
        // Each row gives the text set into the field, the edit applied to it, the text the field
        // must show afterwards, and the text HeldFieldText::of must return.
        QTest::addColumn<QString>("given");
        QTest::addColumn<FieldEdit>("edit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");

        // Cut before a letter and its combining mark (ö written as o and U+0308), the cut copy is a
        // character shorter than the field's length, so an insert is not refused by the length alone.
        const QString longer = longText(QStringLiteral("Uzun"), 18) + QStringLiteral("o\u0308")
            + longText(QStringLiteral("l Baraj"), 20);
        // `longer` is 18 + 2 + 20 = 40 characters, twice the field's maxLength of 20, so it is
        // held. Its cut copy is what the refused rows expect to see unchanged.
        const QString cut = Tools::shortened(longer, 20);
        // Sends a single key click to the field, with modifiers, through QTest.
        const auto press = [](QLineEdit &field, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(&field, key, modifiers);
        };
        const auto selectAll = [press](QLineEdit &field) { press(field, Qt::Key_A, Qt::ControlModifier); };
        // Paste puts "Yeni" on the clipboard and then presses Ctrl+V, so the pasted text is known.
        const auto paste = [press](QLineEdit &field) {
            QGuiApplication::clipboard()->setText(QStringLiteral("Yeni"));
            press(field, Qt::Key_V, Qt::ControlModifier);
        };
        // Undo is pressed at most 10 times, stopping once the field has nothing left to undo.
        const auto undoAll = [press](QLineEdit &field) {
            for (int step = 0; step < 10 && field.isUndoAvailable(); ++step) {
                press(field, Qt::Key_Z, Qt::ControlModifier);
            }
        };

        // An untouched field must show the cut copy and give back all 40 characters.
        QTest::newRow("untouched") << longer << FieldEdit([](QLineEdit &) {}) << cut << longer;
        QTest::newRow("a key at the end, then Backspace") << longer << FieldEdit([press](QLineEdit &field) {
            press(field, Qt::Key_End);
            press(field, Qt::Key_X);
            press(field, Qt::Key_Backspace);
        }) << cut << longer;
        // Home then Delete would remove the first character: a partial edit, so it is refused.
        QTest::newRow("Delete at the start") << longer << FieldEdit([press](QLineEdit &field) {
            press(field, Qt::Key_Home);
            press(field, Qt::Key_Delete);
        }) << cut << longer;
        // Only the first character is selected before K is typed: a partial replacement, so it is
        // refused.
        QTest::newRow("a part selected and typed over") << longer << FieldEdit([press](QLineEdit &field) {
            press(field, Qt::Key_Home);
            press(field, Qt::Key_Right, Qt::ShiftModifier);
            press(field, Qt::Key_K);
        }) << cut << longer;
        QTest::newRow("pasted at the cursor") << longer << FieldEdit(paste) << cut << longer;
        // The drop event goes straight to the field at (4, 4) as a copy of plain text "Yeni".
        QTest::newRow("dropped in") << longer << FieldEdit([](QLineEdit &field) {
            QMimeData dragged;
            dragged.setText(QStringLiteral("Yeni"));
            QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &dragged, Qt::LeftButton, {});
            QApplication::sendEvent(&field, &drop);
        }) << cut << longer;
        // The input method event has no preedit text and commits "ş". It is a partial insert, so
        // it is refused.
        QTest::newRow("an input method's text") << longer << FieldEdit([](QLineEdit &field) {
            QInputMethodEvent input(QString(), {});
            input.setCommitString(QStringLiteral("ş"));
            QApplication::sendEvent(&field, &input);
        }) << cut << longer;
        // A keyboard-reason context menu event opens the field's menu, which is then taken as the
        // active popup.
        QTest::newRow("the menu's Paste and Delete") << longer << FieldEdit([](QLineEdit &field) {
            QGuiApplication::clipboard()->setText(QStringLiteral("Yeni"));
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), field.mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(&field, &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // Only enabled actions named edit-paste or edit-delete are triggered. The row expects
            // the field unchanged, whichever of them ran.
            for (QAction *action : menu->actions()) {
                if (action->isEnabled()
                    && (action->objectName() == QLatin1String("edit-paste")
                        || action->objectName() == QLatin1String("edit-delete"))) {
                    action->trigger();
                }
            }
            menu->close();
        }) << cut << longer;
        QTest::newRow("the primary selection pasted with the middle button")
            << longer << FieldEdit([](QLineEdit &field) {
                   // Only a window system with a primary selection (X11) pastes it; offscreen has none,
                   // and the click only moves the cursor.
                   QClipboard *clipboard = QGuiApplication::clipboard();
                   // The selection is set only where the clipboard supports one.
                   if (clipboard->supportsSelection()) {
                       clipboard->setText(QStringLiteral("pasted"), QClipboard::Selection);
                       // Before clicking, the test waits up to 5 s until the selection reads back
                       // as "pasted".
                       QTRY_COMPARE_WITH_TIMEOUT(
                           clipboard->text(QClipboard::Selection), QStringLiteral("pasted"), 5000);
                   }
                   // The middle click lands 4 pixels in, at half the field's height.
                   QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(4, field.height() / 2));
               })
            << cut << longer;
        // What assistive technology's insert, paste, cut and delete ask of the field.
        const auto editable
            = [](QLineEdit &field) { return QAccessible::queryAccessibleInterface(&field)->editableTextInterface(); };
        // Inserting at position 0 keeps the rest of the text: a partial edit, refused.
        QTest::newRow("a part inserted by assistive technology") << longer << FieldEdit([editable](QLineEdit &field) {
            editable(field)->insertText(0, QStringLiteral("pasted"));
        }) << cut << longer;
        // Deleting characters 0 and 1 keeps the rest: a partial edit, refused.
        QTest::newRow("a part deleted by assistive technology")
            << longer << FieldEdit([editable](QLineEdit &field) { editable(field)->deleteText(0, 2); }) << cut
            << longer;
        // Deleting from position 1 to the end of the shown copy still leaves its first character,
        // so this is not a whole edit.
        QTest::newRow("the end deleted by assistive technology") << longer << FieldEdit([editable](QLineEdit &field) {
            editable(field)->deleteText(1, int(field.text().size()));
        }) << cut << longer;
        // Replacing characters 2 and 3 keeps the rest: a partial edit, refused.
        QTest::newRow("a part replaced by assistive technology") << longer << FieldEdit([editable](QLineEdit &field) {
            editable(field)->replaceText(2, 4, QStringLiteral("pasted"));
        }) << cut << longer;
        // Deleting from 0 to the shown copy's length covers all of it. That counts as a whole
        // edit, so the field and the held text both become empty.
        QTest::newRow("all deleted by assistive technology") << longer << FieldEdit([editable](QLineEdit &field) {
            editable(field)->deleteText(0, int(field.text().size()));
        }) << QString() << QString();
        // "Karasu" has 6 characters, within maxLength 20, so it is never held and a partial insert
        // goes through as in any field.
        QTest::newRow("a text that fits, a part inserted by assistive technology")
            << QStringLiteral("Karasu")
            << FieldEdit([editable](QLineEdit &field) { editable(field)->insertText(0, QStringLiteral("Yeni ")); })
            << QStringLiteral("Yeni Karasu") << QStringLiteral("Yeni Karasu");
        // Setting the accessible Value replaces the whole text, so the field becomes an ordinary
        // field holding "Karasu".
        QTest::newRow("the text set by assistive technology") << longer << FieldEdit([](QLineEdit &field) {
            QAccessible::queryAccessibleInterface(&field)->setText(QAccessible::Value, QStringLiteral("Karasu"));
        }) << QStringLiteral("Karasu") << QStringLiteral("Karasu");
        // Replacing from 0 to characterCount covers all of the shown copy, which counts as a whole
        // edit.
        QTest::newRow("all replaced by assistive technology") << longer << FieldEdit([](QLineEdit &field) {
            // What a screen reader's "set the text contents" asks of the field.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&field);
            accessible->editableTextInterface()->replaceText(
                0, accessible->textInterface()->characterCount(), QStringLiteral("Karasu"));
        }) << QStringLiteral("Karasu") << QStringLiteral("Karasu");
        // With everything selected, typing replaces the whole text.
        QTest::newRow("all selected and typed over") << longer << FieldEdit([selectAll](QLineEdit &field) {
            selectAll(field);
            QTest::keyClicks(&field, QStringLiteral("Karasu"));
        }) << QStringLiteral("Karasu") << QStringLiteral("Karasu");
        // With everything selected, Delete clears the whole text; both the field and the held text
        // end up empty.
        QTest::newRow("all selected and deleted") << longer << FieldEdit([selectAll, press](QLineEdit &field) {
            selectAll(field);
            press(field, Qt::Key_Delete);
        }) << QString() << QString();
        // With everything selected, pasting "Yeni" replaces the whole text.
        QTest::newRow("all selected and pasted over") << longer << FieldEdit([selectAll, paste](QLineEdit &field) {
            selectAll(field);
            paste(field);
        }) << QStringLiteral("Yeni") << QStringLiteral("Yeni");
        // The whole replacement is accepted first; undoing it must restore both the cut copy and
        // the 40-character held text.
        QTest::newRow("replaced, then undone") << longer << FieldEdit([selectAll, undoAll](QLineEdit &field) {
            selectAll(field);
            QTest::keyClicks(&field, QStringLiteral("Karasu"));
            undoAll(field);
        }) << cut << longer;
        // A text that fits is edited freely: End then Backspace turns "Karasu" into "Karas".
        QTest::newRow("a text that fits, edited") << QStringLiteral("Karasu") << FieldEdit([press](QLineEdit &field) {
            press(field, Qt::Key_End);
            press(field, Qt::Key_Backspace);
        }) << QStringLiteral("Karas") << QStringLiteral("Karas");
    }

    void heldTextTakesOnlyWholeEdits()
    {
        QFETCH(QString, given);
        QFETCH(FieldEdit, edit);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        auto *field = new QLineEdit;
        // With maxLength 20, the 40-character `longer` is held, while "Karasu" and an empty text
        // are not.
        field->setMaxLength(20);
        // The field's own description lets the last check see the note take its place while the
        // text is held, and come back once it is not.
        field->setAccessibleDescription(QStringLiteral("own description"));
        const std::unique_ptr<QWidget> place(HeldFieldText::withNote(field));
        HeldFieldText::set(field, given);
        // Shown, as a mouse button reaches only a shown field.
        place->show();
        QVERIFY(QTest::qWaitForWindowExposed(place.get()));
        // The edit runs on the shown field after it is exposed.
        edit(*field);

        QCOMPARE(field->text(), shown);
        QCOMPARE(HeldFieldText::of(field), sent);
        // While the whole text is held, the note says so, seen and heard alike.
        const bool held = sent.size() > field->maxLength();
        auto *note = CHECKED_CHILD(place.get(), QLabel, "heldTextNote");
        QCOMPARE(note->isVisibleTo(place.get()), held);
        // The note names the given text's length, here 40, not the length of the cut copy.
        const QString told = held ? HeldFieldText::noteText(given.size(), false) : QString();
        // The note's text is compared only while it is visible; a hidden note must match an empty
        // string.
        QCOMPARE(note->isVisibleTo(place.get()) ? note->text() : QString(), told);
        // While held, the accessible description carries the note, so it is heard as well as seen.
        QCOMPARE(field->accessibleDescription(), held ? told : QStringLiteral("own description"));
    }

    // The note names the length and, unless the field is read-only, how to replace the text.
    void heldTextNote_data()
    {
        // Each row gives the locale, whether the field is read-only, and the exact note expected.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("note");

        QTest::newRow("English") << QStringLiteral("en") << false
                                 << QStringLiteral(
                                        "This text is 40 characters long, more than the field can show; it is "
                                        "kept whole. To replace it, select all of it (Ctrl+A) and type or "
                                        "paste the new text; to clear it, select all and press Delete.");
        QTest::newRow("Turkish") << QStringLiteral("tr") << false
                                 << QStringLiteral("Bu metin 40 karakter uzunluğunda, alanın gösterebileceğinden uzun; "
                                                   "bütün olarak korunuyor. Değiştirmek için tümünü seçin (Ctrl+A) ve "
                                                   "yeni metni yazın ya da yapıştırın; silmek için tümünü seçip Delete "
                                                   "tuşuna basın.");
        QTest::newRow("read-only") << QStringLiteral("en") << true
                                   << QStringLiteral(
                                          "This text is 40 characters long, more than the field can show; it "
                                          "is kept whole.");
    }

    void heldTextNote()
    {
        QFETCH(QString, language);
        QFETCH(bool, readOnly);
        QFETCH(QString, note);
        // The locale is set on the app context before the field and its note are made, so the note
        // is built in that language.
        app().context().setLocale(language);
        auto *field = new QLineEdit;
        field->setMaxLength(20);
        field->setReadOnly(readOnly);
        const std::unique_ptr<QWidget> place(HeldFieldText::withNote(field));
        // 40 characters in a field of maxLength 20 make the text held; that is where "40
        // characters" in every expected note comes from.
        HeldFieldText::set(field, longText(QStringLiteral("Uzun"), 40));
        QCOMPARE(labelText(*place, "heldTextNote"), note);
        // The label's accessible name must repeat the note word for word.
        QCOMPARE(CHECKED_CHILD(place.get(), QLabel, "heldTextNote")->accessibleName(), note);
    }

    // Retyping the whole field turns it into an ordinary field, so the PUT must carry only
    // "Karasu" and none of the 100 000 held characters.
    void editedFieldSendsWhatItShows()
    {
        m_fixture->logIn(1);
        holder().setStationSettings({ .code = QStringLiteral("KB-01"),
            .qduRbn = QStringLiteral("1-2-3"),
            .name = longText(QStringLiteral("Uzun"), 100'000),
            .uuid = QStringLiteral("7d4f6a2b-93c1-4e8a-b5d0-1c2e3f4a5b6c") });
        auto *screen = app().openScreen(new StationSettingsScreen);
        retype(CHECKED_CHILD(screen, QLineEdit, "stationNameField"), QStringLiteral("Karasu"));
        AppFixture::click(screen, QStringLiteral("applyButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(waitForLoadingDialogs());
        QCOMPARE(requests("PUT").size(), 1);
        QCOMPARE(requests("PUT").first().json()["name"].get<std::string>(), std::string("Karasu"));
    }

    // More setups than the list shows: the newest ones (the logger lists them oldest first), the
    // active one first wherever it is listed, and the note that says which and how many there are.
    void setupListIsBounded_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("note");

        // The expected notes spell out 100 and 101, so they match only while maximumCards is 100.
        const int bound = Setup_List_Screen::maximumCards;
        // The descriptions on the cards, in order: the active one first, then those from `first` to
        // `last`, leaving out the active one and the one it was swapped with.
        const auto described = [](int first, int last, int active = -1) {
            QStringList texts;
            for (int index = first; index <= last; ++index) {
                texts.append(QStringLiteral("Kurulum %1").arg(index));
            }
            if (active >= 0) {
                const qsizetype at = texts.indexOf(QStringLiteral("Kurulum %1").arg(active));
                if (at >= 0) {
                    texts.swapItemsAt(0, at);
                } else {
                    texts.first() = QStringLiteral("Kurulum %1").arg(active);
                }
            }
            return texts;
        };
        // With exactly `bound` setups, every card is shown in logger order and no note may exist.
        QTest::newRow("as many as are shown") << bound << -1 << described(0, bound - 1) << QString();
        // One more than fit: setup 0, the oldest, is left out.
        QTest::newRow("one more") << bound + 1 << -1 << described(1, bound)
                                  << QStringLiteral("Only the newest 100 of 101 entries are shown.");
        QTest::newRow("one more, the newest active") << bound + 1 << bound << described(1, bound, bound)
                                                     << QStringLiteral("Only the newest 100 of 101 entries are shown.");
        // The oldest setup is active, so it is shown first and takes the place of Kurulum 1, and
        // the note changes its wording.
        QTest::newRow("one more, the oldest active")
            << bound + 1 << 0 << described(1, bound, 0)
            << QStringLiteral("Only 100 of 101 entries are shown: the active one and the newest.");
    }

    void setupListIsBounded()
    {
        QFETCH(int, count);
        QFETCH(int, active);
        QFETCH(QStringList, cards);
        QFETCH(QString, note);
        // The first setup the fake logger holds serves as a template; every generated setup copies
        // it and changes only its id, description and active flag.
        const Json first = setups().setups.first();
        setups().setups.clear();
        for (int index = 0; index < count; ++index) {
            Json setup = first;
            setup["setup"]["setup_id"] = QStringLiteral("setup-%1").arg(index).toStdString();
            setup["setup"]["description"] = QStringLiteral("Kurulum %1").arg(index).toStdString();
            // Only the setup whose index equals `active` is active; -1 leaves none active.
            setup["setup"]["is_active"] = index == active;
            setups().setups.append(setup);
        }
        Setup_List_Screen *screen = openSetupList();
        QVERIFY(screen);
        // The screen keeps all `count` setups, even though it shows at most maximumCards cards.
        QCOMPARE(screen->setupList().size(), count);
        QStringList shown;
        // Cards are numbered from 0 without gaps; the loop stops at the first number that has no
        // card.
        for (int index = 0; auto *card = child<SetupCard>(screen, QStringLiteral("setupCard_%1").arg(index)); ++index) {
            shown.append(card->setup().description);
        }
        QCOMPARE(shown, cards);
        // An empty expected note becomes the placeholder "<missing listLimitNote>", so such a row
        // passes only when labelText yields that string, not an empty label.
        QCOMPARE(
            labelText(*screen, "listLimitNote"), note.isEmpty() ? QStringLiteral("<missing listLimitNote>") : note);
    }

    // More alarms than the table shows: the note under the first ones, and saving sends them all.
    void alarmListIsBoundedAndSentWhole()
    {
        // The expected note says 1000 of 1001, so this test assumes defaultMaximumRows is 1000.
        const int count = KorvalisResposiveTable::defaultMaximumRows + 1;
        // The first stored alarm is the template for every generated alarm; at(0) throws if there
        // is none.
        const Json first = storedAlarms().at(0);
        storedAlarms() = Json::array();
        for (int index = 0; index < count; ++index) {
            Json alarm = first;
            // Ids run from 1 to count, so no two alarms share one.
            alarm["id"] = index + 1;
            alarm["alarm_name"] = QStringLiteral("Alarm %1").arg(index).toStdString();
            storedAlarms().push_back(alarm);
        }
        AlarmSettingScreen *screen = openAlarms();
        QVERIFY(screen);
        // Rows are numbered from 0: row count - 2 (999) is the last one drawn, and row count - 1
        // must not exist.
        QVERIFY(child(screen, QStringLiteral("tableRow_%1").arg(count - 2)));
        QVERIFY(!child(screen, QStringLiteral("tableRow_%1").arg(count - 1)));
        QCOMPARE(
            labelText(*screen, "tableRowLimitNote"), QStringLiteral("Only the first 1000 of 1001 entries are shown."));

        // Approving with nothing edited must still send every alarm, including the one the table
        // does not draw.
        AppFixture::click(screen, QStringLiteral("approveButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(QTest::qWaitFor([this] { return app().dialog(QStringLiteral("infoPopup")); }, 20000));
        const Json updated = requests("PUT").first().json()["updated"];
        QCOMPARE(int(updated.size()), count);
        // "Alarm 1000" is the last alarm generated and the only one without a row, so finding it
        // shows the hidden alarm was sent.
        QCOMPARE(updated.back()["alarm_name"].get<std::string>(), std::string("Alarm 1000"));
    }

    // A saved station whose logger sent a name of a megabyte: its card shows the name's beginning.
    void stationListCardCutsTheName()
    {
        // The dashboard fixture made by init() is dropped first, so only the station-list fixture
        // is live during this test; cleanup() then resets an already empty pointer.
        m_fixture.reset();
        StationListFixture list;
        const QString name = longText(QStringLiteral("Kızılırmak"));
        // The saved station carries the megabyte-long name that the card must cut.
        StationListFixture::save(StationListFixture::station(
            QStringLiteral("9a1b2c3d-0000-4000-8000-000000000001"), QStringLiteral("D12A031"), name));
        MultiConnectionScreen *screen = list.openScreen();
        QVERIFY(screen);
        // Without a name, CHECKED_CHILD takes the screen's StationCard, the only station saved
        // here.
        auto *card = CHECKED_CHILD(screen, StationCard);
        const QString shown = labelText(*card, "stationName");
        QVERIFY(shown.size() <= Tools::maximumShownTextLength);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(name.startsWith(shown.chopped(1)));
        // The card's accessible name is the cut text as well, not the megabyte-long original.
        QCOMPARE(card->accessibleName(), shown);
        // The saved record keeps the whole name; only the card's display is cut.
        QCOMPARE(StationListFixture::savedStations().first().stationName, name);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc file
// included after it supplies the meta-object code that the Q_OBJECT class in this source file
// needs.
QTEST_MAIN(TestLoggerTexts)
#include "tst_logger_texts.moc"
