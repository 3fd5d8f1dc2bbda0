// The station identity and the Ravnet forwarding screens against the fake logger: how the fields
// are filled and filtered, what a save sends, and what is refused.

#include "support/checked_child.h"
#include "support/contrast.h"
#include "support/dashboard_fixture.h"
#include "support/printed_lines.h"

#include "components/navigator.h"
#include "components/settings_form.h"
#include "components/switch_button.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_settings_state.h"
#include "routes/fake_status_state.h"
#include "screens/device_info_screen.h"
#include "screens/ravnet_settings_screen.h"
#include "screens/station_settings_screen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using Json = nlohmann::ordered_json;
using namespace Qt::Literals::StringLiterals;

namespace {

// The two endpoints whose requests the fake logger records. The tests filter its request log by
// this path and an HTTP method.
const QString stationPath = QStringLiteral("/api/v1/station-settings");
const QString ravnetPath = QStringLiteral("/api/v1/ravnet-settings");
// These texts are compared verbatim because init sets the locale to "tr". connectionError is the
// message both for a dropped connection and for a 200 reply whose port is not a number (see
// ravnetLoadFailure_data).
const QString connectionError = QStringLiteral("Bağlantı hatası!");
const QString setupFailedTitle = QStringLiteral("Kurulum Düzenlenemedi!");
// This is the popup message when Apply finds the Ravnet port outside 1..65535.
const QString portWarning = QStringLiteral("Port Numarası 1 ile 65535 arasında olmak zorundadır");
// The uuid is fixed so that the PUT body and the holder's stored settings can be compared as whole
// values.
const QString stationUuid = QStringLiteral("5b0e6c52-81a4-4b7c-9d1e-3f2a6c8b9d10");

// Replaces a field's whole text by typing, so the field's validator judges every key as it would a
// user's keystroke. Select-all plus one Backspace empties the field first. An empty text then
// types nothing and leaves the field empty.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestStationAndRavnetSettings : public QObject
{
    Q_OBJECT

private:
    // The fixture is rebuilt in init and dropped in cleanup, so no request log, fault or held
    // settings carry over from one test row to the next.
    std::unique_ptr<DashboardFixture> m_fixture;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }
    // The notifier the station screen takes its settings from, and the one a successful station
    // save writes back to and signals on.
    DeviceManagerNotifier &holder() { return app().context().deviceManagerNotifier(); }

    // Logs in, then puts the settings into the holder before the screen is opened, so the fields
    // show them without any GET to the logger. With nullopt nothing is put in:
    // stationNotReadIsNotWritten then sees an empty name and a region of "0".
    StationSettingsScreen *openStation(const std::optional<StationSettings> &held)
    {
        m_fixture->logIn(1);
        if (held) {
            holder().setStationSettings(*held);
        }
        return app().openScreen(new StationSettingsScreen);
    }

