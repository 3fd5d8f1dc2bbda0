// The channel offsets and the totalizer readings of a setup, against the fake logger: what they
// show, what they send, and the values and failures they refuse.

#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"

#include "components/navigator.h"
#include "components/screen_result.h"
#include "components/number_field.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "screens/device_info_screen.h"
#include "screens/offset_change_screen.h"
#include "screens/totalizer_screen.h"

#include <QPushButton>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Texts written in the source as UTF-8.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items) {
        list.append(QString::fromUtf8(item));
    }
    return list;
}

const QString olderId = QStringLiteral("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11");
const QString activeId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
const QString unreadableText = QStringLiteral("Girdiğiniz değer uygun formatta değil");

// Pushes the screen as the setup list does and keeps what it gives back.
QCoro::Task<> openForResult(Navigator *navigator, QWidget *screen, std::optional<QVariant> *result)
{
    // co_await suspends here until the pushed screen gives back a value; callers drop the task
    // without awaiting it, so it finishes later and writes through result, which must outlive the
    // screen, as the fixture's m_result does.
    const QVariant given = co_await ScreenResult::pushForResult(navigator, screen);
    *result = given;
}

QString fieldName(int row)
{
    // Rows are named by index from 0 with no gaps expected; fieldTexts stops at the first index
    // that has no field.
    return QStringLiteral("channelValueField_%1").arg(row);
}

// The value field of that row; a missing one fails the test and gives nullptr.
NumberField *field(const QWidget *screen, int row)
{
    return CheckedChild::find<NumberField>(screen, fieldName(row));
}

// Types the text into the field as a user would, after clearing it.
void retype(NumberField *line, const QString &text)
{
    CHECKED_FOUND(line);
    // Focus, select all, then one Backspace empties the field the way a user would, so the old
    // value never mixes with the typed characters and the field's own input rules see each key.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

QStringList fieldTexts(const QWidget *screen)
{
    QStringList texts;
    // The loop condition both looks up the next field and ends the loop at the first missing
    // index, so a screen with no rows gives an empty list.
    for (int row = 0; NumberField *line = screen->findChild<NumberField *>(fieldName(row)); ++row) {
        texts.append(line->text());
    }
    return texts;
}

} // namespace

class TestChannelValuesScreens : public QObject
{
    Q_OBJECT

private:
    // Built anew by init before each test function and dropped by cleanup, so no logger state,
    // login or open screen carries over between tests.
    std::unique_ptr<DashboardFixture> m_fixture;
    // What the offsets screen gave back when it left the navigator; stays empty while the screen
    // is open, for instance after a failed save.
    std::optional<QVariant> m_result;

    AppFixture &app() { return m_fixture->app(); }
    // The fake logger's store of setup documents; tests edit this JSON before opening a screen so
    // the screen reads the edited document.
    FakeSetupState &setups() { return m_fixture->logger().state().area<FakeSetupState>(); }
    DeviceSetupNotifier &holder() { return app().context().deviceSetupNotifier(); }

    // Puts the logger's document into the holder in edit mode and opens the offsets over a page
    // that stands for the setup list, as the list does after reading the detail. None when the
    // logger holds no such setup or it does not read.
    OffsetChangeScreen *openOffsets(const QString &setupId, int userType = 1)
    {
        // Logging in comes first because the user type decides what the screen shows; type 3 is
        // the standard user refused by standardUserIsRefused.
        m_fixture->logIn(userType);
        const Json *stored = setups().find(setupId);
        if (!stored) {
            return nullptr;
        }
        // A document that fails to parse gives nullptr, which the calling test's QVERIFY reports
        // instead of crashing on a null screen.
        const Result<DeviceSetupDetail> detail = DeviceSetupDetail::fromJson(*stored);
        if (!detail) {
            return nullptr;
        }
        // The screen is built on the holder, so the detail must be in it first; offsetSaveFailure
        // later reads the typed offset back from the holder.
        holder().setDetailAsEditMode(*detail);
        // A plain page under the screen gives the pop after a save somewhere to land, so
        // currentScreen and contains checks mean something.
        m_fixture->navigator()->replaceAll(new QWidget);
        auto *screen = new OffsetChangeScreen(holder());
        openForResult(m_fixture->navigator(), screen, &m_result);
        // Lets the push and the screen's first layout run before the test touches any field.
        AppFixture::settle();
        return screen;
    }

