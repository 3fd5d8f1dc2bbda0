// The logger's accounts: the device users screen with its account form, and the user's own
// profile, against the fake logger; and the password rules both forms share.

#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"
#include "support/table_parts.h"

#include "components/device_users/edit_form.h"
#include "components/device_users/new_password_fields.h"
#include "components/korvalis_resposive_table.h"
#include "components/luvo_text_field_default.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "helpers/password_rules.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_system_users_state.h"
#include "screens/device_info_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/profile_settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

using Json = nlohmann::ordered_json;

namespace {

// The path the account list is read from; a change or deletion goes to this path plus "/" and the
// account's id, so a fault set on this exact path hits only the list read.
const QString usersPath = QStringLiteral("/api/v1/system-users");

// The line edit of the labelled field of that name; a missing field fails the test and gives nullptr.
QLineEdit *field(QWidget *parent, const char *objectName)
{
    auto *labelled = CheckedChild::find<LuvoTextFieldDefault>(parent, objectName);
    // The ternary hands a missing field on as nullptr instead of calling controller() on it, so
    // the caller's own check is what reports it.
    return labelled ? labelled->controller() : nullptr;
}

// Types the text into the field as a user would, after clearing it.
void retype(QLineEdit *line, const QString &text)
{
    CHECKED_FOUND(line);
    // Clearing with selectAll and one Backspace key goes through key events, as a user's edit
    // would, rather than through clear(). On an empty field the Backspace changes nothing, and an
    // empty text types nothing, so retype(line, QString()) just empties the field.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Picks the dropdown's entry that carries the value, as a click on it would.
void choose(QComboBox *dropdown, const QVariant &value)
{
    CHECKED_FOUND(dropdown);
    // findData gives -1 when no entry carries the value. QVERIFY then fails the test and returns
    // from choose before the index is touched, so the dropdown keeps its old choice.
    const int index = dropdown->findData(value);
    QVERIFY(index >= 0);
    dropdown->setCurrentIndex(index);
    // setCurrentIndex alone does not make Qt emit activated, which it sends only for user
    // interaction. Emitting it by hand runs whatever handles a real pick; for example,
    // choose(dropdown, 3) selects the entry whose data is 3 and signals that index.
    Q_EMIT dropdown->activated(index);
}

// Builds the expected text lists from UTF-8 literals, so comparisons can be written as brace lists
// with non-ASCII text.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items) {
        list.append(QString::fromUtf8(item));
    }
    return list;
}

// The text of every entry in order, disabled ones included; formShowsTheAccountsOwnType reads
// enabled state separately.
QStringList itemTexts(const QComboBox *dropdown)
{
    QStringList texts;
    for (int i = 0; i < dropdown->count(); ++i) {
        texts.append(dropdown->itemText(i));
    }
    return texts;
}

} // namespace