    // This screen reads its settings from the logger when opened, so it waits for the loading
    // dialogs to close before returning. With a fault set on ravnetPath, the wait ends with an
    // error popup shown instead of filled fields.
    RavnetSettingsScreen *openRavnet()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new RavnetSettingsScreen);
        app().waitForLoadingDialogs();
        return screen;
    }

    QList<FakeRequest> requestsTo(const QString &path, const QByteArray &method)
    {
        return m_fixture->requestsTo(path, method);
    }

    // Apply, confirmed, until the logger has answered.
    void applyConfirmed(QWidget *screen)
    {
        // The question popup only appears after Apply. Waiting for the loading dialogs lets the
        // requests and popups checked next exist before the caller looks.
        AppFixture::click(screen, QStringLiteral("applyButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
    }

    // Only qduRbn varies between tests. It is the text split into the region, basin and
    // station-number fields; code, name and uuid stay fixed.
    static StationSettings held(const QString &qduRbn)
    {
        return {
            .code = QStringLiteral("KB-01"), .qduRbn = qduRbn, .name = QStringLiteral("Karasu"), .uuid = stationUuid
        };
    }

private Q_SLOTS:
    // A Turkish locale makes every title and message compared below come out in Turkish.
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        app().context().setLocale(QStringLiteral("tr"));
    }

    void cleanup() { m_fixture.reset(); }

    // qduRbn is split on '-' and shown only when it gives exactly three parts. "7--12" gives 7,
    // empty, 12, and the empty part is kept. Any other count shows 0 in all three fields. "-5-0-0"
    // splits into four parts with an empty first one, so it also falls back to zeros.
    void stationFieldsFromTheHolder_data()
    {
        QTest::addColumn<QString>("qduRbn");
        QTest::addColumn<QStringList>("parts");

        QTest::newRow("three parts") << QStringLiteral("12-3-45") << QStringList { u"12"_s, u"3"_s, u"45"_s };
        QTest::newRow("zeros") << QStringLiteral("0-0-0") << QStringList { u"0"_s, u"0"_s, u"0"_s };
        QTest::newRow("an empty part stays empty") << QStringLiteral("7--12") << QStringList { u"7"_s, u""_s, u"12"_s };
        QTest::newRow("no separator") << QStringLiteral("12345") << QStringList { u"0"_s, u"0"_s, u"0"_s };
        QTest::newRow("two parts") << QStringLiteral("1-2") << QStringList { u"0"_s, u"0"_s, u"0"_s };
        QTest::newRow("four parts") << QStringLiteral("1-2-3-4") << QStringList { u"0"_s, u"0"_s, u"0"_s };
        QTest::newRow("a minus sign splits once more")
            << QStringLiteral("-5-0-0") << QStringList { u"0"_s, u"0"_s, u"0"_s };
    }

    void stationFieldsFromTheHolder()
    {
        QFETCH(QString, qduRbn);
        QFETCH(QStringList, parts);

        StationSettingsScreen *screen = openStation(held(qduRbn));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "stationNameField")->text(), QStringLiteral("Karasu"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "stationCodeField")->text(), QStringLiteral("KB-01"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "regionField")->text(), parts.at(0));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "basinField")->text(), parts.at(1));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "stationNumberField")->text(), parts.at(2));
        QLineEdit *uuid = CHECKED_CHILD(screen, QLineEdit, "stationUuidField");
        QCOMPARE(uuid->text(), stationUuid);
        QVERIFY(uuid->isReadOnly());
        // Nothing is read from the logger.
        QVERIFY(requestsTo(stationPath, "GET").isEmpty());
    }

    // Each part accepts one leading minus and at most four digits. A character that does not fit
    // is dropped while typing. "12345" keeps "1234". "--1" keeps the first minus, drops the second
    // and keeps the 1. "1-2" drops the minus because it comes after a digit.
    void qduRbnFieldsTakeASignAndFourDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("a fifth digit") << QStringLiteral("12345") << QStringLiteral("1234");
        QTest::newRow("a letter is dropped") << QStringLiteral("1a2") << QStringLiteral("12");
        QTest::newRow("a leading minus") << QStringLiteral("-12") << QStringLiteral("-12");
        QTest::newRow("a second minus") << QStringLiteral("--1") << QStringLiteral("-1");
        QTest::newRow("a minus after a digit") << QStringLiteral("1-2") << QStringLiteral("12");
    }

    void qduRbnFieldsTakeASignAndFourDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);

        StationSettingsScreen *screen = openStation(held(QStringLiteral("1-2-3")));
        // All three parts follow the same rule, and each field is retyped on its own.
        for (const QString &name :
            { QStringLiteral("regionField"), QStringLiteral("basinField"), QStringLiteral("stationNumberField") }) {
            QLineEdit *edit = CHECKED_CHILD(screen, QLineEdit, name);
            retype(edit, typed);
            QCOMPARE(edit->text(), shown);
        }
    }

    void qduRbnFieldKeepsTheBeginningThatFits()
    {
        StationSettingsScreen *screen = openStation(held(QStringLiteral("1234-0-0")));
        QLineEdit *region = CHECKED_CHILD(screen, QLineEdit, "regionField");
        // A letter typed between the digits keeps what comes before it.
        region->setCursorPosition(2);
        QTest::keyClicks(region, QStringLiteral("a"));
        QCOMPARE(region->text(), QStringLiteral("12"));
        // A pasted text keeps its beginning that fits.
        region->clear();
        QApplication::clipboard()->setText(QStringLiteral("1a2"));
        region->paste();
        QCOMPARE(region->text(), QStringLiteral("1"));
    }

    void stationSaveSendsAndTellsTheHolder()
    {
        StationSettingsScreen *screen = openStation(held(QStringLiteral("12-3-45")));
        int notified = 0;
        // Counts every changed signal from the holder during the save. The connection's context is
        // the test object, which lives until the process ends.
        connect(&holder(), &DeviceManagerNotifier::changed, this, [&notified] { ++notified; });
        retype(CHECKED_CHILD(screen, QLineEdit, "stationNameField"), QStringLiteral("Karasu Yeni"));
        // A region of "-5", an emptied basin and the kept "45" are joined with '-' into "-5--45",
        // which is the qdu_rbn the PUT must carry.
        retype(CHECKED_CHILD(screen, QLineEdit, "regionField"), QStringLiteral("-5"));
        CHECKED_CHILD(screen, QLineEdit, "basinField")->clear();
        applyConfirmed(screen);

        QCOMPARE(
            app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Kaydedildi"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("İstasyon Bilgileri Güncellendi"));
        const QList<FakeRequest> puts = requestsTo(stationPath, "PUT");
        QCOMPARE(puts.size(), 1);
        // ordered_json keeps insertion order, and the dumped texts are compared. So the PUT body
        // must hold the same keys in this exact order with these values.
        const Json expected = { { "code", "KB-01" }, { "qdu_rbn", "-5--45" }, { "name", "Karasu Yeni" },
            { "uuid", stationUuid.toStdString() } };
        QCOMPARE(QString::fromStdString(puts.first().json().dump()), QString::fromStdString(expected.dump()));
        // After a successful PUT, the holder holds exactly what was sent, including the joined
        // qdu_rbn.
        const StationSettings stored { QStringLiteral("KB-01"), QStringLiteral("-5--45"), QStringLiteral("Karasu Yeni"),
            stationUuid };
        QVERIFY(holder().stationSettings() == stored);
        QVERIFY(notified > 0);
        // The screen stays open with what was typed.
        QVERIFY(app().navigator()->contains(screen));
        // The field shows "-5" as typed; it is not rebuilt from the stored qdu_rbn.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "regionField")->text(), QStringLiteral("-5"));
    }

    void stationCancelSendsNothing()
    {
        StationSettingsScreen *screen = openStation(held(QStringLiteral("12-3-45")));
        retype(CHECKED_CHILD(screen, QLineEdit, "stationCodeField"), QStringLiteral("X"));
        AppFixture::click(screen, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("İstasyon Bilgileri Değiştirilecek"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        // Gives the event loop time, so that any request started by Cancel would already be in the
        // log when it is checked.
        QTest::qWait(50);
        QVERIFY(requestsTo(stationPath, "PUT").isEmpty());
        QCOMPARE(holder().stationSettings()->code, QStringLiteral("KB-01"));
    }

    // Both rows leave no usable uuid: no settings at all in the holder, or settings whose uuid is
    // empty.
    void stationNotReadIsNotWritten_data()
    {
        QTest::addColumn<bool>("held");

        QTest::newRow("the dashboard never read them") << false;
        QTest::newRow("read without a uuid") << true;
    }

    // In either case Apply stops with a warning popup at once. No question is asked and no PUT is
    // sent.
    void stationNotReadIsNotWritten()
    {
        QFETCH(bool, held);

        // The class name is needed because the local bool fetched above hides the member function
        // held.
        StationSettings withoutUuid = TestStationAndRavnetSettings::held(QStringLiteral("1-2-3"));
        withoutUuid.uuid.clear();
        // std::optional(withoutUuid) and std::nullopt are given a common type through the
        // conditional, so one call covers both rows.
        StationSettingsScreen *screen = openStation(held ? std::optional(withoutUuid) : std::nullopt);
        if (!held) {
            QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "stationNameField")->text(), QString());
            QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "regionField")->text(), QStringLiteral("0"));
        }
        AppFixture::click(screen, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Uyarı"));
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        QVERIFY(requestsTo(stationPath, "PUT").isEmpty());
    }

    // A 400 with a "msg" field shows that text. A reset connection shows connectionError. Both
    // share the title setupFailedTitle.
    void stationSaveFailureKeepsTheHolder_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("logger refuses") << FakeFault::status(400, { { "msg", "Geçersiz istasyon ayarları" } })
                                        << QStringLiteral("Geçersiz istasyon ayarları");
        QTest::newRow("connection dropped") << FakeFault::reset() << connectionError;
    }

    void stationSaveFailureKeepsTheHolder()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        StationSettingsScreen *screen = openStation(held(QStringLiteral("12-3-45")));
        retype(CHECKED_CHILD(screen, QLineEdit, "stationNameField"), QStringLiteral("Yeni"));
        // The fault applies only to PUT on this path, so nothing else the screen does is affected.
        logger().setFault(stationPath, fault, "PUT");
        applyConfirmed(screen);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), setupFailedTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // After a failed save the holder keeps the old name while the field keeps the new one, so
        // the user can retry without retyping.
        QCOMPARE(holder().stationSettings()->name, QStringLiteral("Karasu"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "stationNameField")->text(), QStringLiteral("Yeni"));
    }

    // A label stands level with its field whether or not the field shows the note of a text longer
    // than it holds: beside it on a wide window, centred on the field and not on field and note; above
    // it on a narrow one, as tall as the label of a plain field.
    void labelsLineUpWithTheirFields_data()
    {
        // Rows cover 4 widths × with/without note × 4 fields, 32 in all, named like
        // "stationNameField, 360 px, with its note".
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("held");
        const QList<std::array<QString, 3>> fields {
            { u"station"_s, u"stationNameField"_s, u"name"_s },
            { u"station"_s, u"stationUuidField"_s, u"uuid"_s },
            { u"ravnet"_s, u"serverUrlField"_s, u"ravnet_server_url"_s },
            { u"ravnet"_s, u"securityCodeField"_s, u"ravnet_security_code"_s },
        };
        // 768 is the first width at which the test below expects the label beside the field rather
        // than above it.
        for (const int width : { 360, 768, 1280, 1920 }) {
            for (const bool held : { false, true }) {
                for (const auto &[form, field, key] : fields) {
                    QTest::addRow("%s, %d px%s", qPrintable(field), width, held ? ", with its note" : "")
                        << form << field << key << width << held;
                }
            }
        }
    }

    void labelsLineUpWithTheirFields()
    {
        QFETCH(QString, form);
        QFETCH(QString, fieldName);
        QFETCH(QString, key);
        QFETCH(int, width);
        QFETCH(bool, held);
        app().navigator()->window()->resize(width, 900);
        // Longer than any line edit holds.
        const QString text = held ? u"Baraj "_s.repeated(6000) : u"KB-01"_s;
        QWidget *screen = nullptr;
        if (form == u"station"_s) {
            StationSettings settings = this->held(u"1-2-3"_s);
            (key == u"name"_s ? settings.name : settings.uuid) = text;
            screen = openStation(settings);
        } else {
            // Ravnet rows put the text into the fake logger's settings under its JSON key. The
            // screen then reads it back on open.
            logger().state().area<FakeSettingsState>().ravnetSettings[key.toStdString()] = text.toStdString();
            screen = openRavnet();
        }
        QLineEdit *edit = CHECKED_CHILD(screen, QLineEdit, fieldName);
        QLabel *label = nullptr;
        // The label belongs to the edit through its buddy's focus proxy. If several labels match,
        // the last one found is used.
        for (QLabel *candidate : screen->findChildren<QLabel *>(u"rowLabel"_s)) {
            if (candidate->buddy() && candidate->buddy()->focusProxy() == edit) {
                label = candidate;
            }
        }
        QVERIFY(label);
        // The note is looked up inside the field's own "<fieldName>Place" container, so another
        // field's note cannot satisfy the check.
        const auto *note
            = CHECKED_CHILD(CHECKED_CHILD(screen, QWidget, fieldName + u"Place"_s), QLabel, "heldTextNote");
        // Waits for visibility because the note is shown or hidden only after the text and layout
        // have been processed.
        QTRY_COMPARE_WITH_TIMEOUT(note->isVisible(), held, 5000);

        const auto top = [screen](const QWidget *widget) { return widget->mapTo(screen, QPoint(0, 0)).y(); };
        if (width >= 768) {
            // Centres are computed in doubles, so an odd height halves exactly. A 1 px tolerance
            // then allows rounding between the two widgets.
            const auto centre = [top](const QWidget *widget) { return top(widget) + widget->height() / 2.0; };
            QTRY_VERIFY2_WITH_TIMEOUT(label->isVisible() && qAbs(centre(label) - centre(edit)) <= 1.0,
                qPrintable(QStringLiteral("off by %1 px").arg(centre(label) - centre(edit))), 5000);
            return;
        }
        // The label of a plain field of the same text in a row of the same width.
        const std::unique_ptr<QWidget> plain(
            SettingsForm::labelledRow(label->text(), SettingsForm::textField(u"plainField"_s, u"hint"_s)));
        plain->resize(label->parentWidget()->width(), 400);
        plain->show();
        const auto *plainLabel = CHECKED_CHILD(plain.get(), QLabel, "rowLabel");
        // The label must match the reference height and end at or above the edit's top, so the
        // note never pushes the label taller or over the field.
        QTRY_VERIFY_WITH_TIMEOUT(plainLabel->height() > 0 && label->height() == plainLabel->height()
                && top(edit) >= top(label) + label->height(),
            5000);
    }

    // Every field that takes the focus shows it with a frame a keyboard user sees, in both themes and
    // after a change of theme: 3:1 against what surrounds the field and against the field unfocused.
    void focusedFieldsShowTheirFrame_data()
    {
        // Each form gets four rows: opened light, opened dark, and opened in one theme then
        // switched to the other.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("openedDark");
        QTest::addColumn<bool>("dark");
        for (const QString &form : { u"station"_s, u"ravnet"_s }) {
            QTest::addRow("%s, light", qPrintable(form)) << form << false << false;
            QTest::addRow("%s, dark", qPrintable(form)) << form << true << true;
            QTest::addRow("%s, turned dark while open", qPrintable(form)) << form << false << true;
            QTest::addRow("%s, turned light while open", qPrintable(form)) << form << true << false;
        }
    }

    void focusedFieldsShowTheirFrame()
    {
        QFETCH(QString, form);
        QFETCH(bool, openedDark);
        QFETCH(bool, dark);
        // isavalable is called with openedDark before the screen is built and with dark after.
        // Rows where the two differ therefore change the theme while the screen is open.
        app().theme().isavalable(openedDark);
        QWidget *screen = form == u"station"_s ? static_cast<QWidget *>(openStation(held(u"1-2-3"_s))) : openRavnet();
        app().theme().isavalable(dark);
        // Lets the theme change and layout be processed before the frames are measured.
        AppFixture::settle();

        QStringList fields;
        QStringList faint;
        for (QWidget *child : screen->findChildren<QWidget *>()) {
            // A field counts if it is a line edit or combo box that is visible, enabled and
            // reachable with Tab. Hidden helper widgets are skipped.
            const bool field = qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child);
            if (!field || !child->isVisible() || !child->isEnabled() || !(child->focusPolicy() & Qt::TabFocus)) {
                continue;
            }
            fields.append(child->objectName());
            // Every frame under 3.0 is collected with two decimals, so one failure reports all
            // faint fields instead of stopping at the first.
            const double contrast = focusFrameContrast(child);
            if (contrast < 3.0) {
                faint.append(u"%1 at %2:1"_s.arg(child->objectName()).arg(contrast, 0, 'f', 2));
            }
        }
        // The station's name, code, three parts of its region and uuid; Ravnet's address, port, path,
        // station code and security code.
        QCOMPARE(fields.size(), form == u"station"_s ? 6 : 5);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u", "_s)));
    }

    void ravnetLoadShowsTheSettings()
    {
        // Captures printed output while it lives. applyConfirmed runs later in this test, so a
        // save's logging is checked too.
        PrintedLines printed;
        RavnetSettingsScreen *screen = openRavnet();
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QVERIFY(CHECKED_CHILD(screen, SwitchButton, "sendDataSwitch")->isChecked());
        // These values are the fake logger's stored Ravnet settings, read when the screen opens.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "serverUrlField")->text(), QStringLiteral("ravnet.example.org"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "serverPortField")->text(), QStringLiteral("8080"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "postPathField")->text(), QStringLiteral("/api/data"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "ravnetStationCodeField")->text(), QStringLiteral("ST-0001"));

        // The security code is hidden until revealed, and never printed.
        QLineEdit *secret = CHECKED_CHILD(screen, QLineEdit, "securityCodeField");
        QCOMPARE(secret->text(), QStringLiteral("fake-security-code"));
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        // The toggle is an action on the field named "<field>Visibility". Each trigger flips
        // between Password and Normal.
        auto *eye = CHECKED_CHILD(secret, QAction, "securityCodeFieldVisibility");
        eye->trigger();
        QCOMPARE(secret->echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        applyConfirmed(screen);
        for (const QString &line : PrintedLines::lines()) {
            QVERIFY2(!line.contains(QStringLiteral("fake-security-code")), qPrintable(line));
        }
    }

    // A refusal shows its "msg". A 200 reply whose port is the string "80" is treated like a
    // dropped connection and shows connectionError.
    void ravnetLoadFailure_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("logger refuses") << FakeFault::status(500, { { "msg", "Okunamadı" } })
                                        << QStringLiteral("Okunamadı");
        QTest::newRow("port is not a number") << FakeFault::reply(FakeResponse::json(200,
            { { "send_data_to_ravnet", true }, { "ravnet_server_url", "a" }, { "ravnet_server_port", "80" },
                { "ravnet_server_post_path", "/" }, { "ravnet_station_code", "s" }, { "ravnet_security_code", "c" } }))
                                              << connectionError;
        QTest::newRow("connection dropped") << FakeFault::reset() << connectionError;
    }

    void ravnetLoadFailure()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, message);

        logger().setFault(ravnetPath, fault);
        RavnetSettingsScreen *screen = openRavnet();
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Parametreler Okunamadı!"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), message);
        // After any load failure, the text fields show "N/A" and the switch is off, instead of
        // stale or partial values.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "serverPortField")->text(), QStringLiteral("N/A"));
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "securityCodeField")->text(), QStringLiteral("N/A"));
        QVERIFY(!CHECKED_CHILD(screen, SwitchButton, "sendDataSwitch")->isChecked());
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // "Apply" then stops at the port.
        AppFixture::click(screen, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), portWarning);
        QVERIFY(requestsTo(ravnetPath, "PUT").isEmpty());
    }

    // sent is 0 for rows that must be refused; otherwise it is the integer the logger must store.
    // The field takes a sign and at most five digits: "123456" shows "12345", and "00080" is sent
    // as 80.
    void ravnetPort_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sent");

        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("0") << 0;
        QTest::newRow("-1") << QStringLiteral("-1") << QStringLiteral("-1") << 0;
        QTest::newRow("65536") << QStringLiteral("65536") << QStringLiteral("65536") << 0;
        QTest::newRow("a sixth digit") << QStringLiteral("123456") << QStringLiteral("12345") << 12345;
        QTest::newRow("empty") << QString() << QString() << 0;
        QTest::newRow("a minus alone") << QStringLiteral("-") << QStringLiteral("-") << 0;
        QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("1") << 1;
        QTest::newRow("65535") << QStringLiteral("65535") << QStringLiteral("65535") << 65535;
        QTest::newRow("leading zeros") << QStringLiteral("00080") << QStringLiteral("00080") << 80;
        QTest::newRow("letters dropped") << QStringLiteral("8a0") << QStringLiteral("80") << 80;
    }

    void ravnetPort()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, sent);

        RavnetSettingsScreen *screen = openRavnet();
        QLineEdit *port = CHECKED_CHILD(screen, QLineEdit, "serverPortField");
        retype(port, typed);
        QCOMPARE(port->text(), shown);
        AppFixture::click(screen, QStringLiteral("applyButton"));
        // These are the same bounds the screen enforces. Refused rows end on the warning with no
        // question asked.
        if (sent < 1 || sent > 65535) {
            QCOMPARE(
                app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Uyarı"));
            QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), portWarning);
            QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
            return;
        }
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
        // Checks what the fake logger stored, as an integer, so a port sent as text would fail
        // here.
        QCOMPARE(logger().state().area<FakeSettingsState>().ravnetSettings["ravnet_server_port"].get<int>(), sent);
    }

    void ravnetSaveSendsWhatIsShown()
    {
        RavnetSettingsScreen *screen = openRavnet();
        // The loaded switch is on, so one click turns it off, which is the false the PUT must
        // carry.
        CHECKED_CHILD(screen, SwitchButton, "sendDataSwitch")->click();
        retype(CHECKED_CHILD(screen, QLineEdit, "postPathField"), QStringLiteral("/v2/veri"));
        AppFixture::click(screen, QStringLiteral("applyButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Ravnet Bilgileri Değiştirilecek"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        QTest::qWait(50);
        QVERIFY(requestsTo(ravnetPath, "PUT").isEmpty());

        // The first, cancelled Apply sent nothing. This confirmed one must send exactly one PUT
        // with the edited path and the unchanged fields.
        applyConfirmed(screen);
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Ravnet Bilgileri Güncellendi"));
        const QList<FakeRequest> puts = requestsTo(ravnetPath, "PUT");
        QCOMPARE(puts.size(), 1);
        // The key order matters because the dumped texts are compared.
        const Json expected = { { "send_data_to_ravnet", false }, { "ravnet_server_url", "ravnet.example.org" },
            { "ravnet_server_port", 8080 }, { "ravnet_server_post_path", "/v2/veri" },
            { "ravnet_station_code", "ST-0001" }, { "ravnet_security_code", "fake-security-code" } };
        QCOMPARE(QString::fromStdString(puts.first().json().dump()), QString::fromStdString(expected.dump()));
    }

    void ravnetSaveFailure()
    {
        RavnetSettingsScreen *screen = openRavnet();
        logger().setFault(ravnetPath, FakeFault::status(400, { { "msg", "Geçersiz istek" } }), "PUT");
        applyConfirmed(screen);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), setupFailedTitle);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Geçersiz istek"));
        // A failed save leaves the loaded values in the fields.
        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "serverUrlField")->text(), QStringLiteral("ravnet.example.org"));
    }

    void closedRavnetScreenDropsTheAnswer()
    {
        using namespace std::chrono_literals;
        // The GET is answered only after 300 ms, so the screen is still loading when it is popped.
        logger().setFault(ravnetPath, FakeFault::delayed(300ms));
        m_fixture->logIn(1);
        // A QPointer becomes null when the screen is deleted, which QTRY_VERIFY waits for.
        QPointer<RavnetSettingsScreen> screen = app().openScreen(new RavnetSettingsScreen);
        QVERIFY(app().dialog(QStringLiteral("loadingDialog")));
        app().navigator()->closeAllDialogs();
        app().navigator()->pop();
        QTRY_VERIFY(!screen);
        // Waits beyond the 300 ms delay, so the late answer arrives after the screen is gone. It
        // must open no error popup and no dialog of any kind.
        QTest::qWait(400);
        QCOMPARE(app().dialog(QStringLiteral("errorPopup")), nullptr);
        QCOMPARE(app().navigator()->openDialogs().size(), 0);
    }
};

QTEST_MAIN(TestStationAndRavnetSettings)
#include "tst_station_and_ravnet_settings.moc"