    TotalizerScreen *openTotalizer(const QString &setupId, int userType = 1)
    {
        m_fixture->logIn(userType);
        auto *screen = new TotalizerScreen(setupId);
        // Nothing to save before the readings are there.
        const auto *save = CheckedChild::find<QPushButton>(screen, "saveButton");
        // An enabled save before the screen is shown would let it save before the readings arrive,
        // so the helper gives nullptr; user type 3 is exempt from this check.
        if (!save || (save->isEnabled() && userType != 3)) {
            return nullptr;
        }
        app().openScreen(screen);
        // Waits for the reading request to finish so the rows exist when the helper returns.
        app().waitForLoadingDialogs();
        return screen;
    }

    QWidget *open(const QString &which, int userType = 1)
    {
        if (which == QLatin1String("offsets")) {
            return openOffsets(activeId, userType);
        }
        // The totalizer path deactivates the active setup before opening it, as totalizerFailures
        // also does by hand.
        setups().deactivate(activeId);
        return openTotalizer(activeId, userType);
    }

    QList<FakeRequest> writes() const
    {
        QList<FakeRequest> found;
        const QList<FakeRequest> requests = m_fixture->logger().requests();
        for (const FakeRequest &request : requests) {
            // Anything but GET counts as a write, so tests can count saves without the reads each
            // screen makes on opening.
            if (request.method != "GET") {
                found.append(request);
            }
        }
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        // The previous test's result must not satisfy this test's QTRY checks.
        m_result.reset();
    }
    void cleanup() { m_fixture.reset(); }

    void offsetRows()
    {
        // Offsets 2.0 and -0.5 show as "2.0" and "-0.5", channels without one show "0.0", and
        // measurement code 99 matches no type, so row 3 reads N/A.
        Json *document = setups().find(activeId);
        QVERIFY(document);
        (*document)["channels"][0]["offset"] = 2.0;
        (*document)["channels"][1]["offset"] = -0.5;
        (*document)["channels"][3]["measurement_code_id"] = 99;
        OffsetChangeScreen *screen = openOffsets(activeId);
        QVERIFY(screen);
        QCOMPARE(fieldTexts(screen), strings({ "2.0", "-0.5", "0.0", "0.0" }));
        QCOMPARE(labelTexts(*screen, "channelRowText"),
            strings({ "Channel Name : Su Seviyesi / Channel Measurement Type : Water Level",
                "Channel Name : Su Sıcaklığı / Channel Measurement Type : Water Temperature",
                "Channel Name : Debi / Channel Measurement Type : Water Flow",
                "Channel Name : Su Miktarı / Channel Measurement Type : N/A" }));
        QCOMPARE(CHECKED_FOUND(field(screen, 0))->placeholderText(), QStringLiteral("offset"));
    }