// Each private slot is one Qt Test case. init and cleanup wrap every case and every data row, so
// none shares a logger, a login or open dialogs with another.
class TestDeviceUsers : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup. The helpers below reach the fake logger and the
    // application only through it, so they are valid only between those two calls.
    std::unique_ptr<DashboardFixture> m_fixture;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }

    // The requests of that method the logger received.
    QList<FakeRequest> requests(const QByteArray &method) const
    {
        // Keeps the logger's order of arrival and matches the method exactly, so "GET" and "PUT"
        // counts are separate.
        QList<FakeRequest> matching;
        const QList<FakeRequest> all = m_fixture->logger().requests();
        for (const FakeRequest &request : all) {
            if (request.method == method) {
                matching.append(request);
            }
        }
        return matching;
    }

    // Opens the screen once logged in as the user of that type (none: as the holder stands) and
    // waits until its list has been read.
    template <typename Screen> Screen *open(std::optional<int> userType)
    {
        // The login is made before the screen exists, so the screen's first read already carries
        // it.
        m_fixture->logIn(userType);
        auto *screen = app().openScreen(new Screen);
        // qWaitFor polls for up to 10000 ms while processing events. A timeout returns nullptr,
        // which each caller's QVERIFY(screen) turns into a failure.
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000)) {
            return nullptr;
        }
        // The screen settles once more after loading ends, before it is handed back to the test.
        AppFixture::settle();
        return screen;
    }

    // Type 1 is what the data rows of userTypeChoices call the system admin, whose login name is
    // "system".
    DeviceUsersSettingsScreen *openUsers(std::optional<int> userType = 1)
    {
        return open<DeviceUsersSettingsScreen>(userType);
    }

    ProfileSettings *openProfile(std::optional<int> userType = 1) { return open<ProfileSettings>(userType); }

    // The texts of the column down the table's lines, or its cards (a title, then the value, on each
    // line of a card).
    static QStringList column(QWidget *screen, const char *rowKey)
    {
        // The key's place in the table's column order picks the text. For "email" the index is 1:
        // a line's drawn texts give value(1), while a card alternates title and value, so the
        // value sits at 2*1+1 = 3. An unknown key gives -1, and value(-1) is an empty string in
        // both layouts.
        const int index = QStringList { QStringLiteral("username"), QStringLiteral("email"),
            QStringLiteral("user_type"), QStringLiteral("can_login") }
                              .indexOf(QLatin1String(rowKey));
        QStringList texts;
        // The loop has no bound and stops at the first row number with neither a line nor a card,
        // so rows must be numbered from 0 without gaps. Where both exist, the line is read.
        for (int row = 0;; ++row) {
            if (auto *line = screen->findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(row))) {
                texts.append(drawnTexts(line).value(index));
            } else if (auto *card = screen->findChild<QWidget *>(QStringLiteral("tableCardBody_%1").arg(row))) {
                texts.append(drawnTexts(card).value(2 * index + 1));
            } else {
                return texts;
            }
        }
    }

    // Opens the row's form with a tap at the start of its line. A missing line or form fails the
    // test and gives nullptr.
    static EditForm *expand(QWidget *screen, int row)
    {
        auto *line = CheckedChild::find<QWidget>(screen, QStringLiteral("tableRow_%1").arg(row));
        if (!line) {
            return nullptr;
        }
        // The tap lands 12 pixels in from the left edge and halfway down the line's height.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(12, line->height() / 2));
        AppFixture::settle();
        // The open form is found under the row's own index, so a form left open on another row
        // gives nullptr here.
        return CheckedChild::find<EditForm>(screen, QStringLiteral("tableExpanded_%1").arg(row));
    }

    static void press(QWidget *parent, const QString &button)
    {
        // QVERIFY on isEnabled fails at once when a button is disabled, instead of letting a click
        // on it pass without effect.
        auto *pressed = CHECKED_CHILD(parent, QAbstractButton, button);
        QVERIFY(pressed->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);
        AppFixture::settle();
    }

    void pressInDialog(const QString &dialog, const QString &button)
    {
        // The dialog's name is the failure message, so a missing dialog is named in the output.
        PopupDialog *popup = app().dialog(dialog);
        QVERIFY2(popup, qPrintable(dialog));
        press(popup, button);
    }

    // Waits until no loading dialog is open.
    bool loaded()
    {
        // This returns true at once when no loading dialog ever opened. A refusal found before any
        // request, as in applyChecks, therefore passes here, and only the dialog checks that
        // follow tell the cases apart.
        const bool done = QTest::qWaitFor([this] { return !app().dialog(QStringLiteral("loadingDialog")); }, 10000);
        AppFixture::settle();
        return done;
    }

    // Fills a form, presses Apply and waits for the answer.
    void fillAndApply(EditForm *form, const QString &username, const QString &email, int userType,
        const QString &password, const QString &confirmation)
    {
        // The fields are filled in the order the form shows them. The status dropdown is not
        // touched, so a test that sets it before calling here keeps its choice.
        CHECKED_FOUND(form);
        retype(field(form, "usernameField"), username);
        retype(field(form, "emailField"), email);
        choose(CHECKED_CHILD(form, QComboBox, "userTypeDropdown"), userType);
        retype(field(form, "newPasswordField"), password);
        retype(field(form, "confirmPasswordField"), confirmation);
        press(form, QStringLiteral("applyUserButton"));
        QVERIFY(loaded());
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // formLine is what PasswordRules::userFormLine must return, profileLine what
    // PasswordRules::profileLine must return, and accepted what PasswordRules::accepts must
    // return. An empty expected line means no message.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("formLine");
        QTest::addColumn<QString>("profileLine");
        QTest::addColumn<bool>("accepted");

        const QString tooShort = QStringLiteral("Password must be at least 8 characters long");
        const QString mismatch = QStringLiteral("Passwords do not match");
        // accepts is false here. Even so, the "change, both passwords empty" row of applyChecks
        // and the "nothing changed" row of profileChange expect the change to be sent.
        QTest::newRow("both empty") << QString() << QString() << tooShort << QString() << false;
        // One input gives different lines on the two forms: the user form asks for length, the
        // profile reports a mismatch.
        QTest::newRow("only a confirmation") << QString() << "secret12" << tooShort << mismatch << false;
        QTest::newRow("seven twice") << "secret1"
                                     << "secret1" << tooShort << tooShort << false;
        QTest::newRow("eight twice") << "secret12"
                                     << "secret12" << QString() << QString() << true;
        // Two eight-character passwords that differ by their last character give the mismatch line
        // on both forms, not the length line.
        QTest::newRow("eight, other confirmation") << "secret12"
                                                   << "secret13" << mismatch << mismatch << false;
        QTest::newRow("eight, confirmation missing") << "secret12" << QString() << mismatch << mismatch << false;
        // Characters are counted, not UTF-8 bytes or UTF-16 units.
        QTest::newRow("eight Turkish letters") << "ğüşıöçĞÜ"
                                               << "ğüşıöçĞÜ" << QString() << QString() << true;
        QTest::newRow("seven Turkish letters") << "ğüşıöçĞ"
                                               << "ğüşıöçĞ" << tooShort << tooShort << false;
        // Each emoji here is one character but a surrogate pair in UTF-16. Four make 8 units,
        // which would pass a QString::size() check, yet the row expects the length line.
        QTest::newRow("four emoji") << "😀😀😀😀"
                                    << "😀😀😀😀" << tooShort << tooShort << false;
        // Eight spaces pass, so the rules neither trim the password nor refuse blank characters.
        QTest::newRow("spaces count") << "        "
                                      << "        " << QString() << QString() << true;
    }

    void passwordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, formLine);
        QFETCH(QString, profileLine);
        QFETCH(bool, accepted);

        QCOMPARE(PasswordRules::userFormLine(password, confirmation), formLine);
        QCOMPARE(PasswordRules::profileLine(password, confirmation), profileLine);
        QCOMPARE(PasswordRules::accepts(password, confirmation), accepted);
    }

    void userTypeChoices_data()
    {
        QTest::addColumn<int>("loggedInType");
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QList<int>>("changeable");

        // choices lists the types from the highest number down. changeable always holds -1 and the
        // logged-in type, plus every higher number: an admin (2) may change accounts of types -1,
        // 2 and 3 but not 1.
        QTest::newRow("system admin") << 1 << QList<int> { 3, 2, 1 } << QList<int> { -1, 1, 2, 3 };
        QTest::newRow("admin") << 2 << QList<int> { 3, 2 } << QList<int> { -1, 2, 3 };
        QTest::newRow("standard user") << 3 << QList<int> { 3 } << QList<int> { -1, 3 };
        // Types outside 1 to 3 get no choices and may change nothing, not even type -1.
        QTest::newRow("unknown type 0") << 0 << QList<int> {} << QList<int> {};
        QTest::newRow("unknown type 4") << 4 << QList<int> {} << QList<int> {};
    }

    // What a user of each type may give, and whose accounts they may change or delete.
    void userTypeChoices()
    {
        QFETCH(int, loggedInType);
        QFETCH(QList<int>, choices);
        QFETCH(QList<int>, changeable);

        QCOMPARE(EditForm::userTypeChoices(loggedInType), choices);
        QList<int> mayChange;
        // The fixed order -1, 1, 2, 3 makes the collected list comparable entry by entry with the
        // data row.
        for (const int account : { -1, 1, 2, 3 }) {
            if (EditForm::mayChange(account, loggedInType)) {
                mayChange.append(account);
            }
        }
        QCOMPARE(mayChange, changeable);
    }

    // The list leaves out the login's exact name only, keeps the logger's order and shows each
    // column's text.
    void listShowsEveryOtherAccount()
    {
        // "System" differs from the login name "system" only by case. It is listed, which shows
        // that only an exact match is left out.
        logger().addUser(QStringLiteral("System"), QStringLiteral("secret"), 3);
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);

        // Opening the screen reads the list once and no more.
        QCOMPARE(requests("GET").size(), 1);
        QCOMPARE(column(screen, "username"), texts({ "admin", "user", "System" }));
        QCOMPARE(column(screen, "email"), texts({ "admin@example.org", "user@example.org", "System@example.org" }));
        QCOMPARE(column(screen, "user_type"), texts({ "Admin", "Standard User", "Standard User" }));
        QCOMPARE(column(screen, "can_login"), texts({ "Aktif", "Aktif", "Aktif" }));
        QCOMPARE(screen->users().size(), 3);
        // The ids the list gives are kept on the accounts, which is what later changes and
        // deletions are addressed by.
        QVERIFY(screen->users().at(0).id.has_value());
    }

    // However many accounts a logger lists, the table shows a bounded number of rows and says so.
    void longListIsBounded_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("note");

        // The note text in the "one more" row is written out for a bound of 1000.
        const int bound = KorvalisResposiveTable::defaultMaximumRows;
        QTest::newRow("as many as are shown") << bound << QString();
        // Worked numbers: others = bound + 1 adds accounts user2 to user1000. With admin and user
        // that lists 1001 accounts, of which the first 1000 get rows.
        QTest::newRow("one more") << bound + 1 << QStringLiteral("Only the first 1000 of 1001 entries are shown.");
    }

    void longListIsBounded()
    {
        QFETCH(int, others);
        QFETCH(QString, note);

        // "admin" and "user" are there already; "system" is the login and not listed.
        for (int index = 2; index < others; ++index) {
            logger().addUser(QStringLiteral("user%1").arg(index), QStringLiteral("secret"), 3);
        }
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        QCOMPARE(screen->users().size(), others);
        const int bound = KorvalisResposiveTable::defaultMaximumRows;
        // The rows past the first ones are made a few a frame.
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(bound - 1)));
        // Row numbers start at 0, so a row numbered bound would be one row past the limit.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("tableRow_%1").arg(bound)));
        // With no note expected, the compared text is the marker labelText gives for a label that
        // is not there.
        QCOMPARE(labelText(*screen, "tableRowLimitNote"), note.isEmpty() ? QStringLiteral("<missing tableRowLimitNote>") : note);
    }

    void onlyTheLoginGivesAnEmptyTable()
    {
        // A second fake logger holds only the login's own account. Its list then has nothing left
        // once that name is left out, which the fixture's logger with admin and user can't give.
        FakeLogger alone;
        QVERIFY(alone.start());
        alone.addUser(QStringLiteral("solo"), QStringLiteral("secret"), 1);
        // The login is set on the notifier directly, with this logger's address and token, instead
        // of going through the fixture's logIn.
        app().context().deviceManagerNotifier().makeAuthentication(
            alone.address(), alone.tokenFor(QStringLiteral("solo")), QStringLiteral("solo"), 1);
        auto *screen = app().openScreen(new DeviceUsersSettingsScreen);
        QVERIFY(QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000));
        AppFixture::settle();

        QVERIFY(screen->users().isEmpty());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("tableRow_0")));
        // With nothing listed, the heading and the add button are still there, so a first account
        // can be added.
        QCOMPARE(labelText(*screen, "userListHeading"), QStringLiteral("User List"));
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "addUserButton")->isVisible());
    }

    void listFailure_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("failure");

        // A status 500 whose JSON body carries "msg": that text becomes the dialog's message.
        QTest::newRow("refused") << FakeFault::status(500, { { "msg", "Okunamadı" } }) << QStringLiteral("Okunamadı");
        // A 200 reply whose JSON body breaks off. It gives the same message as a dropped
        // connection, not a parse error.
        QTest::newRow("not JSON") << FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"users\": ["))
                                  << QStringLiteral("Bağlantı hatası!");
        QTest::newRow("dropped") << FakeFault::reset() << QStringLiteral("Bağlantı hatası!");
    }

    // Whatever the failure, the error dialog has the plain title and the failure's text, and the
    // table stays empty.
    void listFailure()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, failure);
        // The fault is set before the screen opens, so the screen's first read is the one that
        // fails.
        logger().setFault(usersPath, fault);
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);

        // The list failure's title here is "Hata", while refused applies and deletions expect
        // "Error".
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), failure);
        QVERIFY(screen->users().isEmpty());
    }

    // Rows added on the screen show their placeholders and go again without a question or request.
    void addedRowsAreOnlyOnTheScreen()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        // Two presses add two rows after admin and user, giving four accounts. mid(2) below skips
        // the two listed ones.
        press(screen, QStringLiteral("addUserButton"));
        press(screen, QStringLiteral("addUserButton"));

        QCOMPARE(screen->users().size(), 4);
        QCOMPARE(column(screen, "username").mid(2), texts({ "Username", "Username" }));
        QCOMPARE(column(screen, "email").mid(2), texts({ "E-mail", "E-mail" }));
        QCOMPARE(column(screen, "user_type").mid(2), texts({ "Please Make a Choice!", "Please Make a Choice!" }));
        QCOMPARE(column(screen, "can_login").mid(2), texts({ "Aktif", "Aktif" }));

        // The second added row goes without the "Are you sure" question and without a DELETE,
        // unlike the listed row removed in createThenDelete.
        press(screen, QStringLiteral("deleteUserButton_3"));
        QCOMPARE(screen->users().size(), 3);
        QVERIFY(!app().dialog(QStringLiteral("questionPopup")));
        QVERIFY(requests("DELETE").isEmpty());
    }

    // Every rebuild closes the open row: adding a row, accepting a form, deleting.
    void rebuildsCollapseEveryRow()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        // A listed row is opened first, so the add that follows has an open form to close.
        CHECKED_FOUND(expand(screen, 0));
        press(screen, QStringLiteral("addUserButton"));
        QVERIFY(!screen->findChild<EditForm *>());

        // Row 2 is the row just added; deleting it rebuilds the table as well.
        CHECKED_FOUND(expand(screen, 2));
        press(screen, QStringLiteral("deleteUserButton_2"));
        QVERIFY(!screen->findChild<EditForm *>());

        EditForm *form = CHECKED_FOUND(expand(screen, 0));
        // Apply on the untouched form sends admin's own values back, and the success closes the
        // form.
        press(form, QStringLiteral("applyUserButton"));
        QVERIFY(loaded());
        QVERIFY(!screen->findChild<EditForm *>());
    }

    // A new account goes to the logger as typed; the list is read again so that the account has
    // its id, and it can then be deleted on the logger at once.
    void createThenDelete()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        press(screen, QStringLiteral("addUserButton"));
        // The added row is index 2, after admin and user.
        EditForm *form = CHECKED_FOUND(expand(screen, 2));
        // The status is set before fillAndApply, which leaves the status dropdown alone, so
        // can_login=false is what goes out.
        choose(CHECKED_CHILD(form, QComboBox, "statusDropdown"), false);
        // "o" is sent as the e-mail, so Apply does not check the address's form.
        fillAndApply(form, QStringLiteral("operator"), QStringLiteral("o"), 3, QStringLiteral("operator-1"),
            QStringLiteral("operator-1"));

        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("New registration added"));
        const QList<FakeRequest> posts = requests("POST");
        QCOMPARE(posts.size(), 1);
        const Json body = posts.at(0).json();
        // Comparing the dump checks that the name is a JSON string, quotes included.
        QCOMPARE(QByteArray::fromStdString(body["username"].dump()), QByteArray(R"("operator")"));
        // A new account carries a null id; the logger gives it one.
        QVERIFY(body["id"].is_null());
        QVERIFY(body["user_type"] == 3);
        QVERIFY(body["can_login"] == false);
        QVERIFY(body["email"] == "o");
        QVERIFY(body["password"] == "operator-1");
        // created_at goes out as an integer although no field for it was typed.
        QVERIFY(body["created_at"].is_number_integer());

        // Two reads: the one on opening and the one after the creation.
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(column(screen, "username"), texts({ "admin", "user", "operator" }));
        QVERIFY(screen->users().at(2).id.has_value());
        QVERIFY(logger().state().user(QStringLiteral("operator")));

        // The "New registration added" popup is closed, so the dialogs looked up next are the ones
        // the deletion opens.
        app().navigator()->closeAllDialogs();
        press(screen, QStringLiteral("deleteUserButton_2"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Are you sure"));
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(loaded());
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Deletion complete"));
        QCOMPARE(requests("DELETE").size(), 1);
        QVERIFY(!logger().state().user(QStringLiteral("operator")));
        QCOMPARE(column(screen, "username"), texts({ "admin", "user" }));
    }

    // Rows added but not applied survive the reading that follows another row's creation.
    void unsavedRowsSurviveARead()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        press(screen, QStringLiteral("addUserButton"));
        press(screen, QStringLiteral("addUserButton"));
        // Only the first added row, index 2, is applied; the one at index 3 is left as added.
        fillAndApply(expand(screen, 2), QStringLiteral("first"), QStringLiteral("f@example.org"), 3,
            QStringLiteral("first-pass"), QStringLiteral("first-pass"));

        // The unsaved row keeps its placeholder name and its place after the re-read list.
        QCOMPARE(column(screen, "username"), texts({ "admin", "user", "first", "Username" }));
        QVERIFY(screen->users().at(2).id.has_value());
        QVERIFY(!screen->users().at(3).id.has_value());
    }

    void applyChecks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("userType");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        // Null: the request goes out.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("sentPassword");

        // Row 0 is admin from the list; row 2 is the row applyChecks adds before filling.
        const int existing = 0;
        const int added = 2;
        const QString rules = QStringLiteral("The password you entered does not match the rules");
        const QString mandatory = QStringLiteral("It is mandatory to enter a password when a new user is defined");
        // The rows follow Apply's checks in order. Each refused row fills every earlier field
        // correctly, so the named check is the first to fail.
        QTest::newRow("no user name") << existing << QString() << "a@b" << 2 << QString() << QString()
                                      << "User name cannot be empty" << QByteArray() << QString();
        QTest::newRow("no e-mail") << existing << "admin" << QString() << 2 << QString() << QString()
                                   << "E-mail cannot be empty" << QByteArray() << QString();
        // -1 picks the "Please Make a Choice!" entry, so choosing it again on a listed account is
        // refused like a new row without a type.
        QTest::newRow("no type chosen again")
            << existing << "admin"
            << "a@b" << -1 << QString() << QString() << "User type should be selected" << QByteArray() << QString();
        QTest::newRow("new row without a type") << added << "newcomer"
                                                << "n@b" << -1 << "newcomer-1"
                                                << "newcomer-1"
                                                << "User type should be selected" << QByteArray() << QString();
        // Both password fields are empty, and the account list gives no password, so the change
        // goes out with an empty password.
        QTest::newRow("change, both passwords empty")
            << existing << "admin"
            << "x" << 2 << QString() << QString() << QString() << QByteArray("PUT") << QString();
        // On a change, seven characters twice draw the rules message, not the length line the
        // password fields show.
        QTest::newRow("change, seven twice") << existing << "admin"
                                             << "a@b" << 2 << "seven-7"
                                             << "seven-7" << rules << QByteArray() << QString();
        QTest::newRow("change, eight twice") << existing << "admin"
                                             << "a@b" << 2 << "eight-88"
                                             << "eight-88" << QString() << QByteArray("PUT") << "eight-88";
        QTest::newRow("change, only a confirmation")
            << existing << "admin"
            << "a@b" << 2 << QString() << "eight-88" << rules << QByteArray() << QString();
        // Creating with only the first password draws the mandatory message, while two different
        // passwords in the next row draw the rules message.
        QTest::newRow("create, only the first password")
            << added << "newcomer"
            << "n@b" << 3 << "newcomer-1" << QString() << mandatory << QByteArray() << QString();
        QTest::newRow("create, two different passwords") << added << "newcomer"
                                                         << "n@b" << 3 << "newcomer-1"
                                                         << "newcomer-2" << rules << QByteArray() << QString();
        // Three spaces pass the empty-name check, so the name is not trimmed before it is tested.
        QTest::newRow("create, a user name of spaces")
            << added << "   "
            << "n" << 3 << "newcomer-1"
            << "newcomer-1" << QString() << QByteArray("POST") << "newcomer-1";
    }

    // Apply's checks, in their order, with the dialog each refusal shows; what passes is sent.
    void applyChecks()
    {
        QFETCH(int, row);
        QFETCH(QString, username);
        QFETCH(QString, email);
        QFETCH(int, userType);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, method);
        QFETCH(QString, sentPassword);

        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        press(screen, QStringLiteral("addUserButton"));
        // Clearing after the opening GET and the add leaves only Apply's requests, so the isEmpty
        // check on refusal below is not tripped by the first read.
        logger().clearRequests();
        fillAndApply(expand(screen, row), username, email, userType, password, confirmation);

        // The data gives QString() where a request is expected and a real text where a refusal is
        // expected, so isNull, not isEmpty, tells the two apart.
        if (!refusal.isNull()) {
            QCOMPARE(
                app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), refusal);
            QVERIFY(logger().requests().isEmpty());
            // The form stays open with what was typed.
            QCOMPARE(CHECKED_FOUND(field(CHECKED_CHILD(screen, EditForm), "emailField"))->text(), email);
            return;
        }
        const QList<FakeRequest> sent = requests(method);
        QCOMPARE(sent.size(), 1);
        const Json body = sent.at(0).json();
        // get<std::string> throws if a key is missing or not a string, so these checks also
        // require all three keys to be sent as strings.
        QCOMPARE(QString::fromStdString(body["username"].get<std::string>()), username);
        QCOMPARE(QString::fromStdString(body["email"].get<std::string>()), email);
        QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), sentPassword);
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
    }

    // Both password fields left empty send the account back with the password the list gave for
    // it, so that a logger taking "" literally keeps it; "" goes only where the list gave none. The
    // listed password is never shown.
    void emptyPasswordFieldsSendTheListedPassword_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("sentPassword");

        QTest::newRow("user form, listed") << false << true << QStringLiteral("secret");
        QTest::newRow("user form, not listed") << false << false << QString();
        QTest::newRow("profile, listed") << true << true << QStringLiteral("secret");
        QTest::newRow("profile, not listed") << true << false << QString();
    }

    void emptyPasswordFieldsSendTheListedPassword()
    {
        QFETCH(bool, profile);
        QFETCH(bool, listed);
        QFETCH(QString, sentPassword);
        // Whether the fake's list carries each account's password. It is set before opening, so
        // the screen's one read reflects it.
        logger().state().area<FakeSystemUsersState>().listPasswords = listed;

        QWidget *screen = nullptr;
        if (profile) {
            // Type 3 logs in as "user". The profile is applied at once with both password fields
            // left as opened, that is, empty.
            screen = openProfile(3);
            QVERIFY(screen);
            press(screen, QStringLiteral("changeProfileButton"));
            pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
            QVERIFY(loaded());
        } else {
            screen = openUsers(1);
            QVERIFY(screen);
            // Both password fields are typed empty, so only the list's password can reach the
            // request.
            fillAndApply(expand(screen, 0), QStringLiteral("admin"), QStringLiteral("a@b"), 2, QString(), QString());
        }

        const QList<FakeRequest> puts = requests("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(QString::fromStdString(puts.at(0).json()["password"].get<std::string>()), sentPassword);
        // Every label and line edit on the screen is searched, so the listed password may be
        // neither shown nor pre-filled anywhere. A failing line edit is reported by object name
        // instead of its text.
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            QVERIFY2(!label->text().contains(QStringLiteral("secret")), qPrintable(label->text()));
        }
        for (const QLineEdit *line : screen->findChildren<QLineEdit *>()) {
            QVERIFY2(!line->text().contains(QStringLiteral("secret")), qPrintable(line->objectName()));
        }
    }

    // A change goes to the account's id with every key, and the row shows what was sent.
    void changeSendsTheWholeAccount()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        // A copy is kept before the change, so the id the PUT must be addressed to is known.
        const SystemUser admin = screen->users().at(0);
        EditForm *form = CHECKED_FOUND(expand(screen, 0));
        choose(CHECKED_CHILD(form, QComboBox, "statusDropdown"), false);
        fillAndApply(form, QStringLiteral("chief"), QStringLiteral("chief@example.org"), 3, QString(), QString());

        const QList<FakeRequest> puts = requests("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.at(0).rawPath, QByteArray("/api/v1/system-users/") + QByteArray::number(*admin.id));
        // Json is ordered_json, which keeps the order its keys were set in. The exact dump
        // therefore fixes the key order as well as the values, password last.
        QCOMPARE(QByteArray::fromStdString(puts.at(0).json().dump()),
            QByteArray(R"({"can_login":false,"created_at":1700000000,"email":"chief@example.org","id":)")
                + QByteArray::number(*admin.id) + R"(,"user_type":3,"username":"chief","password":""})");
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Registration edited"));
        QCOMPARE(column(screen, "username").value(0), QStringLiteral("chief"));
        QCOMPARE(column(screen, "can_login").value(0), QStringLiteral("Pasif"));
        // The logger kept the password: the account logs in with it under its new name.
        QCOMPARE(logger().state().user(QStringLiteral("chief"))->password, QStringLiteral("secret"));
        // Still the one read from opening: a successful change updates the row from what was sent,
        // without reading the list again.
        QCOMPARE(requests("GET").size(), 1);
    }

    void changeOrDeleteRefused_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("method");

        QTest::newRow("change") << QStringLiteral("applyUserButton") << QByteArray("PUT");
        // The delete button belongs to row 1, the "user" account whose path the fault is set on.
        QTest::newRow("delete") << QStringLiteral("deleteUserButton_1") << QByteArray("DELETE");
    }

    // A refusal shows the logger's text under "Error" and changes nothing on the screen.
    void changeOrDeleteRefused()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, method);

        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        const SystemUser user = screen->users().at(1);
        // The fault covers only this account's path and only the one method, so the opening read
        // still succeeds.
        logger().setFault(usersPath + QLatin1Char('/') + QString::number(*user.id),
            FakeFault::status(409, { { "msg", "Kullanıcı meşgul" } }), method);
        EditForm *form = expand(screen, 1);
        retype(field(form, "emailField"), QStringLiteral("typed@example.org"));
        // For "applyUserButton", the lookup from the screen finds the button in row 1's open form.
        press(screen, button);
        // A deletion asks first, so it needs the confirm before a request goes out.
        if (method == "DELETE") {
            pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        }
        QVERIFY(loaded());

        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Kullanıcı meşgul"));
        // The account is still listed with its old e-mail although another was typed, so a refused
        // request leaves the stored data as read.
        QCOMPARE(screen->users().size(), 2);
        QCOMPARE(screen->users().at(1).email, QStringLiteral("user@example.org"));
        // After a refused change the form stays open with the typed address.
        if (method == "PUT") {
            QCOMPARE(CHECKED_FOUND(field(CHECKED_CHILD(screen, EditForm), "emailField"))->text(),
                QStringLiteral("typed@example.org"));
        }
    }

    void deleteCancelled()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        press(screen, QStringLiteral("deleteUserButton_0"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Deleted users cannot be recovered"));
        // Cancelling leaves both accounts and sends no DELETE.
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QVERIFY(requests("DELETE").isEmpty());
        QCOMPARE(screen->users().size(), 2);
    }

    // An admin sees the system admin's account but can neither change nor delete it, and may
    // give the types up to their own.
    void higherRankIsReadOnly()
    {
        // Type 2 logs in as "admin", so the list shows the other two accounts.
        DeviceUsersSettingsScreen *screen = openUsers(2);
        QVERIFY(screen);
        QCOMPARE(column(screen, "username"), texts({ "system", "user" }));
        // Row 0 is the system admin's account, type 1, which an admin may not change; row 1 is a
        // standard user.
        QVERIFY(!CHECKED_CHILD(screen, QToolButton, "deleteUserButton_0")->isEnabled());
        QVERIFY(CHECKED_CHILD(screen, QToolButton, "deleteUserButton_1")->isEnabled());

        EditForm *form = CHECKED_FOUND(expand(screen, 0));
        QVERIFY(!CHECKED_CHILD(form, QPushButton, "applyUserButton")->isEnabled());
        QVERIFY(!CHECKED_FOUND(field(form, "usernameField"))->isEnabled());
        // A note is shown in the read-only form, along with the disabled fields and button.
        QVERIFY(form->findChild<QWidget *>(QStringLiteral("outrankedNote")));

        form = CHECKED_FOUND(expand(screen, 1));
        auto *types = CHECKED_CHILD(form, QComboBox, "userTypeDropdown");
        // The admin is offered the placeholder and the types up to Admin. The selected entry is
        // the account's own type, 3.
        QCOMPARE(itemTexts(types), texts({ "Please Make a Choice!", "Standard User", "Admin" }));
        QCOMPARE(types->currentData(), QVariant(3));
        QVERIFY(CHECKED_CHILD(form, QPushButton, "applyUserButton")->isEnabled());
    }

    void formShowsTheAccountsOwnType_data()
    {
        QTest::addColumn<int>("loggedInType");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("offered");
        // The type an untouched Apply sends; 0 where the form is read-only.
        QTest::addColumn<int>("sent");

        // Worked case: an admin opening the system admin is offered all.mid(0, 3), that is the
        // placeholder, Standard User and Admin, while "System Admin" is shown selected but
        // disabled.
        const QStringList all = texts({ "Please Make a Choice!", "Standard User", "Admin", "System Admin" });
        QTest::newRow("an admin opens the system admin")
            << 2 << 0 << QStringLiteral("System Admin") << all.mid(0, 3) << 0;
        QTest::newRow("a system admin opens an admin") << 1 << 0 << QStringLiteral("Admin") << all << 2;
        // "ozel" has type 4, for which no name exists, so the number itself is shown. As a system
        // admin it is row 2, after admin and user.
        QTest::newRow("a system admin opens a type without a name")
            << 1 << 2 << QStringLiteral("4") << all << 4;
    }

    // The type dropdown shows the account's own type, also one the logged-in user may not give
    // (which is shown but not offered), and an untouched Apply sends that type back.
    void formShowsTheAccountsOwnType()
    {
        QFETCH(int, loggedInType);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(QStringList, offered);
        QFETCH(int, sent);
        // The type-4 account is added in every row, but only the third row opens it.
        logger().addUser(QStringLiteral("ozel"), QStringLiteral("secret"), 4);

        DeviceUsersSettingsScreen *screen = openUsers(loggedInType);
        QVERIFY(screen);
        EditForm *form = CHECKED_FOUND(expand(screen, row));
        auto *types = CHECKED_CHILD(form, QComboBox, "userTypeDropdown");
        QCOMPARE(types->currentText(), shown);
        QStringList enabled;
        // A QComboBox's default model is a QStandardItemModel, whose items can be disabled one by
        // one. Disabled entries are shown but can't be picked.
        const auto *model = qobject_cast<const QStandardItemModel *>(types->model());
        for (int index = 0; index < types->count(); ++index) {
            if (model->item(index)->isEnabled()) {
                enabled.append(types->itemText(index));
            }
        }
        QCOMPARE(enabled, offered);

        // The form is read-only exactly when the row's sent value is 0.
        QCOMPARE(CHECKED_CHILD(form, QPushButton, "applyUserButton")->isEnabled(), sent != 0);
        if (sent != 0) {
            press(form, QStringLiteral("applyUserButton"));
            QVERIFY(loaded());
            const QList<FakeRequest> puts = requests("PUT");
            QCOMPARE(puts.size(), 1);
            QCOMPARE(puts.at(0).json()["user_type"].get<int>(), sent);
        }
    }

    // The line under the confirmation follows the confirmation only.
    void formPasswordLine()
    {
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        EditForm *form = CHECKED_FOUND(expand(screen, 0));
        auto *passwords = CHECKED_CHILD(form, NewPasswordFields);
        // Typing only into the first field leaves the line empty.
        QTest::keyClicks(passwords->password(), QStringLiteral("short"));
        QCOMPARE(passwords->errorText(), QString());
        // One character of confirmation brings the length line.
        QTest::keyClicks(passwords->confirmation(), QStringLiteral("s"));
        QCOMPARE(passwords->errorText(), QStringLiteral("Password must be at least 8 characters long"));
        // The first field now reads "short-longer", 12 characters, yet the line stays as it was
        // while the confirmation is still "s".
        QTest::keyClicks(passwords->password(), QStringLiteral("-longer"));
        QCOMPARE(passwords->errorText(), QStringLiteral("Password must be at least 8 characters long"));
        // With both fields at "short-longer", the line clears.
        retype(passwords->confirmation(), QStringLiteral("short-longer"));
        QCOMPARE(passwords->errorText(), QString());

        // One eye shows and hides both.
        QCOMPARE(passwords->password()->echoMode(), QLineEdit::Password);
        // The toggle is one QAction under the password fields; triggering it switches both fields
        // from Password to Normal echo.
        CHECKED_CHILD(passwords, QAction, "passwordVisibilityToggle")->trigger();
        QCOMPARE(passwords->password()->echoMode(), QLineEdit::Normal);
        QCOMPARE(passwords->confirmation()->echoMode(), QLineEdit::Normal);
    }

    // On a narrow window each row is a card whose header strip holds the delete button.
    void narrowCardsDelete()
    {
        // 360 by 760 is narrow enough that the table shows each row as a card.
        app().navigator()->resize(360, 760);
        DeviceUsersSettingsScreen *screen = openUsers(1);
        QVERIFY(screen);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("tableCard_1")));
        // The delete button is looked up inside the card's header strip, not anywhere on the
        // screen.
        press(CHECKED_CHILD(screen, QWidget, "tableCardHeader_1"), QStringLiteral("deleteUserButton_1"));
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(loaded());
        QCOMPARE(column(screen, "username"), texts({ "admin" }));
    }

    // The own account is found by the login's exact name, in every user type.
    void profileFindsTheOwnAccount_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<QString>("username");

        // The login names the fixture uses for type 1 and type 3.
        QTest::newRow("system admin") << 1 << "system";
        QTest::newRow("standard user") << 3 << "user";
    }

    void profileFindsTheOwnAccount()
    {
        QFETCH(int, userType);
        QFETCH(QString, username);

        ProfileSettings *screen = openProfile(userType);
        QVERIFY(screen);
        QVERIFY(screen->user());
        QCOMPARE(screen->user()->username, username);
        // The name field is filled from the account that was found.
        QCOMPARE(CHECKED_FOUND(field(screen, "profileUsernameField"))->text(), username);
        QVERIFY(CHECKED_CHILD(screen, QWidget, "profileForm")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "profileUnreadText")->isVisible());
    }

    void profileWithoutAccount_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        // A 200 reply with an empty list succeeds as a read but holds no own account. It still
        // opens the error dialog with its own message.
        QTest::newRow("no account of the login's name")
            << FakeFault::reply(FakeResponse::json(200, { { "users", Json::array() } }))
            << "The device has no account with this user name";
        QTest::newRow("refused") << FakeFault::status(500, { { "msg", "Okunamadı" } }) << "Okunamadı";
        QTest::newRow("dropped") << FakeFault::reset() << "Bağlantı hatası!";
    }

    void profileWithoutAccount()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        logger().setFault(usersPath, fault);
        ProfileSettings *screen = openProfile(1);
        QVERIFY(screen);
        // All three failures share the title "Hata".
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        QVERIFY(!screen->user());
        QCOMPARE(labelText(*screen, "profileUnreadText"), QStringLiteral("Information could not be read, try again"));
        QVERIFY(CHECKED_CHILD(screen, QWidget, "profileUnreadText")->isVisible());
        QVERIFY(!CHECKED_CHILD(screen, QWidget, "profileForm")->isVisible());
    }

    void profileChange_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        // Null: the question is asked and, confirmed, the change is sent.
        QTest::addColumn<QString>("refusalTitle");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("sentPassword");

        const QString rules = QStringLiteral("The password you entered does not match the rules");
        // Nothing changed is still asked and sent; both password fields empty means the stored
        // password is kept.
        QTest::newRow("nothing changed") << "user" << QString() << QString() << QString() << QString() << QString();
        QTest::newRow("new name") << "user2" << QString() << QString() << QString() << QString() << QString();
        QTest::newRow("eight twice") << "user"
                                     << "eight-88"
                                     << "eight-88" << QString() << QString() << "eight-88";
        // Password refusals here carry the title "Hata", while the empty-name refusal below
        // carries "Error".
        QTest::newRow("five characters") << "user"
                                         << "five5" << QString() << "Hata" << rules << QString();
        QTest::newRow("only a confirmation") << "user" << QString() << "eight-88"
                                             << "Hata" << rules << QString();
        QTest::newRow("no user name") << QString() << QString() << QString() << "Error"
                                      << "User name cannot be empty" << QString();
    }

    // A standard user changes their own account: the question first, then every key as read
    // with the name and password typed.
    void profileChange()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, refusalTitle);
        QFETCH(QString, refusal);
        QFETCH(QString, sentPassword);

        ProfileSettings *screen = openProfile(3);
        QVERIFY(screen);
        const SystemUser read = CHECKED_VALUE(screen->user());
        auto *passwords = CHECKED_CHILD(screen, NewPasswordFields);
        retype(field(screen, "profileUsernameField"), username);
        retype(passwords->password(), password);
        retype(passwords->confirmation(), confirmation);
        press(screen, QStringLiteral("changeProfileButton"));

        if (!refusal.isNull()) {
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), refusalTitle);
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), refusal);
            // A refusal comes before the question, so no question is asked at all.
            QVERIFY(!app().dialog(QStringLiteral("questionPopup")));
            QVERIFY(requests("PUT").isEmpty());
            return;
        }
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Are you sure your profile setting will change?"));
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(loaded());
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Registration edited"));
        const QList<FakeRequest> puts = requests("PUT");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.at(0).rawPath, QByteArray("/api/v1/system-users/") + QByteArray::number(*read.id));
        // The expected body is the account as read, with only the name and password replaced.
        // Comparing dumps of toJson means every other key must go back exactly as read.
        SystemUser expected = read;
        expected.username = username;
        expected.password = sentPassword;
        QCOMPARE(
            QByteArray::fromStdString(puts.at(0).json().dump()), QByteArray::fromStdString(expected.toJson().dump()));
        const std::optional<FakeUser> stored = logger().state().user(username);
        QVERIFY(stored);
        // An empty password sent leaves the stored "secret" in place.
        QCOMPARE(stored->password, sentPassword.isEmpty() ? QStringLiteral("secret") : sentPassword);
        // The login is the one the user made.
        QCOMPARE(app().context().deviceManagerNotifier().username(), QStringLiteral("user"));
    }

    void profileChangeRefused()
    {
        ProfileSettings *screen = openProfile(3);
        QVERIFY(screen);
        const SystemUser own = CHECKED_VALUE(screen->user());
        // No method is given, so the fault covers this account's path for any request.
        logger().setFault(usersPath + QStringLiteral("/") + QString::number(CHECKED_VALUE(own.id)),
            FakeFault::status(400, { { "msg", "Geçersiz istek" } }));
        retype(field(screen, "profileUsernameField"), QStringLiteral("renamed"));
        press(screen, QStringLiteral("changeProfileButton"));
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(loaded());
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Error"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Geçersiz istek"));
        // After the refusal the typed name stays in the field.
        QCOMPARE(CHECKED_FOUND(field(screen, "profileUsernameField"))->text(), QStringLiteral("renamed"));
    }

    // The profile's line follows both fields, and an empty password asks for no length.
    void profilePasswordLine()
    {
        ProfileSettings *screen = openProfile(1);
        QVERIFY(screen);
        auto *passwords = CHECKED_CHILD(screen, NewPasswordFields);
        // Unlike the user form, the profile's line reacts to the first field alone: five
        // characters bring the length line at once.
        QTest::keyClicks(passwords->password(), QStringLiteral("five5"));
        QCOMPARE(passwords->errorText(), QStringLiteral("Password must be at least 8 characters long"));
        QTest::keyClicks(passwords->confirmation(), QStringLiteral("five5"));
        // With the first field empty and the confirmation at "five5", the line reports the
        // mismatch and no longer asks for length.
        retype(passwords->password(), QString());
        QCOMPARE(passwords->errorText(), QStringLiteral("Passwords do not match"));
        retype(passwords->confirmation(), QString());
        QCOMPARE(passwords->errorText(), QString());
    }

    // After a change of the own name the login still bears the old one: the profile no longer
    // finds its account, and the users screen lists it under the new name.
    void ownNameChangedUntilTheNextLogin()
    {
        // Type 2 logs in as "admin", whose account is renamed to "admin2" here.
        ProfileSettings *profile = openProfile(2);
        QVERIFY(profile);
        retype(field(profile, "profileUsernameField"), QStringLiteral("admin2"));
        press(profile, QStringLiteral("changeProfileButton"));
        pressInDialog(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QVERIFY(loaded());
        QVERIFY(app().dialog(QStringLiteral("infoPopup")));
        app().navigator()->closeAllDialogs();

        // The logger moved the login's token to the new name; the holder keeps the old one.
        profile = openProfile(std::nullopt);
        QVERIFY(profile);
        // The login still carries "admin", which no listed account now has, so the profile finds
        // nothing and opens its error dialog.
        QVERIFY(!profile->user());
        QVERIFY(app().dialog(QStringLiteral("errorPopup")));
        app().navigator()->closeAllDialogs();

        DeviceUsersSettingsScreen *users = openUsers(std::nullopt);
        QVERIFY(users);
        // Only the exact login name "admin" is left out, so the own account shows up under its new
        // name, in the logger's order.
        QCOMPARE(column(users, "username"), texts({ "system", "admin2", "user" }));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order. The .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDeviceUsers)
#include "tst_device_users.moc"
