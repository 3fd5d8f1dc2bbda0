/*
 * Drives the connect-by-address and WiFi login screens the way a user does, against a fake logger
 * on a local port, and checks what they show, send and remember. Each test builds a LoginFixture.
 * The fixture starts the fake logger with one user, hands the platform services in-memory doubles
 * for the secret store, the gateway lookup and the WiFi settings opener, and puts the home screen
 * on the navigator. Screens are reached through openFromHome by clicking a home card, and faults
 * are set per test on the login path only. Results are read back from the navigator's screens and
 * dialogs, the device manager notifier, QSettings and the memory secret store. cleanup restores
 * the request time limits after every test.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/contrast.h"
#include "support/task_wait.h"

#include "api/device_manager/logger_request.h"
#include "components/device_login_card.h"
#include "components/function_item.h"
#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "components/screen_title.h"
#include "fake_logger.h"
#include "l10n/app_localizations.h"
#include "platform/fixed_wifi_gateway.h"
#include "platform/logger_access_point.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_wifi_settings_opener.h"
#include "providers/device_manager_notifier.h"
#include "screens/choose_function_screen.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/device_info_screen.h"
#include "screens/wifi_connection/wifi_connection_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Path of the login request. lastLoginRequest matches recorded requests against it, and every
// setFault in this file targets it, so injected faults touch the login alone and leave the
// dashboard's later reads to the logger's normal behaviour.
const QString loginPath = QStringLiteral("/api/v1/authentication");
// The message the error popup is expected to show, in both languages, for an unreadable answer, a
// timeout, a dropped connection and an empty address.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// The message expected when the logger refuses the credentials, on both screens and in both
// languages.
const QString wrongLogin = QStringLiteral("Kullanıcı adı veya şifre hatalı");

// An application in the given language, a fake logger that knows "admin" / "secret", and the
// platform doubles in place of the keychain, the wireless interface and the settings page.
class LoginFixture
{
public:
    // Turkish is the default, which is why most expected texts in this file are Turkish. QVERIFY
    // in a constructor only returns from the constructor and marks the test failed, so a logger
    // that fails to start is reported but the test body still runs.
    explicit LoginFixture(const QString &language = QStringLiteral("tr"))
        : app(language)
    {
        QVERIFY(logger.start());
        // The only user the fake logger knows: "admin" with password "secret" and user type 2. The
        // success tests expect type 2 in the holder whenever the logger gives its own answer.
        logger.addUser(QStringLiteral("admin"), QStringLiteral("secret"), 2);
        PlatformServices &platform = PlatformServices::instance();
        // Each double keeps a raw pointer before its unique_ptr moves into PlatformServices, so
        // tests can preset and inspect it afterwards. The pointers are non-owning and rely on the
        // platform keeping these objects.
        auto secretStore = std::make_unique<MemorySecretStore>();
        secrets = secretStore.get();
        platform.setSecretStore(std::move(secretStore));
        auto wifiGateway = std::make_unique<FixedWifiGateway>();
        gateway = wifiGateway.get();
        platform.setWifiGateway(std::move(wifiGateway));
        auto wifiSettings = std::make_unique<RecordingWifiSettingsOpener>();
        settingsOpener = wifiSettings.get();
        platform.setWifiSettingsOpener(std::move(wifiSettings));
        // replaceAll leaves the home screen as the only screen, so every test starts from the same
        // single-screen stack. closingDuringTheProbeShowsNothing relies on this when it expects
        // exactly one screen after going back.
        app.navigator()->replaceAll(new Choose_Function_Screen);
    }

    // Opens a screen the way the user does: a card of the home screen. A missing card fails the test
    // and gives nullptr.
    template <typename Screen> Screen *openFromHome(const QString &card)
    {
        // The card is looked up by object name on the screen currently shown, which is the home
        // screen only while nothing else has been pushed.
        auto *item = CheckedChild::find<FunctionItem>(app.navigator()->currentScreen(), card);
        if (!item) {
            return nullptr;
        }
        item->click();
        // qobject_cast gives nullptr when the click opened some other screen or none. Each
        // caller's QVERIFY(screen) then stops the test.
        return qobject_cast<Screen *>(app.navigator()->currentScreen());
    }

    // The app's device manager notifier. After a successful login it holds the address, token,
    // user name and user type, and the tests read these values through its optional getters.
    DeviceManagerNotifier &holder() { return app.context().deviceManagerNotifier(); }

    // Logs in as someone else beforehand, so that a failure can be seen to leave the holder alone.
    void loginBefore()
    {
        // No login in these tests produces these values. checkHolderUnchanged can therefore tell a
        // failed or abandoned login apart from one that wrote to the holder.
        holder().makeAuthentication(
            QStringLiteral("10.0.0.9"), QStringLiteral("earlier-token"), QStringLiteral("earlier"), 1);
    }

    void checkHolderUnchanged()
    {
        // Compares all four fields with what loginBefore stored. The check fails if a failed login
        // overwrote any one of them, or emptied it to nullopt.
        QCOMPARE(holder().ip(), std::optional<QString>(QStringLiteral("10.0.0.9")));
        QCOMPARE(holder().token(), std::optional<QString>(QStringLiteral("earlier-token")));
        QCOMPARE(holder().username(), std::optional<QString>(QStringLiteral("earlier")));
        QCOMPARE(holder().userType(), std::optional<int>(1));
    }

    // Declared first, so it is constructed before the logger and receives the constructor's
    // language before anything else is set up.
    AppFixture app;
    FakeLogger logger;
    // Non-owning views of the doubles handed to PlatformServices in the constructor. They stay
    // null until the constructor fills them.
    MemorySecretStore *secrets = nullptr;
    FixedWifiGateway *gateway = nullptr;
    RecordingWifiSettingsOpener *settingsOpener = nullptr;
};

// The newest login the logger received: after a login the dashboard sends reads of its own.
FakeRequest lastLoginRequest(const FakeLogger &logger)
{
    // Walks the recorded requests from newest to oldest. Taking the last element instead would
    // pick up the dashboard's reads that follow a successful login.
    const QList<FakeRequest> requests = logger.requests();
    for (auto request = requests.crbegin(); request != requests.crend(); ++request) {
        if (request->rawPath == loginPath.toUtf8()) {
            return *request;
        }
    }
    // A default-constructed request when no login was recorded. Callers compare its method and
    // body, so a missing login shows up as a mismatch.
    return {};
}

QString labelText(const QWidget *parent, const QString &objectName)
{
    const auto *label = parent->findChild<QLabel *>(objectName);
    // A missing label gives a marker text instead of a null dereference. None of the expected
    // texts here equals it, so the comparison fails with a readable value.
    return label ? label->text() : QStringLiteral("<none>");
}

void fill(DeviceLoginCard *card, const QString &address, const QString &username, const QString &password)
{
    // Uses setText instead of simulated keystrokes, so no key events reach the fields and no
    // typing behaviour is involved.
    card->address()->setText(address);
    card->username()->setText(username);
    card->password()->setText(password);
}

QString remembered(const QString &key)
{
    // Reads from the default QSettings, the same store the tests seed before opening a screen. A
    // missing key reads as an empty string.
    return QSettings().value(key).toString();
}

// The login body a request carried, as compact JSON text.
QString loginBody(const FakeRequest &request)
{
    // dump() with no indent gives compact text. This makes the comparison with jsonText about
    // content rather than the spacing the client sent.
    return QString::fromStdString(request.json().dump());
}

QString jsonText(const Json &document)
{
    // Json is nlohmann::ordered_json, so keys are dumped in the order they are written. For
    // example, username comes before password, and the expected login body is compared in that
    // order.
    return QString::fromStdString(document.dump());
}

// How plainly the icon drawn at the field's end shows: the contrast of its strongest pixel against
// the colour most of its place shows, the ground it is drawn on.
double endIconContrast(QLineEdit *field)
{
    // Drawn with what lies below it: the field itself is transparent.
    QWidget *window = field->window();
    // mapTo gives the field's top-left corner in window coordinates, so the grabbed rectangle
    // covers exactly the field's area. A field 200 by 40 yields an image 200 by 40 when no device
    // scaling applies.
    const QImage image = window->grab(QRect(field->mapTo(window, QPoint(0, 0)), field->size())).toImage();
    // The icon's place, inside the field's frame.
    const QRect place(image.width() - 26, 4, 22, image.height() - 8);
    // Counts each colour in a strip 22 pixels wide that ends 4 pixels before the right edge, with
    // 4 pixels left out at the top and bottom. For a 200 by 40 image that is x from 174 to 195 and
    // y from 4 to 35.
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // The most frequent colour is taken as the ground, which holds while the icon covers less of
    // the strip than its background. Only a strictly larger count replaces the choice, so on a tie
    // the first colour met in the hash's iteration order wins.
    QRgb ground = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            ground = count.key();
            most = count.value();
        }
    }
    // Starts at 1.0 and only grows through std::max. A strip of a single colour therefore reports
    // 1.0 and fails the 3:1 check.
    double strongest = 1.0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        // Takes the strongest pixel rather than an average, so the icon's softened edge pixels do
        // not pull the result down. A single clearly contrasting colour is enough to pass.
        strongest = std::max(strongest, contrastRatio(QColor::fromRgb(count.key()), QColor::fromRgb(ground)));
    }
    return strongest;
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies the rows for the slot of the same
// name without that suffix, and each row runs as a separate test case.
class TestLoginScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls cleanup after every test function and every data row. addressLoginFails and
    // wifiCheck shorten the request limits, and without this reset the shorter limits would carry
    // over into later tests.
    void cleanup() { RequestTimeLimits::reset(); }

    // --- Connect by address ---

    void addressScreenPrefill_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        // A false keychainAvailable switches the secret store off after the passwords have been
        // written. The stored values then exist, but the screen cannot read them.
        QTest::addColumn<bool>("keychainAvailable");

        // The blank inside the password has to survive the round trip through the secret store
        // into the field unchanged.
        QTest::newRow("all remembered") << QStringLiteral("10.0.0.5:8080") << QStringLiteral("operator")
                                        << QStringLiteral("pa ss") << true;
        // With nothing stored, all three fields are expected to be empty.
        QTest::newRow("nothing remembered") << QString() << QString() << QString() << true;
        // A stored password is shown even when no address or user name is stored.
        QTest::newRow("only the password") << QString() << QString() << QStringLiteral("secret") << true;
        QTest::newRow("no keychain service")
            << QStringLiteral("logger.local") << QStringLiteral("operator") << QStringLiteral("secret") << false;
    }

    void addressScreenPrefill()
    {
        QFETCH(QString, ip);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, keychainAvailable);

        LoginFixture fixture;
        QSettings settings;
        // An empty column means the key is not written at all, rather than written as an empty
        // string. The screen therefore meets a missing value.
        if (!ip.isEmpty()) {
            settings.setValue(QStringLiteral("ip"), ip);
        }
        if (!username.isEmpty()) {
            settings.setValue(QStringLiteral("username"), username);
        }
        if (!password.isEmpty()) {
            QVERIFY(WAIT_FOR_TASK(fixture.secrets->write(QStringLiteral("password"), password)));
        }
        // The WiFi screen's values are not this screen's.
        settings.setValue(QStringLiteral("wifi_username"), QStringLiteral("wifi-user"));
        QVERIFY(WAIT_FOR_TASK(fixture.secrets->write(QStringLiteral("wifi_password"), QStringLiteral("wifi-pw"))));
        // Availability is switched only after the writes, so the row's setting affects only what
        // the screen can read.
        fixture.secrets->setAvailable(keychainAvailable);

        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        DeviceLoginCard *card = screen->loginCard();
        // QTRY_COMPARE allows the prefill to arrive after the screen has opened. Once the address
        // matches, the other two fields are compared without waiting, which expects them to be
        // filled in the same step or earlier.
        QTRY_COMPARE(card->address()->text(), ip);
        QCOMPARE(card->username()->text(), username);
        // With the store unavailable, the password field stays empty. It must show neither the
        // address screen's secret nor the WiFi password that was also stored.
        QCOMPARE(card->password()->text(), keychainAvailable ? password : QString());
        // The prefilled password stays masked.
        QCOMPARE(card->password()->echoMode(), QLineEdit::Password);
    }

    void addressScreenTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");

        // The order of texts matters. The title comes first, then the address, user name and
        // password labels, each of which must match both a field's accessible name and its
        // placeholder, and finally the connect button.
        QTest::newRow("tr") << QStringLiteral("tr")
                            << QStringList { QStringLiteral("IP İLE İSTASYON YÖNETİMİ"),
                                   QStringLiteral("Cihaz IP & Host Adresi"), QStringLiteral("Kullanıcı Adı"),
                                   QStringLiteral("Şifre"), QStringLiteral("Cihaza Bağlan") };
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList { QStringLiteral("STATION MANAGEMENT WITH IP"),
                                   QStringLiteral("Device IP & Host Address"), QStringLiteral("Username"),
                                   QStringLiteral("Password"), QStringLiteral("Connect to Device") };
    }

    void addressScreenTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);

        LoginFixture fixture(language);
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        QCOMPARE(CHECKED_CHILD(screen, ScreenTitle)->fullText(), texts.at(0));
        DeviceLoginCard *card = screen->loginCard();
        const QList<QLineEdit *> fields { card->address(), card->username(), card->password() };
        // Field i is compared with texts.at(i + 1), because texts.at(0) is the screen title. The
        // address field therefore uses entry 1 and the password field entry 3.
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields.at(i)->accessibleName(), texts.at(i + 1));
            QCOMPARE(fields.at(i)->placeholderText(), texts.at(i + 1));
        }
        // texts.at(4) serves both as the button's label and as its accessible name.
        QCOMPARE(card->connectButton()->text(), texts.at(4));
        QCOMPARE(card->connectButton()->accessibleName(), texts.at(4));
    }

    // The globe and the person at the ends of the address and the user fields follow a change of
    // the theme made while the screen is open, as the fields' texts do: 3:1 at least against the
    // field in the theme now shown.
    void addressScreenIconsFollowTheTheme_data()
    {
        // openedDark is the theme when the screen opens, and dark is the theme switched to
        // afterwards. The two mixed rows check that the icons follow a change rather than being
        // picked once at construction.
        QTest::addColumn<bool>("openedDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false << false;
        QTest::newRow("dark") << true << true;
        QTest::newRow("turned dark while open") << false << true;
        QTest::newRow("turned light while open") << true << false;
    }

    void addressScreenIconsFollowTheTheme()
    {
        QFETCH(bool, openedDark);
        QFETCH(bool, dark);
        LoginFixture fixture;
        // Called with openedDark before the screen exists and with dark after it is shown, so the
        // mixed rows change the theme under an open screen.
        fixture.app.theme().isavalable(openedDark);
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        fixture.app.theme().isavalable(dark);
        // Placed between the theme change and the pixel grab, so the check sees the screen after
        // the change has been handled.
        AppFixture::settle();
        DeviceLoginCard *card = screen->loginCard();
        // Only the address and user name fields are checked. The password field's end icon is not
        // measured here.
        for (QLineEdit *field : { card->address(), card->username() }) {
            const double contrast = endIconContrast(field);
            // The failure text names the field and its ratio with two decimals, for example
            // "Kullanıcı Adı: 2.41:1" in the default Turkish.
            QVERIFY2(contrast >= 3.0,
                qPrintable(QStringLiteral("%1: %2:1").arg(field->accessibleName()).arg(contrast, 0, 'f', 2)));
        }
    }

    void addressFilter_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("expected");
        // cursor is where the caret sits before the input. expectedCursor is where it must be once
        // blanks have been dropped.
        QTest::addColumn<int>("expectedCursor");

        // " 10" is typed at position 10, the end of the text. The blank is dropped and "10"
        // appended, which makes the text 12 characters long with the caret at 12.
        QTest::newRow("blank typed inside") << QStringLiteral("192.168.1.") << 10 << QStringLiteral(" 10") << false
                                            << QStringLiteral("192.168.1.10") << 12;
        // A lone blank typed at position 4 is dropped and the text is unchanged. The row expects
        // the caret at 12, the end of the text, not back at 4.
        QTest::newRow("blank typed in the middle") << QStringLiteral("192.168.1.10") << 4 << QStringLiteral(" ")
                                                   << false << QStringLiteral("192.168.1.10") << 12;
        QTest::newRow("pasted with blanks")
            << QString() << 0 << QStringLiteral(" 10.0.0.5 :8080 ") << true << QStringLiteral("10.0.0.5:8080") << 13;
        // Input made only of blanks leaves the field empty with the caret at 0.
        QTest::newRow("only blanks") << QString() << 0 << QStringLiteral("   ") << false << QString() << 0;
        QTest::newRow("no blank: cursor stays")
            << QStringLiteral("0.0.5") << 0 << QStringLiteral("10.") << false << QStringLiteral("10.0.0.5") << 3;
    }

    void addressFilter()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, expected);
        QFETCH(int, expectedCursor);

        LoginFixture fixture;
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        QLineEdit *address = screen->loginCard()->address();
        address->setText(before);
        address->setCursorPosition(cursor);
        // Focus is set so that the Paste shortcut and the key clicks are handled by the address
        // field.
        address->setFocus();
        if (pasted) {
            // The paste row goes through the system clipboard and the standard Paste shortcut.
            // Blanks are therefore removed from a multi-character insert as well as from single
            // keys.
            QGuiApplication::clipboard()->setText(typed);
            QTest::keySequence(address, QKeySequence::Paste);
        } else {
            QTest::keyClicks(address, typed);
        }
        QCOMPARE(address->text(), expected);
        QCOMPARE(address->cursorPosition(), expectedCursor);

        // The other fields keep their blanks.
        QTest::keyClicks(screen->loginCard()->username(), QStringLiteral("a b"));
        QCOMPARE(screen->loginCard()->username()->text(), QStringLiteral("a b"));
    }

    void addressLoginSucceeds_data()
    {
        // The login answer the logger gives instead of its own; empty for its own.
        QTest::addColumn<QString>("answerText");
        QTest::addColumn<QString>("username");
        QTest::addColumn<int>("userType");

        // An empty answer text lets the fake logger answer by itself, with its own token for admin
        // and user type 2.
        QTest::newRow("logger's own answer") << QString() << QStringLiteral("admin") << 2;
        // The answer's spelling of the user name and its user type take precedence over what was
        // typed. The holder is expected to show "Admin" and 1 even though "admin" was typed.
        QTest::newRow("answer names the user otherwise")
            << jsonText({ { "username", "Admin" }, { "token", "tok-1" }, { "user_type", 1 } })
            << QStringLiteral("Admin") << 1;
        // When the answer has no user_type, this row expects user type 3 in the holder.
        QTest::newRow("answer without user type")
            << jsonText({ { "username", "admin" }, { "token", "tok-2" } }) << QStringLiteral("admin") << 3;
    }

    void addressLoginSucceeds()
    {
        QFETCH(QString, answerText);
        QFETCH(QString, username);
        QFETCH(int, userType);

        LoginFixture fixture;
        // A null Json marks the row where the logger answers by itself. Otherwise the row's text
        // is parsed and served as a reply with status 200.
        const Json answer = answerText.isEmpty() ? Json() : Json::parse(answerText.toStdString());
        // A default FakeFault is used for the logger's own answer, so in both cases the delay set
        // below applies to the login.
        FakeFault fault = answer.is_null() ? FakeFault() : FakeFault::status(200, answer);
        // Slow enough to see the loading dialog.
        fault.delay = 100ms;
        fixture.logger.setFault(loginPath, fault);
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        // The address as typed, with the fake logger's port.
        const QString address = fixture.logger.address();
        fill(screen->loginCard(), address, QStringLiteral("admin"), QStringLiteral("secret"));
        screen->loginCard()->connectButton()->click();

        // Checked at once, without waiting. The loading dialog must already be open with its text
        // while the delayed answer is still outstanding.
        QVERIFY(fixture.app.dialog(QStringLiteral("loadingDialog")));
        QCOMPARE(labelText(fixture.app.dialog(QStringLiteral("loadingDialog")), QStringLiteral("loadingText")),
            QStringLiteral("Giriş yapılıyor.."));
        QTRY_VERIFY(qobject_cast<Device_Info_Screen *>(fixture.app.navigator()->currentScreen()));
        // The login's dialogs are gone. The dashboard reads the logger with a loading dialog of its own,
        // and the fake logger refuses the tokens of answers it did not give itself.
        const QList<PopupDialog *> dialogs = fixture.app.navigator()->openDialogs();
        // Any error popup that is still open must carry the dashboard's read-error title. An error
        // under any other title would point to a failed login instead.
        for (const PopupDialog *dialog : dialogs) {
            QVERIFY(labelText(dialog, QStringLiteral("loadingText")) != QStringLiteral("Giriş yapılıyor.."));
            if (dialog->objectName() == QLatin1String("errorPopup")) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Cihaz Durumu Okurken Hata"));
            }
        }

        const FakeRequest request = lastLoginRequest(fixture.logger);
        // The login must be a POST whose body holds exactly the typed user name and password, in
        // that key order.
        QCOMPARE(request.method, QByteArrayLiteral("POST"));
        QCOMPARE(loginBody(request), jsonText({ { "username", "admin" }, { "password", "secret" } }));
        // ip is compared with the whole typed address, so the holder keeps the port along with the
        // host.
        QCOMPARE(fixture.holder().ip(), std::optional<QString>(address));
        QCOMPARE(fixture.holder().username(), std::optional<QString>(username));
        QCOMPARE(fixture.holder().userType(), std::optional<int>(userType));
        // For the logger's own answer, the expected token is the one the fake logger issued to
        // admin. tokens maps each token to its user, so key("admin") returns that token. For a
        // crafted answer, the expected token is the answer's token field.
        const QString token = answer.is_null() ? fixture.logger.state().tokens.key(QStringLiteral("admin"))
                                               : QString::fromStdString(answer["token"].get<std::string>());
        QCOMPARE(fixture.holder().token(), std::optional<QString>(token));

        // The dashboard shows the answer's user; the login screen waits beneath it as it was.
        auto *dashboard = qobject_cast<Device_Info_Screen *>(fixture.app.navigator()->currentScreen());
        // The dashboard's title is the user name taken from the answer, so the "Admin" row shows
        // "Admin".
        QCOMPARE(CHECKED_CHILD(dashboard, ScreenTitle)->fullText(), username);
        const QList<QWidget *> screens = fixture.app.navigator()->screens();
        // screens.size() - 2 is the screen just below the dashboard. With home, login screen and
        // dashboard on the stack, that is index 1, the login screen.
        QCOMPARE(screens.at(screens.size() - 2), screen);
        QCOMPARE(screen->loginCard()->address()->text(), address);
        // The password stays in its field after success, so going back shows the form as it was
        // submitted.
        QCOMPARE(screen->loginCard()->password()->text(), QStringLiteral("secret"));
    }

    // Enter in the password field logs in, as a press on "connect" does.
    void enterAfterPasswordLogsIn()
    {
        LoginFixture fixture(QStringLiteral("en"));
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        fill(screen->loginCard(), fixture.logger.address(), QStringLiteral("admin"), QStringLiteral("secret"));
        // Return is pressed in the password field without any click on the button. Success is
        // judged by reaching the dashboard with admin in the holder.
        QTest::keyClick(screen->loginCard()->password(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<Device_Info_Screen *>(fixture.app.navigator()->currentScreen()));
        QCOMPARE(fixture.holder().username(), std::optional<QString>(QStringLiteral("admin")));
    }

    void addressLoginFails_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        // How the logger misbehaves: "" none, "500", "long msg", "huge msg", "bad json", "no answer",
        // "reset", "long token", "huge token".
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");

        // "<logger>" in the address column is replaced in the test by the fake logger's address,
        // which is only known once the logger has started.
        const QString logger = QStringLiteral("<logger>");
        for (const QString &language : { QStringLiteral("tr"), QStringLiteral("en") }) {
            // Each row name carries the language as a prefix, for example "tr: wrong password",
            // which keeps names unique across both passes of the loop.
            const QByteArray tag = language.toLatin1() + ": ";
            auto row
                = [&tag](const char *name) -> QTestData & { return QTest::newRow(QByteArray(tag + name).constData()); };
            // A wrong password with no fault: the logger refuses on its own, and the fixed
            // wrong-login message is expected.
            row("wrong password") << language << logger << QStringLiteral("wrong") << QString() << wrongLogin;
            // A 500 reply's msg text is expected to be shown as sent, untranslated, in both
            // languages.
            row("logger refuses with its text") << language << logger << QStringLiteral("secret")
                                                << QStringLiteral("500") << QStringLiteral("Sunucu hatası");
            // A long text is cut to what a message can show; one of megabytes is not read at all.
            row("logger refuses with 40 KB of text")
                << language << logger << QStringLiteral("secret") << QStringLiteral("long msg")
                << QString(499, QLatin1Char('x')) + QChar(0x2026);
            // 40 000 characters stay under the 64 KB cap and are cut to 499 x's plus an ellipsis,
            // 500 characters in all. Two million characters exceed the cap, so the fixed message
            // about the reply size is expected instead of any part of msg.
            row("logger refuses with 2 MB of text")
                << language << logger << QStringLiteral("secret") << QStringLiteral("huge msg")
                << (language == QLatin1String("tr") ? QStringLiteral("Cihazın yanıtı çok büyük (64 KB üzeri)")
                                                    : QStringLiteral("The device's reply is too large (over 64 KB)"));
            // A reply cut off inside the JSON object cannot be parsed. It is expected to be
            // reported as the generic connection error rather than as a refusal.
            row("unreadable answer") << language << logger << QStringLiteral("secret") << QStringLiteral("bad json")
                                     << connectionError;
            // No answer within the 300 ms limit the test sets produces the same connection error.
            row("no answer in time") << language << logger << QStringLiteral("secret") << QStringLiteral("no answer")
                                     << connectionError;
            row("connection dropped") << language << logger << QStringLiteral("secret") << QStringLiteral("reset")
                                      << connectionError;
            // An empty address has no fault set and is expected to end in the connection error
            // too, in either language.
            row("empty address") << language << QString() << QStringLiteral("secret") << QString() << connectionError;
            // Every later request would carry the token: nothing of such a login is kept.
            row("token of 9 KB") << language << logger << QStringLiteral("secret") << QStringLiteral("long token")
                                 << (language == QLatin1String("tr")
                                            ? QStringLiteral("Cihazın verdiği erişim anahtarı çok uzun (8 KB üzeri); "
                                                             "giriş yapılmadı.")
                                            : QStringLiteral("The access token the logger gave is too long (over 8 "
                                                             "KB); you are not logged in."));
            // 9 × 1024 = 9216 characters fit under the 64 KB reply cap but exceed the 8 KB token
            // limit of 8192, which gives the token message. A 10 MB token makes the whole reply
            // exceed 64 KB first, so the size message is expected instead.
            row("token of 10 MB") << language << logger << QStringLiteral("secret") << QStringLiteral("huge token")
                                  << (language == QLatin1String("tr")
                                             ? QStringLiteral("Cihazın yanıtı çok büyük (64 KB üzeri)")
                                             : QStringLiteral("The device's reply is too large (over 64 KB)"));
        }
    }

    void addressLoginFails()
    {
        QFETCH(QString, language);
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, fault);
        QFETCH(QString, message);

        LoginFixture fixture(language);
        // Both limits passed to RequestTimeLimits are 300 ms, so the no-answer row fails quickly
        // and well inside QTRY_VERIFY's wait.
        RequestTimeLimits::set(300ms, 300ms);
        // Rows with an empty fault column leave the logger behaving normally. The wrong password
        // and empty address rows rely on this.
        if (fault == QLatin1String("500")) {
            fixture.logger.setFault(loginPath, FakeFault::status(500, { { "msg", "Sunucu hatası" } }));
        } else if (fault == QLatin1String("long msg")) {
            // 40 000 bytes of message text: too long for a popup to show in full, but under the
            // reply cap.
            fixture.logger.setFault(loginPath, FakeFault::status(500, { { "msg", std::string(40'000, 'x') } }));
        } else if (fault == QLatin1String("huge msg")) {
            fixture.logger.setFault(loginPath, FakeFault::status(500, { { "msg", std::string(2'000'000, 'x') } }));
        } else if (fault == QLatin1String("bad json")) {
            // Declares JSON but stops after the first key, so the body cannot be parsed.
            fixture.logger.setFault(
                loginPath, FakeFault::reply(FakeResponse::raw(200, "application/json", "{\"token\": ")));
        } else if (fault == QLatin1String("no answer")) {
            fixture.logger.setFault(loginPath, FakeFault::noAnswer());
        } else if (fault == QLatin1String("reset")) {
            fixture.logger.setFault(loginPath, FakeFault::reset());
        } else if (fault == QLatin1String("long token") || fault == QLatin1String("huge token")) {
            // The long token is 9 × 1024 = 9216 characters, and the huge one is 10 × 1024 × 1024 =
            // 10 485 760.
            const std::size_t length = fault == QLatin1String("long token") ? 9 * 1024 : 10 * 1024 * 1024;
            fixture.logger.setFault(loginPath,
                FakeFault::status(
                    200, { { "username", "admin" }, { "token", std::string(length, 't') }, { "user_type", 1 } }));
        }
        // Runs before the attempt, so checkHolderUnchanged at the end shows that the failure wrote
        // nothing to the holder.
        fixture.loginBefore();
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        const QString typedAddress = address == QLatin1String("<logger>") ? fixture.logger.address() : address;
        fill(screen->loginCard(), typedAddress, QStringLiteral("admin"), password);
        screen->loginCard()->connectButton()->click();

        // Waits for the error popup, whose title is then checked both as its label text and as its
        // window title.
        QTRY_VERIFY(fixture.app.dialog(QStringLiteral("errorPopup")));
        PopupDialog *error = fixture.app.dialog(QStringLiteral("errorPopup"));
        // English in both languages.
        QCOMPARE(labelText(error, QStringLiteral("popupTitle")), QStringLiteral("Failed to Login."));
        QCOMPARE(error->windowTitle(), QStringLiteral("Failed to Login."));
        QCOMPARE(labelText(error, QStringLiteral("popupMessage")), message);
        // The loading dialog must be gone by the time the error shows.
        QVERIFY(!fixture.app.dialog(QStringLiteral("loadingDialog")));
        // The user stays on the login screen with the address and password as typed, ready to try
        // again.
        QCOMPARE(fixture.app.navigator()->currentScreen(), screen);
        QCOMPARE(screen->loginCard()->address()->text(), typedAddress);
        QCOMPARE(screen->loginCard()->password()->text(), password);
        fixture.checkHolderUnchanged();
    }

    void addressScreenRemembersNonEmptyFields_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("keychainAvailable");

        QTest::newRow("all typed") << QStringLiteral("10.0.0.5:8080") << QStringLiteral("admin")
                                   << QStringLiteral("secret") << true;
        // An empty user name must leave the stored "old-user" in place rather than overwrite it
        // with an empty value.
        QTest::newRow("empty user name keeps the old one")
            << QStringLiteral("10.0.0.5:8080") << QString() << QStringLiteral("secret") << true;
        // With every field empty, nothing stored is touched. With no address, no login body is
        // checked either.
        QTest::newRow("all empty keep everything") << QString() << QString() << QString() << true;
        // Secret store off: the address and user name are still saved and the login is still sent,
        // but the old password stays in the store.
        QTest::newRow("no keychain service: login still tried")
            << QStringLiteral("10.0.0.5:8080") << QStringLiteral("admin") << QStringLiteral("secret") << false;
    }

    void addressScreenRemembersNonEmptyFields()
    {
        QFETCH(QString, address);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, keychainAvailable);

        LoginFixture fixture;
        QSettings settings;
        settings.setValue(QStringLiteral("ip"), QStringLiteral("old-ip"));
        settings.setValue(QStringLiteral("username"), QStringLiteral("old-user"));
        QVERIFY(WAIT_FOR_TASK(fixture.secrets->write(QStringLiteral("password"), QStringLiteral("old-password"))));
        auto *screen = fixture.openFromHome<Connect_Via_IP_Address_Screen>(QStringLiteral("ipCard"));
        QVERIFY(screen);
        // Switched off only after the screen has opened and prefilled, so the row affects only
        // what is saved on connect.
        fixture.secrets->setAvailable(keychainAvailable);
        // The requests go to the fake logger whatever the typed address, so the login is seen.
        fill(screen->loginCard(), address.isEmpty() ? QString() : fixture.logger.address(), username, password);
        screen->loginCard()->connectButton()->click();
        // Either outcome ends the wait, an error popup or the dashboard, because the rows differ
        // in whether the login succeeds.
        QTRY_VERIFY(fixture.app.dialog(QStringLiteral("errorPopup"))
            || qobject_cast<Device_Info_Screen *>(fixture.app.navigator()->currentScreen()));

        // An address that was typed is saved as typed, the fake logger's address. An empty one
        // keeps "old-ip".
        QCOMPARE(
            remembered(QStringLiteral("ip")), address.isEmpty() ? QStringLiteral("old-ip") : fixture.logger.address());
        QCOMPARE(remembered(QStringLiteral("username")), username.isEmpty() ? QStringLiteral("old-user") : username);
        // The store is made available again before its contents are read back for the check.
        fixture.secrets->setAvailable(true);
        // The expected password is "old-password" when the field was empty or the store was off.
        // Otherwise it is the typed password.
        QCOMPARE(fixture.secrets->secrets().value(QStringLiteral("password")),
            password.isEmpty() || !keychainAvailable ? QStringLiteral("old-password") : password);
        if (!address.isEmpty()) {
            // The login is attempted with the fields as they are, empty ones included.
            QCOMPARE(loginBody(lastLoginRequest(fixture.logger)),
                jsonText({ { "username", username.toStdString() }, { "password", password.toStdString() } }));
        }
        // The password never reaches the preferences.
        const QStringList keys = QSettings().allKeys();
        for (const QString &key : keys) {
            // Every preference value is compared with the password. An empty password is skipped,
            // because it would match any empty value.
            QVERIFY2(password.isEmpty() || QSettings().value(key).toString() != password, qPrintable(key));
        }
    }

    // --- WiFi ---

    void wifiCheck_data()
    {
        QTest::addColumn<QString>("language");
        // "<logger>" stands for the fake logger's address; "<none>" for no gateway.
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("platformError");
        // How the logger answers the probe: "" as a logger does (401), "200", "500", "no answer".
        QTest::addColumn<QString>("fault");
        // The status the screen is expected to end on: "true" for a logger, "false" for anything
        // else, or the platform's error text itself.
        QTest::addColumn<QString>("status");

        const QString logger = QStringLiteral("<logger>");
        const QString none = QStringLiteral("<none>");
        // With no gateway, no probe is sent and the screen reports that it is not on a logger.
        QTest::newRow("no gateway") << QStringLiteral("tr") << none << QString() << QString()
                                    << QStringLiteral("false");
        // The gateway is the fake logger. Its normal refusal of an empty login is what marks it as
        // a logger.
        QTest::newRow("logger: tr") << QStringLiteral("tr") << logger << QString() << QString()
                                    << QStringLiteral("true");
        QTest::newRow("logger: en") << QStringLiteral("en") << logger << QString() << QString()
                                    << QStringLiteral("true");
        // A 200 reply to an empty login is taken to mean a device other than the logger.
        QTest::newRow("router that accepts anything")
            << QStringLiteral("tr") << logger << QString() << QStringLiteral("200") << QStringLiteral("false");
        QTest::newRow("router with another refusal")
            << QStringLiteral("tr") << logger << QString() << QStringLiteral("500") << QStringLiteral("false");
        // A probe that gets no answer within its 300 ms limit counts as not a logger, not as an
        // error.
        QTest::newRow("gateway silent past the probe limit")
            << QStringLiteral("tr") << logger << QString() << QStringLiteral("no answer") << QStringLiteral("false");
        // A platform error while looking up the gateway becomes the status itself. The same text
        // is shown on the error body.
        QTest::newRow("platform error") << QStringLiteral("en") << none << QStringLiteral("/proc/net/route: denied")
                                        << QString() << QStringLiteral("/proc/net/route: denied");
    }

    void wifiCheck()
    {
        QFETCH(QString, language);
        QFETCH(QString, gateway);
        QFETCH(QString, platformError);
        QFETCH(QString, fault);
        QFETCH(QString, status);

        LoginFixture fixture(language);
        // 30 s is far beyond QTRY_COMPARE's default wait, so the no-answer row can only finish
        // through the 300 ms second limit.
        RequestTimeLimits::set(30s, 300ms);
        const QString address = fixture.logger.address();
        if (!platformError.isEmpty()) {
            // The gateway double answers with a failure carrying the row's text, and with no
            // address.
            fixture.gateway->setAnswer(failure(platformError));
        } else if (gateway == QLatin1String("<logger>")) {
            // The gateway address is the fake logger's, port included, so the probe reaches the
            // fake logger.
            fixture.gateway->setAnswer(std::optional<QString>(address));
        }
        if (fault == QLatin1String("200")) {
            fixture.logger.setFault(
                loginPath, FakeFault::status(200, { { "username", "" }, { "token", "t" }, { "user_type", 1 } }));
        } else if (fault == QLatin1String("500")) {
            fixture.logger.setFault(loginPath, FakeFault::status(500, { { "msg", "Hata" } }));
        } else if (fault == QLatin1String("no answer")) {
            fixture.logger.setFault(loginPath, FakeFault::noAnswer());
        }
        // The address screen's value is not taken over.
        QSettings().setValue(QStringLiteral("ip"), QStringLiteral("10.0.0.5"));

        auto *screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        // Right after opening, the status is still "start", and the checking body with its waiting
        // text is shown.
        QCOMPARE(screen->status(), QStringLiteral("start"));
        auto *bodies = CHECKED_CHILD(screen, QStackedWidget, "statusBodies");
        QCOMPARE(bodies->currentWidget()->objectName(), QStringLiteral("checkingBody"));
        QCOMPARE(labelText(screen, QStringLiteral("checkingText")),
            trEn(QStringLiteral("Bağlantı durumu kontrol ediliyor, lütfen bekleyiniz."),
                QStringLiteral("Checking connection status, please wait.")));

        QTRY_COMPARE(screen->status(), status);
        // The gateway is asked exactly once. The logger receives a single request, and only when
        // there is a gateway to probe.
        QCOMPARE(fixture.gateway->queries(), 1);
        const bool probed = gateway == QLatin1String("<logger>");
        QCOMPARE(fixture.logger.requests().size(), probed ? 1 : 0);
        if (probed) {
            // The probe is a login with an empty user name and an empty password.
            QCOMPARE(loginBody(fixture.logger.lastRequest()), jsonText({ { "username", "" }, { "password", "" } }));
        }

        PopupDialog *info = fixture.app.dialog(QStringLiteral("infoPopup"));
        if (status == QLatin1String("true")) {
            // For a logger, the login card replaces the status body, its address is filled with
            // the gateway address, and a success popup opens.
            QCOMPARE(bodies->currentWidget(), screen->loginCard());
            QCOMPARE(screen->loginCard()->address()->text(), address);
            QVERIFY(info);
            QCOMPARE(labelText(info, QStringLiteral("popupTitle")),
                trEn(QStringLiteral("Başarılı"), QStringLiteral("Successful")));
            QCOMPARE(labelText(info, QStringLiteral("popupMessage")),
                trEn(QStringLiteral("Wi-Fi ayarları başarıyla alındı\nIP adresi otomatik olarak dolduruldu."),
                    QStringLiteral("Wi-Fi settings received successfully \nIP address automatically filled in.")));
        } else if (status == QLatin1String("false")) {
            QVERIFY(!info);
            QCOMPARE(bodies->currentWidget()->objectName(), QStringLiteral("notLoggerBody"));
            // Not a logger: no popup is shown, the not-logger body is displayed, and the address
            // field stays empty.
            QCOMPARE(screen->loginCard()->address()->text(), QString());
        } else {
            QVERIFY(!info);
            QCOMPARE(bodies->currentWidget()->objectName(), QStringLiteral("unexpectedErrorBody"));
            QCOMPARE(labelText(screen, QStringLiteral("unexpectedErrorTitle")),
                trEn(QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz"),
                    QStringLiteral("Unexpected error\nPlease try again")));
            QCOMPARE(labelText(screen, QStringLiteral("errorText")), platformError);
            // Plain text format stops a platform message that contains markup from being rendered.
            QCOMPARE(CHECKED_CHILD(screen, QLabel, "errorText")->textFormat(), Qt::PlainText);
        }
    }

    void wifiHelpTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("networkName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("tr, factory access point")
            << QStringLiteral("tr") << QString() << QString()
            << QStringList { QStringLiteral("Bağlı olduğunuz WiFi, Vantrel cihazına ait değil."),
                   QStringLiteral("Vantrel cihazına bağlanmak için WiFi ayarlarına gidiniz."),
                   QStringLiteral("WiFi adı: VantrelAP, WiFi şifresi: 503918274"),
                   QStringLiteral("WiFi Ayarlarını Aç") };
        QTest::newRow("en, factory access point")
            << QStringLiteral("en") << QString() << QString()
            << QStringList { QStringLiteral("The WiFi you are connected to does not belong to the Vantrel device."),
                   QStringLiteral("Go to WiFi settings to connect to the Vantrel device."),
                   QStringLiteral("WiFi name: VantrelAP, WiFi password: 503918274"),
                   QStringLiteral("Open WiFi Setting") };
        // A network name with markup and a password containing %1 check that stored access point
        // values are shown literally, with no HTML rendering and no argument substitution.
        QTest::newRow("en, access point set up otherwise")
            << QStringLiteral("en") << QStringLiteral("Station<b>7</b>") << QStringLiteral("%1 pass")
            << QStringList { QStringLiteral("The WiFi you are connected to does not belong to the Vantrel device."),
                   QStringLiteral("Go to WiFi settings to connect to the Vantrel device."),
                   QStringLiteral("WiFi name: Station<b>7</b>, WiFi password: %1 pass"),
                   QStringLiteral("Open WiFi Setting") };
    }

    void wifiHelpTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, networkName);
        QFETCH(QString, password);
        QFETCH(QStringList, texts);

        LoginFixture fixture(language);
        // An empty network name means no access point keys are written, so the screen shows its
        // built-in name and password.
        if (!networkName.isEmpty()) {
            QSettings settings;
            settings.setValue(LoggerAccessPoint::networkNameKey, networkName);
            settings.setValue(LoggerAccessPoint::passwordKey, password);
        }
        auto *screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        // No gateway answer is set, so the check ends in "false" and the help texts appear.
        QTRY_COMPARE(screen->status(), QStringLiteral("false"));
        QCOMPARE(labelText(screen, QStringLiteral("notLoggerText")), texts.at(0));
        QCOMPARE(labelText(screen, QStringLiteral("joinText")), texts.at(1));
        QCOMPARE(labelText(screen, QStringLiteral("accessPointText")), texts.at(2));
        QCOMPARE(CHECKED_CHILD(screen, QLabel, "accessPointText")->textFormat(), Qt::PlainText);
        auto *open = CHECKED_CHILD(screen, QPushButton, "openWifiSettingsButton");
        QCOMPARE(open->text(), texts.at(3));
        QCOMPARE(open->accessibleName(), texts.at(3));
    }

    void openWifiSettingsReachesThePlatformOnce()
    {
        LoginFixture fixture;
        auto *screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        QTRY_COMPARE(screen->status(), QStringLiteral("false"));
        // One click must reach the platform opener exactly once and leave the status as it was.
        QTest::mouseClick(CHECKED_CHILD(screen, QPushButton, "openWifiSettingsButton"), Qt::LeftButton);
        QCOMPARE(fixture.settingsOpener->openings(), 1);
        QCOMPARE(screen->status(), QStringLiteral("false"));
        // Nothing repeats the check.
        QTest::qWait(50);
        // After a short wait the gateway has still been queried only once, so opening the settings
        // does not start a new check.
        QCOMPARE(fixture.gateway->queries(), 1);
    }

    void closingDuringTheProbeShowsNothing()
    {
        LoginFixture fixture;
        fixture.loginBefore();
        fixture.gateway->setAnswer(std::optional<QString>(fixture.logger.address()));
        // The logger's 401 arrives after the screen has gone.
        fixture.logger.setFault(loginPath, FakeFault::delayed(200ms));
        // A QPointer becomes null when its object is deleted. The test uses this to confirm that
        // popping the screen destroys it.
        QPointer<WifiConnectionScreen> screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        // Waits until the probe has reached the logger, so the screen is closed while the request
        // is still in flight.
        QTRY_COMPARE(fixture.logger.requests().size(), 1);
        QVERIFY(fixture.app.navigator()->pop());
        AppFixture::settle();
        QVERIFY(screen.isNull());

        // 400 ms is twice the 200 ms delay, which leaves time for the late answer to arrive and be
        // ignored.
        QTest::qWait(400);
        // No popup opens, nothing is pushed onto the stack, and the earlier login stays in the
        // holder: the late answer has no effect.
        QVERIFY(fixture.app.navigator()->openDialogs().isEmpty());
        QVERIFY(qobject_cast<Choose_Function_Screen *>(fixture.app.navigator()->currentScreen()));
        QCOMPARE(fixture.app.navigator()->screens().size(), 1);
        fixture.checkHolderUnchanged();
    }

    void wifiPrefillAndRemember()
    {
        LoginFixture fixture;
        QSettings settings;
        // The WiFi screen uses its own keys, wifi_username and wifi_password. The address screen's
        // username and ip are also set, to show that this screen neither reads nor writes them.
        settings.setValue(QStringLiteral("wifi_username"), QStringLiteral("field-user"));
        settings.setValue(QStringLiteral("username"), QStringLiteral("address-screen-user"));
        settings.setValue(QStringLiteral("ip"), QStringLiteral("10.0.0.5"));
        QVERIFY(WAIT_FOR_TASK(fixture.secrets->write(QStringLiteral("wifi_password"), QStringLiteral("field-pw"))));
        fixture.gateway->setAnswer(std::optional<QString>(fixture.logger.address()));

        auto *screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        QTRY_COMPARE(screen->status(), QStringLiteral("true"));
        DeviceLoginCard *card = screen->loginCard();
        QCOMPARE(card->username()->text(), QStringLiteral("field-user"));
        QCOMPARE(card->password()->text(), QStringLiteral("field-pw"));
        // The success popup is closed before the form is edited.
        CHECKED_FOUND(fixture.app.dialog(QStringLiteral("infoPopup")))->closeDialog();

        // The user name is emptied, the password typed anew.
        card->username()->clear();
        card->password()->setText(QStringLiteral("new-pw"));
        // An empty user name makes the login fail. The stored values below are still expected to
        // be updated on connect.
        card->connectButton()->click();
        QTRY_VERIFY(fixture.app.dialog(QStringLiteral("errorPopup")));

        // The emptied user name keeps the stored one, while the newly typed password replaces the
        // stored WiFi password.
        QCOMPARE(remembered(QStringLiteral("wifi_username")), QStringLiteral("field-user"));
        QCOMPARE(fixture.secrets->secrets().value(QStringLiteral("wifi_password")), QStringLiteral("new-pw"));
        // Never the address, and never the address screen's values.
        QCOMPARE(remembered(QStringLiteral("ip")), QStringLiteral("10.0.0.5"));
        QCOMPARE(remembered(QStringLiteral("username")), QStringLiteral("address-screen-user"));
        // The address screen's password key is never created by the WiFi screen.
        QVERIFY(!fixture.secrets->secrets().contains(QStringLiteral("password")));
    }

    void wifiLogin_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("password");
        // An empty errorTitle means the login should succeed. Otherwise it holds the popup title
        // expected in that language.
        QTest::addColumn<QString>("errorTitle");

        QTest::newRow("success") << QStringLiteral("tr") << QStringLiteral("secret") << QString();
        // Unlike the address screen, whose failure title is English in both languages, the WiFi
        // screen's title follows the language: Turkish for "tr", "Failed to Login." for "en".
        QTest::newRow("failure: tr") << QStringLiteral("tr") << QStringLiteral("wrong")
                                     << QStringLiteral("Giriş Yapılamadı.");
        QTest::newRow("failure: en") << QStringLiteral("en") << QStringLiteral("wrong")
                                     << QStringLiteral("Failed to Login.");
    }

    void wifiLogin()
    {
        QFETCH(QString, language);
        QFETCH(QString, password);
        QFETCH(QString, errorTitle);

        LoginFixture fixture(language);
        fixture.loginBefore();
        fixture.gateway->setAnswer(std::optional<QString>(fixture.logger.address()));
        auto *screen = fixture.openFromHome<WifiConnectionScreen>(QStringLiteral("wifiCard"));
        QVERIFY(screen);
        QTRY_COMPARE(screen->status(), QStringLiteral("true"));
        CHECKED_FOUND(fixture.app.dialog(QStringLiteral("infoPopup")))->closeDialog();

        DeviceLoginCard *card = screen->loginCard();
        // The filled-in address can be edited, blanks removed as on the address screen.
        QTest::keyClicks(card->address(), QStringLiteral(" "));
        QCOMPARE(card->address()->text(), fixture.logger.address());
        card->username()->setText(QStringLiteral("admin"));
        card->password()->setText(password);
        card->connectButton()->click();

        if (errorTitle.isEmpty()) {
            QTRY_VERIFY(qobject_cast<Device_Info_Screen *>(fixture.app.navigator()->currentScreen()));
            QCOMPARE(fixture.holder().ip(), std::optional<QString>(fixture.logger.address()));
            QCOMPARE(fixture.holder().username(), std::optional<QString>(QStringLiteral("admin")));
            QCOMPARE(fixture.holder().userType(), std::optional<int>(2));
            // Back from the dashboard: the form as it was left.
            QVERIFY(fixture.app.navigator()->pop());
            QCOMPARE(fixture.app.navigator()->currentScreen(), screen);
            QCOMPARE(screen->status(), QStringLiteral("true"));
            QCOMPARE(card->password()->text(), password);
        } else {
            QTRY_VERIFY(fixture.app.dialog(QStringLiteral("errorPopup")));
            PopupDialog *error = fixture.app.dialog(QStringLiteral("errorPopup"));
            QCOMPARE(labelText(error, QStringLiteral("popupTitle")), errorTitle);
            QCOMPARE(labelText(error, QStringLiteral("popupMessage")), wrongLogin);
            QVERIFY(!fixture.app.dialog(QStringLiteral("loadingDialog")));
            // After a failure the screen stays on the login card with status "true".
            QCOMPARE(screen->status(), QStringLiteral("true"));
            fixture.checkHolderUnchanged();
        }
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc include
// supplies the meta-object code for this class, which is defined in the .cpp.
QTEST_MAIN(TestLoginScreens)
#include "tst_login_screens.moc"