    void offsetSaveSendsOnlyTheOffsets()
    {
        const Json *document = setups().find(activeId);
        QVERIFY(document);
        // A copy taken before opening, because the save must send this whole document back with
        // only the typed offsets changed.
        const Json stored = *document;
        OffsetChangeScreen *screen = openOffsets(activeId);
        QVERIFY(screen);
        // A leading zero goes and letters never appear.
        retype(field(screen, 0), QStringLiteral("05"));
        // Typing "05" leaves "5", and "-1.2a5" leaves "-1.25" because the letter is never
        // accepted.
        QCOMPARE(CHECKED_FOUND(field(screen, 0))->text(), QStringLiteral("5"));
        retype(field(screen, 2), QStringLiteral("-1.2a5"));
        QCOMPARE(CHECKED_FOUND(field(screen, 2))->text(), QStringLiteral("-1.25"));

        AppFixture::click(screen, QStringLiteral("saveButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")), QStringLiteral("Update"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Are you sure the offset values are to be changed?"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();

        const QList<FakeRequest> sent = writes();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        QCOMPARE(sent.first().rawPath, (QStringLiteral("/api/v1/setups/") + activeId).toUtf8());
        // Only channels 0 and 2 differ from the stored document: 5.0 and -1.25, as numbers rather
        // than the typed texts.
        Json expected = stored;
        expected["channels"][0]["offset"] = 5.0;
        expected["channels"][2]["offset"] = -1.25;
        QCOMPARE(QString::fromStdString(sent.first().json().dump()), QString::fromStdString(expected.dump()));
        // The result arrives through the coroutine once the screen pops, so the check retries
        // while events run.
        QTRY_VERIFY(m_result.has_value());
        QCOMPARE(*m_result, QVariant(true));
        QVERIFY(!m_fixture->navigator()->contains(screen));
    }

    void setupWithoutChannelsIsSentUnchanged()
    {
        Json *document = setups().find(olderId);
        QVERIFY(document);
        (*document)["channels"] = Json::array();
        const Json stored = *document;
        OffsetChangeScreen *screen = openOffsets(olderId);
        QVERIFY(screen);
        QVERIFY(fieldTexts(screen).isEmpty());
        AppFixture::click(screen, QStringLiteral("saveButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
        QCOMPARE(writes().size(), 1);
        QCOMPARE(QString::fromStdString(writes().first().json().dump()), QString::fromStdString(stored.dump()));
        // value_or lets the comparison run while the result is still empty, so QTRY can keep
        // retrying until the pop.
        QTRY_COMPARE(m_result.value_or(QVariant()), QVariant(true));
    }

    void offsetSaveFailure()
    {
        OffsetChangeScreen *screen = openOffsets(activeId);
        QVERIFY(screen);
        // The fault hits only the PUT, so opening is unaffected; its msg text becomes the error
        // popup's message.
        m_fixture->logger().setFault(QStringLiteral("/api/v1/setups/") + activeId,
            FakeFault::status(400, { { "msg", "channels[3].offset" } }), "PUT");
        retype(field(screen, 3), QStringLiteral("7.5"));
        AppFixture::click(screen, QStringLiteral("saveButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Setup Failed to Arrange!"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("channels[3].offset"));
        // The screen stays with what was typed; the holder already carries it.
        QCOMPARE(m_fixture->navigator()->currentScreen(), screen);
        QCOMPARE(CHECKED_FOUND(field(screen, 3))->text(), QStringLiteral("7.5"));
        // The holder took the typed 7.5 before the request failed, so a retry would send it again.
        QCOMPARE(holder().setupDetail().channels.at(3).offset, 7.5);
        // No result means the screen never popped back to the page beneath it.
        QVERIFY(!m_result);
    }

    // Texts that do not read as a number: an emptied field, a sign or a point alone, two points,
    // a minus sign inside the number.
    static void unreadableTexts()
    {
        QTest::addColumn<QString>("typed");
        // Row names wrap the text in quotes so the empty text still gets a readable row name.
        for (const char *typed : { "", "-", ".", "1.2.3", "1-2" }) {
            QTest::addRow("\"%s\"", typed) << typed;
        }
    }

    // The offsets: such a text keeps its channel's offset, and the rest is sent as typed.
    void unreadableOffsetKeepsItsOffset_data() { unreadableTexts(); }

    void unreadableOffsetKeepsItsOffset()
    {
        QFETCH(QString, typed);
        Json *document = setups().find(activeId);
        QVERIFY(document);
        (*document)["channels"][3]["offset"] = 1.5;
        const Json stored = *document;
        OffsetChangeScreen *screen = openOffsets(activeId);
        QVERIFY(screen);
        retype(field(screen, 0), QStringLiteral("4"));
        retype(field(screen, 3), typed);
        // Unlike "05", these texts stay in the field exactly as typed; only the save decides what
        // they mean.
        QCOMPARE(CHECKED_FOUND(field(screen, 3))->text(), typed);

        AppFixture::click(screen, QStringLiteral("saveButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        app().waitForLoadingDialogs();

        // An unreadable offset is not an error: the save goes through with no error popup.
        QVERIFY(!app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(writes().size(), 1);
        Json expected = stored;
        expected["channels"][0]["offset"] = 4.0;
        QCOMPARE(QString::fromStdString(writes().first().json().dump()), QString::fromStdString(expected.dump()));
        QTRY_COMPARE(m_result.value_or(QVariant()), QVariant(true));
    }

    // The totalizer readings: such a text refuses the save, in Turkish in both languages.
    void unreadableValuesAreRefused_data() { unreadableTexts(); }

    void unreadableValuesAreRefused()
    {
        QFETCH(QString, typed);
        QWidget *shown = open(QStringLiteral("totalizer"));
        QVERIFY(shown);
        // The last row is the only one for the active setup, as totalizerSave shows; any other
        // count still targets the final field.
        const int lastRow = fieldTexts(shown).size() - 1;
        retype(field(shown, lastRow), typed);
        QCOMPARE(CHECKED_FOUND(field(shown, lastRow))->text(), typed);
        AppFixture::click(shown, QStringLiteral("saveButton"));
        // The totalizer save has no question popup at all, so its absence here proves nothing was
        // asked; the refusal comes first.
        QVERIFY(!app().dialog(QStringLiteral("questionPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")), unreadableText);
        // Gives any late request time to go out before checking that none did.
        AppFixture::settle();
        QVERIFY(writes().isEmpty());
        QCOMPARE(m_fixture->navigator()->currentScreen(), shown);
    }

    void totalizerSave()
    {
        // qobject_cast gives nullptr if open returned nullptr, which QVERIFY then reports.
        TotalizerScreen *screen = qobject_cast<TotalizerScreen *>(open(QStringLiteral("totalizer")));
        QVERIFY(screen);
        QCOMPARE(labelTexts(*screen, "channelRowText"),
            strings({ "Channel Name : Su Miktarı / Channel Measurement Type : Water Amount" }));
        // The single row belongs to channel 4, whose stored reading 182345.5 is shown as text.
        QCOMPARE(fieldTexts(screen), strings({ "182345.5" }));
        retype(field(screen, 0), QStringLiteral("-12.5"));
        AppFixture::click(screen, QStringLiteral("saveButton"));
        app().waitForLoadingDialogs();

        const QList<FakeRequest> sent = writes();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("PUT"));
        QCOMPARE(sent.first().rawPath, (QStringLiteral("/api/v1/setups/totalizer-endexes/") + activeId).toUtf8());
        // The body holds only the edited readings keyed by channel id, not the setup document;
        // -12.5 goes through as a number.
        QCOMPARE(sent.first().body, QByteArray(R"({"totalizers":[{"channel_id":4,"totalizer_endex":-12.5}]})"));
        // The fake store now holds the new reading, which totalizerFailures checks stays at
        // 182345.5 when the save fails.
        QCOMPARE(setups().totalizers.value(activeId).value(4), -12.5);
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Saved"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Totalizer kaydedildi"));
        // It stays open with the saved text and reads nothing again.
        QCOMPARE(m_fixture->navigator()->currentScreen(), screen);
        QCOMPARE(fieldTexts(screen), strings({ "-12.5" }));
        // Only the opening read went out; a successful save does not read again.
        QCOMPARE(m_fixture->requestsTo(QStringLiteral("/api/v1/setups/totalizer-endexes/") + activeId, "GET").size(), 1);
    }

    void totalizerWithoutReadings()
    {
        // olderId is not deactivated here, and openTotalizer still accepts it because the save
        // stays disabled until shown.
        TotalizerScreen *screen = openTotalizer(olderId);
        QVERIFY(screen);
        QVERIFY(fieldTexts(screen).isEmpty());
        AppFixture::click(screen, QStringLiteral("saveButton"));
        app().waitForLoadingDialogs();
        QCOMPARE(writes().size(), 1);
        // With no readings the save still sends one PUT with an empty totalizers array.
        QCOMPARE(writes().first().body, QByteArray(R"({"totalizers":[]})"));
    }

    void totalizerFailures_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("title");
        // A failed read and a failed write show different titles, but both take their message from
        // the fault's msg.
        QTest::newRow("read") << QByteArray("GET") << "Hata";
        QTest::newRow("write") << QByteArray("PUT") << "Totalizer kaydedilemedi";
    }

    void totalizerFailures()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, title);
        setups().deactivate(activeId);
        m_fixture->logger().setFault(QStringLiteral("/api/v1/setups/totalizer-endexes/") + activeId,
            FakeFault::status(500, { { "msg", "Totalizer okunamadı" } }), method);
        TotalizerScreen *screen = openTotalizer(activeId);
        QVERIFY(screen);
        auto *save = CHECKED_CHILD(screen, QPushButton, "saveButton");
        // Only a read that succeeded leaves the save enabled, so the write case can type and save.
        if (method == "PUT") {
            QVERIFY(save->isEnabled());
            retype(field(screen, 0), QStringLiteral("10"));
            AppFixture::click(screen, QStringLiteral("saveButton"));
            app().waitForLoadingDialogs();
            // A failed write keeps the typed text in the row.
            QCOMPARE(fieldTexts(screen), strings({ "10" }));
        } else {
            // No rows, and nothing to save that could be mistaken for the readings.
            QVERIFY(fieldTexts(screen).isEmpty());
            QVERIFY(!save->isEnabled());
        }
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), title);
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Totalizer okunamadı"));
        // Either failure leaves the stored reading unchanged.
        QCOMPARE(setups().totalizers.value(activeId).value(4), 182345.5);
    }

    void standardUserIsRefused_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("offsets") << "offsets";
        QTest::newRow("totalizer") << "totalizer";
    }

    void standardUserIsRefused()
    {
        QFETCH(QString, screen);
        // The helpers accept an enabled save button for user type 3, so opening succeeds and the
        // checks below decide.
        QWidget *shown = open(screen, 3);
        QVERIFY(shown);
        QVERIFY(!labelText(*shown, "notAllowedText").isEmpty());
        QVERIFY(fieldTexts(shown).isEmpty());
        // The save button exists but is hidden for this user, which CHECKED_CHILD confirms before
        // isVisible is read.
        QVERIFY(!CHECKED_CHILD(shown, QPushButton, "saveButton")->isVisible());
        // Not even the opening read is sent; deactivating the setup changes only the fake store.
        QVERIFY(m_fixture->logger().requests().isEmpty());
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// every test and each _data slot supplying its rows; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestChannelValuesScreens)
#include "tst_channel_values_screens.moc"
