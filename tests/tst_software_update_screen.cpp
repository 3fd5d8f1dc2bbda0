// The firmware update screen against the fake logger: choosing the files, the checks before the
// upload, the upload as the logger receives it, each refusal's message, and the countdown that
// ends on the home screen.

#include "support/checked_child.h"
#include "support/checked_value.h"
#include "support/dashboard_fixture.h"
#include "support/printed_lines.h"

#include "common/timer_intervals.h"
#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "platform/platform_services.h"
#include "platform/scripted_file_picker.h"
#include "routes/fake_firmware_state.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"
#include "screens/software_update_screen.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Runs a SoftwareUpdateScreen through the DashboardFixture against the fake logger, with each file
// choice answered by a ScriptedFilePicker and backed by files written into a temporary folder made
// for each test. Each step queues a picker answer or sets a logger fault first, then clicks a
// button by its object name and lets events settle. The test then reads back the results: dialogs
// and labels by object name, the logger's FakeFirmwareState, and the requests the fixture
// recorded. init builds a fresh fixture, folder and picker for every test slot, and cleanup tears
// them down and resets every timer interval.
const QString uploadPath = QStringLiteral("/api/v1/upload-update-package-file");
// The endpoint that starts the update. Tests that refuse or cancel before the start assert that
// this path got no POST.
const QString startPath = QStringLiteral("/api/v1/start-update-firmware-software-service");
// The fallback message for any upload failure without a mapped message. It is also the first line
// of the two messages about reply bounds.
const QString unexpectedError = QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz");
// Serves as the error popup's title when the picker fails, and as the info popup's message when
// "Add" is pressed without a signature.
const QString selectionError = QStringLiteral("Dosya Seçerken Hata\nLütfen tekrar deneyin");
// Typed by openReady by default. uploadThenUpdateThenHome also searches every printed line for it.
const QString password = QStringLiteral("update-secret");
// A non-empty package that is compared byte for byte with what the logger stored.
const QByteArray packageBytes = QByteArray(200'000, 'p');
const QByteArray signatureBytes = QByteArrayLiteral("imza");

} // namespace

// QtTest runs init before each private slot and cleanup after it, so no slot sees another's
// screen, files, picker or timer interval.
class TestSoftwareUpdateScreen : public QObject
{
    Q_OBJECT

private:
    // Owns the app and the fake logger. logger() and app() dereference it, so they are valid only
    // between init and cleanup.
    std::unique_ptr<DashboardFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
    // A borrowed pointer to the picker whose ownership init hands to PlatformServices. It is kept
    // to queue answers and to read the requests the screen made.
    ScriptedFilePicker *m_picker = nullptr;

    FakeLogger &logger() { return m_fixture->logger(); }
    AppFixture &app() { return m_fixture->app(); }

    // Overwrites any file of that name. A failed write only warns and still returns the path, so
    // the later assertions are what fail.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qWarning("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // A path in the temporary folder holding what `kind` names: "regular", "empty", "named pipe",
    // "folder" or "missing".
    QString makeFile(const QString &name, const QString &kind)
    {
        const QString path = m_folder->filePath(name);
        // Clearing the path first lets mkfifo and mkpath succeed when an earlier file sits there.
        // It is also all that "missing" needs, since no branch below recreates the path for that
        // kind.
        QFile::remove(path);
        if (kind == QLatin1String("regular")) {
            writeFile(name, packageBytes);
        } else if (kind == QLatin1String("empty")) {
            writeFile(name, {});
        } else if (kind == QLatin1String("named pipe")) {
            // A pipe that only the owner can read and write. Opening it for reading would block
            // until a writer appears.
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) {
                qWarning("cannot make the named pipe %s", qPrintable(path));
            }
        } else if (kind == QLatin1String("folder")) {
            QDir().mkpath(path);
        }
        return path;
    }

    // Logs the fixture in before the screen is opened through the app; the pointer returned is the
    // one the app gives back.
    SoftwareUpdateScreen *open()
    {
        m_fixture->logIn(1);
        return app().openScreen(new SoftwareUpdateScreen);
    }

    // The picker gives `answer` for the next choice made with that button.
    void choose(QWidget *screen, const QString &button, const Result<QStringList> &answer)
    {
        // The answer must be queued before the click, because the click is what makes the screen
        // ask the picker.
        m_picker->addAnswer(answer);
        AppFixture::click(screen, button);
        // Lets queued events run, so any popup the choice raised exists before the caller checks
        // it.
        AppFixture::settle();
    }

    // Both files chosen from the temporary folder and the password typed.
    SoftwareUpdateScreen *openReady(const QString &typedPassword = password)
    {
        SoftwareUpdateScreen *screen = open();
        choose(screen, QStringLiteral("pickPackageButton"),
            QStringList { writeFile(QStringLiteral("firmware-2.4.tar.gz"), packageBytes) });
        choose(screen, QStringLiteral("pickSignatureButton"),
            QStringList { writeFile(QStringLiteral("firmware-2.4.sign"), signatureBytes) });
        // passwordField gives nullptr when the field is absent, and CheckedChild has already
        // failed the test. Typing is skipped instead of dereferencing null.
        if (QLineEdit *password = passwordField(screen)) {
            QTest::keyClicks(password, typedPassword);
        }
        return screen;
    }

    // The screen's password field, label text and Add button; a missing one fails the test (and
    // gives nullptr, an empty text, a button that does not take a press).
    static QLineEdit *passwordField(QWidget *screen)
    {
        return CheckedChild::find<QLineEdit>(screen, "updatePasswordField");
    }

    static QString shown(QWidget *screen, const QString &label)
    {
        const QLabel *text = CheckedChild::find<QLabel>(screen, label);
        return text ? text->text() : QString();
    }

    static bool addEnabled(QWidget *screen)
    {
        const QPushButton *add = CheckedChild::find<QPushButton>(screen, "addButton");
        return add && add->isEnabled();
    }

    // "Add", confirmed, until the logger has answered the upload.
    void addConfirmed(QWidget *screen)
    {
        AppFixture::click(screen, QStringLiteral("addButton"));
        // Confirms the "Add" question, which starts the upload.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // The stream dialog stays open while the upload is in flight. Once it is gone the reply
        // has been handled, and settle then lets the resulting popup appear.
        QTRY_VERIFY(!app().dialog(QStringLiteral("streamDialog")));
        AppFixture::settle();
    }

    QString errorText(const QString &label) { return app().dialogText(QStringLiteral("errorPopup"), label); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DashboardFixture>();
        // The Turkish locale makes the screen's texts match the literals these tests compare
        // against.
        app().context().setLocale(QStringLiteral("tr"));
        m_folder = std::make_unique<QTemporaryDir>();
        auto picker = std::make_unique<ScriptedFilePicker>();
        m_picker = picker.get();
        // The screen is expected to find this picker through the PlatformServices singleton.
        PlatformServices::instance().setFilePicker(std::move(picker));
    }

    void cleanup()
    {
        m_fixture.reset();
        m_folder.reset();
        // Undoes the shortened countdown tick set in uploadThenUpdateThenHome, so later tests see
        // the usual interval.
        TimerIntervals::resetAll();
    }

    void progressText_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");

        // Rows trace the formula: 4257 of 10000 gives 42.57 with a percent sign in front. A zero
        // total gives 0.00 instead of dividing by zero. 12 of 10 is capped at 100.00.
        QTest::newRow("nothing yet") << qint64(0) << qint64(1000) << QStringLiteral("%0.00");
        QTest::newRow("part") << qint64(4257) << qint64(10000) << QStringLiteral("%42.57");
        QTest::newRow("all") << qint64(10000) << qint64(10000) << QStringLiteral("%100.00");
        QTest::newRow("no total known") << qint64(5) << qint64(0) << QStringLiteral("%0.00");
        QTest::newRow("more than the total") << qint64(12) << qint64(10) << QStringLiteral("%100.00");
    }

    void progressText()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(QString, text);

        // A static call, so no screen or logger is needed.
        QCOMPARE(SoftwareUpdateScreen::progressText(sent, total), text);
    }

    void packageChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");

        // The extension check is case-sensitive and looks only at the last suffix. A bare "gz"
        // counts as having that extension, while "GZ" and "gz.bak" do not.
        QTest::newRow("tar.gz") << QStringLiteral("firmware.tar.gz") << true;
        QTest::newRow("a name that is only the extension") << QStringLiteral("gz") << true;
        QTest::newRow("capital extension") << QStringLiteral("FIRMWARE.GZ") << false;
        QTest::newRow("gz not last") << QStringLiteral("firmware.gz.bak") << false;
    }

    void packageChoice()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);

        SoftwareUpdateScreen *screen = open();
        // Before any choice, the package label shows the placeholder, the signature label is
        // empty, and "Add" is disabled.
        QCOMPARE(shown(screen, QStringLiteral("packageText")), QStringLiteral("Dosya yükleyiniz"));
        QCOMPARE(shown(screen, QStringLiteral("signatureText")), QString());
        QVERIFY(!addEnabled(screen));

        choose(screen, QStringLiteral("pickPackageButton"), QStringList { writeFile(name, packageBytes) });
        // The picker was asked to filter on "gz".
        QCOMPARE(m_picker->requests().last().extension, QStringLiteral("gz"));
        // "Add" depends on the package alone. A missing signature is caught only when "Add" is
        // pressed, as addRefusals shows.
        QCOMPARE(addEnabled(screen), accepted);
        if (!accepted) {
            QCOMPARE(
                app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Dikkat"));
            QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
                QStringLiteral("Dosya uzantısı 'gz' olmalıdır"));
            QCOMPARE(shown(screen, QStringLiteral("packageText")), QStringLiteral("Dosya yükleyiniz"));
            return;
        }
        // The package label shows the bare file name, although the picker returned the full path.
        QCOMPARE(shown(screen, QStringLiteral("packageText")), name);
        // Sent under a fresh random name, never its own.
        const QString first = screen->uploadName();
        // The expected name is hex in groups of 8, 4, 4, 4 and 12 joined by underscores.
        QVERIFY(
            QRegularExpression(QStringLiteral("^[0-9a-f]{8}(_[0-9a-f]{4}){3}_[0-9a-f]{12}$")).match(first).hasMatch());
        // Choosing the very same file again yields a new name.
        choose(screen, QStringLiteral("pickPackageButton"), QStringList { writeFile(name, packageBytes) });
        QVERIFY(screen->uploadName() != first);
    }

    void choiceFailures()
    {
        SoftwareUpdateScreen *screen = open();
        choose(screen, QStringLiteral("pickPackageButton"),
            QStringList { writeFile(QStringLiteral("p.gz"), packageBytes) });
        // A cancelled choice changes nothing.
        choose(screen, QStringLiteral("pickPackageButton"), QStringList {});
        QVERIFY(addEnabled(screen));
        // A failed choice shows the picker's own message under the selection error title. It also
        // drops the chosen package, so "Add" turns off.
        choose(screen, QStringLiteral("pickPackageButton"), failure(QStringLiteral("Pencere açılamadı")));
        QCOMPARE(errorText(QStringLiteral("popupTitle")), selectionError);
        QCOMPARE(errorText(QStringLiteral("popupMessage")), QStringLiteral("Pencere açılamadı"));
        QVERIFY(!addEnabled(screen));
        // Dismissing each popup keeps the next dialogText check from reading a stale one.
        app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));

        // This path does not exist, yet the extension message is the one shown, so the extension
        // check comes before the file check.
        choose(screen, QStringLiteral("pickSignatureButton"), QStringList { QStringLiteral("/a/p.SIGN") });
        QCOMPARE(m_picker->requests().last().extension, QStringLiteral("sign"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Dosya uzantısı 'sign' olmalıdır"));
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        const QString signature = writeFile(QStringLiteral("p.sign"), signatureBytes);
        choose(screen, QStringLiteral("pickSignatureButton"), QStringList { signature });
        // Unlike the package label, the signature label shows the full path.
        QCOMPARE(shown(screen, QStringLiteral("signatureText")), signature);
        choose(screen, QStringLiteral("pickSignatureButton"), failure(QStringLiteral("Pencere açılamadı")));
        // A failed signature choice resets its label to the placeholder.
        QCOMPARE(shown(screen, QStringLiteral("signatureText")), QStringLiteral("Dosya yükleyiniz"));
    }

    // Only a regular file with something in it is taken, looked at without opening it: a named
    // pipe would stop the window for good when opened. Nothing else changes.
    void onlyRegularNonEmptyFiles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");

        // Two buttons times four kinds give eight rows. Each row replaces one of the two files
        // chosen by openReady.
        for (const auto &[button, name] : { std::pair { QStringLiteral("pickPackageButton"), QStringLiteral("new.gz") },
                 std::pair { QStringLiteral("pickSignatureButton"), QStringLiteral("new.sign") } }) {
            for (const char *kind : { "empty", "named pipe", "folder", "missing" }) {
                QTest::addRow("%s: %s", qPrintable(name), kind) << button << name << QString::fromLatin1(kind);
            }
        }
    }

    void onlyRegularNonEmptyFiles()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, kind);

        // Starting from a ready screen gives earlier choices that the refused one must leave in
        // place.
        SoftwareUpdateScreen *screen = openReady();
        const QString package = shown(screen, QStringLiteral("packageText"));
        const QString signature = shown(screen, QStringLiteral("signatureText"));
        choose(screen, button, QStringList { makeFile(name, kind) });
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Dikkat"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Yalnızca içi boş olmayan sıradan bir dosya yüklenebilir"));
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));
        QCOMPARE(shown(screen, QStringLiteral("packageText")), package);
        QCOMPARE(shown(screen, QStringLiteral("signatureText")), signature);
        // The earlier choices still stand, so "Add" stays enabled.
        QVERIFY(addEnabled(screen));
    }

    // A chosen file that is no longer a regular file with something in it when "Add" sends it is
    // not sent, and the opening does not wait on a named pipe.
    void filesChangedAfterTheChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");

        // Both files times three kinds give six rows. The names match those openReady wrote, so
        // makeFile replaces a file already chosen.
        for (const char *name : { "firmware-2.4.tar.gz", "firmware-2.4.sign" }) {
            for (const char *kind : { "empty", "named pipe", "missing" }) {
                QTest::addRow("%s: %s", name, kind) << QString::fromLatin1(name) << QString::fromLatin1(kind);
            }
        }
    }

    void filesChangedAfterTheChoice()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);

        SoftwareUpdateScreen *screen = openReady();
        // The swap happens after the choice, so only the check made when "Add" sends the files can
        // catch it.
        makeFile(name, kind);
        addConfirmed(screen);
        QCOMPARE(errorText(QStringLiteral("popupTitle")), QStringLiteral("Dosya yüklerken hata"));
        QCOMPARE(errorText(QStringLiteral("popupMessage")), unexpectedError);
        // The refusal happens before any upload request is made.
        QVERIFY(m_fixture->requestsTo(uploadPath, "POST").isEmpty());
    }

    void addRefusals_data()
    {
        QTest::addColumn<bool>("signature");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        // Without a signature the refusal comes as an info popup reusing the selection error. An
        // empty password instead raises an error popup.
        QTest::newRow("no signature") << false << password << QStringLiteral("infoPopup") << QStringLiteral("Dikkat")
                                      << selectionError;
        QTest::newRow("no password") << true << QString() << QStringLiteral("errorPopup") << QStringLiteral("Uyarı")
                                     << QStringLiteral("Şifre boş olamaz");
    }

    void addRefusals()
    {
        QFETCH(bool, signature);
        QFETCH(QString, typed);
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QString, message);

        SoftwareUpdateScreen *screen = open();
        choose(screen, QStringLiteral("pickPackageButton"),
            QStringList { writeFile(QStringLiteral("p.gz"), packageBytes) });
        if (signature) {
            choose(screen, QStringLiteral("pickSignatureButton"),
                QStringList { writeFile(QStringLiteral("p.sign"), signatureBytes) });
        }
        // An empty typed string types nothing, leaving the field empty.
        QTest::keyClicks(CHECKED_FOUND(passwordField(screen)), typed);
        AppFixture::click(screen, QStringLiteral("addButton"));
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupTitle")), title);
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupMessage")), message);
        // A refused "Add" never reaches the confirmation question.
        QCOMPARE(app().dialog(QStringLiteral("questionPopup")), nullptr);
        QVERIFY(m_fixture->requestsTo(uploadPath, "POST").isEmpty());
    }

    void uploadThenUpdateThenHome()
    {
        PrintedLines printed;
        // A short tick lets the countdown finish within the QTRY waits below.
        TimerIntervals::setInterval(TimerInterval::CountdownTick, 10ms);
        SoftwareUpdateScreen *screen = openReady();
        // The spy is attached before the click so it records every progress emission of the
        // upload.
        QSignalSpy progress(screen, &SoftwareUpdateScreen::uploadProgressed);

        AppFixture::click(screen, QStringLiteral("addButton"));
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Dosya eklenecek"));
        // The question names the chosen file twice: first as the full path, then as the bare name.
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            m_folder->filePath(QStringLiteral("firmware-2.4.tar.gz"))
                + QStringLiteral(" \n firmware-2.4.tar.gz dosyası eklenecek emin misiniz"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // The same dialog name is reused for the next question, which follows a successful upload.
        QTRY_COMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Dosya cihaza yüklendi"));
        QCOMPARE(app().dialog(QStringLiteral("streamDialog")), nullptr);

        // The logger got the password, the package under its new name and the signature under its own.
        const FakeFirmwareState &firmware = logger().state().area<FakeFirmwareState>();
        QCOMPARE(firmware.uploads, 1);
        // The package is stored under the generated upload name. The signature keeps its own file
        // name.
        QCOMPARE(firmware.packageName, screen->uploadName().toUtf8());
        QCOMPARE(firmware.package, packageBytes);
        QCOMPARE(firmware.signatureName, QByteArrayLiteral("firmware-2.4.sign"));
        QCOMPARE(firmware.signature, signatureBytes);
        const QList<FakeFormPart> parts = CHECKED_VALUE(m_fixture->requestsTo(uploadPath, "POST").first().formParts());
        // There are exactly three form parts: the password first, then the package, then the
        // signature.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).name, QByteArrayLiteral("auth"));
        QCOMPARE(parts.at(0).bytes, password.toUtf8());
        QCOMPARE(parts.at(1).name, QByteArrayLiteral("update_package"));
        QCOMPARE(parts.at(2).name, QByteArrayLiteral("update_signature"));
        QVERIFY(!progress.isEmpty());
        // The last emission is the finished upload, formatted as progressText does.
        QCOMPARE(progress.last().first().toString(), QStringLiteral("%100.00"));
        // The upload alone does not start the update. That waits for the next confirmation.
        QVERIFY(m_fixture->requestsTo(startPath, "POST").isEmpty());

        // Started: the countdown, then the home screen in place of everything.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QTRY_VERIFY(app().dialog(QStringLiteral("timerPopup")));
        QCOMPARE(app().dialogText(QStringLiteral("timerPopup"), QStringLiteral("popupTitle")),
            QStringLiteral("Güncelleniyor"));
        QCOMPARE(firmware.upgradeServiceStarts, 1);
        // The countdown ends by making the function choice screen current with no dialog left
        // open.
        QTRY_VERIFY(qobject_cast<Choose_Function_Screen *>(app().navigator()->currentScreen()));
        QCOMPARE(app().navigator()->openDialogs().size(), 0);
        // The password was never printed.
        for (const QString &line : PrintedLines::lines()) {
            QVERIFY2(!line.contains(password), qPrintable(line));
        }
    }

    // A logger that has the package but takes its time to answer is waited for; the user may stop
    // the wait, which ends without a message and leaves everything for another try.
    void uploadCanBeCancelled()
    {
        // The fault is set before the upload, so the logger records the request but never answers
        // it.
        logger().setFault(uploadPath, FakeFault::noAnswer());
        SoftwareUpdateScreen *screen = openReady();
        AppFixture::click(screen, QStringLiteral("addButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // Waits until the request has arrived, while the stream dialog is still up.
        QTRY_COMPARE(m_fixture->requestsTo(uploadPath, "POST").size(), 1);
        QVERIFY(app().dialog(QStringLiteral("streamDialog")));

        // Cancelling the stream dialog stops the wait for the reply.
        app().pressDialogButton(QStringLiteral("streamDialog"), QStringLiteral("cancelButton"));

        QTRY_VERIFY(!app().dialog(QStringLiteral("streamDialog")));
        AppFixture::settle();
        QVERIFY(app().navigator()->openDialogs().isEmpty());
        QVERIFY(app().navigator()->contains(screen));
        QVERIFY(addEnabled(screen));
        // A cancelled upload never moves on to the start request.
        QVERIFY(m_fixture->requestsTo(startPath, "POST").isEmpty());
    }

    void cancelledStartLeavesTheScreen()
    {
        SoftwareUpdateScreen *screen = openReady();
        addConfirmed(screen);
        // Declining the start question leaves the screen where it is.
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("cancelButton"));
        // Gives a start request time to go out, if one were sent, before checking that none was.
        QTest::qWait(50);
        QVERIFY(m_fixture->requestsTo(startPath, "POST").isEmpty());
        QVERIFY(app().navigator()->contains(screen));
        // "Add" sends the same files again, under the same name.
        const QString name = screen->uploadName();
        // The upload name is not regenerated between tries. Only a new package choice changes it.
        addConfirmed(screen);
        QCOMPARE(logger().state().area<FakeFirmwareState>().uploads, 2);
        QCOMPARE(logger().state().area<FakeFirmwareState>().packageName, name.toUtf8());
    }

    void startRefused()
    {
        SoftwareUpdateScreen *screen = openReady();
        // The fault is set after the files are ready but before "Add". Only the start path fails,
        // so the upload itself succeeds.
        logger().setFault(startPath, FakeFault::status(500, { { "msg", "Servis başlatılamadı" } }));
        addConfirmed(screen);
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QTRY_VERIFY(app().dialog(QStringLiteral("errorPopup")));
        QCOMPARE(errorText(QStringLiteral("popupTitle")), QStringLiteral("Hata"));
        // The reply's "msg" field is shown as it stands, under a plain error title.
        QCOMPARE(errorText(QStringLiteral("popupMessage")), QStringLiteral("Servis başlatılamadı"));
        QCOMPARE(app().dialog(QStringLiteral("timerPopup")), nullptr);
        QVERIFY(app().navigator()->contains(screen));
    }

    void uploadRefused_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("message");

        // A 400 reply whose JSON body carries an integer "code".
        const auto code = [](int value) { return FakeFault::status(400, { { "code", value } }); };
        // A single space is not empty, so the screen sends it, and the fake logger's own password
        // check refuses it.
        QTest::newRow("wrong password, as the logger judges it")
            << FakeFault() << QStringLiteral(" ") << QStringLiteral("Güncelleme paketi yetki hatası.");
        QTest::newRow("1020") << code(1020) << password << QStringLiteral("Güncelleme paketi format hatası.");
        QTest::newRow("1019") << code(1019) << password
                              << QStringLiteral("Güncelleme paket boyutu 15 MB'yi geçmemelidir.");
        QTest::newRow("1000") << code(1000) << password << QStringLiteral("Genel sunucu hatası. Tekrar deneyiniz!");
        QTest::newRow("another code") << code(1234) << password << unexpectedError;
        // A code given as a string is not matched, even when its digits are those of a known code.
        QTest::newRow("code is not an integer")
            << FakeFault::status(400, { { "code", "1019" } }) << password << unexpectedError;
        // A body that looks like JSON is still ignored when served as plain text.
        QTest::newRow("not JSON") << FakeFault::reply(
            FakeResponse::raw(400, "text/plain", QByteArrayLiteral("{\"code\": 1019}")))
                                  << password << unexpectedError;
        QTest::newRow("connection dropped") << FakeFault::reset() << password << unexpectedError;
        // A refusal at one of the reply's bounds says which under the sentence.
        QTest::newRow("answer over its cap")
            << FakeFault::reply(FakeResponse::large(400, "application/json", 100 * 1024, true)) << password
            << unexpectedError + QStringLiteral("\nCihazın yanıtı çok büyük (64 KB üzeri)");
        QTest::newRow("endless header lines")
            << FakeFault::reply(FakeResponse::endlessHeaderLines(400)) << password
            << unexpectedError + QStringLiteral("\nCihazın yanıt başlığı çok büyük (64 KB üzeri)");
    }

    void uploadRefused()
    {
        QFETCH(FakeFault, fault);
        QFETCH(QString, typedPassword);
        QFETCH(QString, message);

        // The fault is set before openReady, so it is in place for the only upload.
        logger().setFault(uploadPath, fault);
        SoftwareUpdateScreen *screen = openReady(typedPassword);
        addConfirmed(screen);
        QCOMPARE(errorText(QStringLiteral("popupTitle")), QStringLiteral("Dosya yüklerken hata"));
        QCOMPARE(errorText(QStringLiteral("popupMessage")), message);
        QCOMPARE(app().dialog(QStringLiteral("streamDialog")), nullptr);
        // Everything stays for another try.
        QVERIFY(addEnabled(screen));
        // The typed password is kept, as the sent text, for the next try.
        QCOMPARE(CHECKED_FOUND(passwordField(screen))->text(), typedPassword);
    }

    void okStatusWithAnyBodyIsUploaded()
    {
        // Status 299, the top of the 2xx range, with a plain-text body still counts as a
        // successful upload.
        logger().setFault(uploadPath, FakeFault::reply(FakeResponse::raw(299, "text/plain", QByteArrayLiteral("?"))));
        SoftwareUpdateScreen *screen = openReady();
        addConfirmed(screen);
        // Success is shown by the next question, which asks whether to start the update.
        QCOMPARE(app().dialogText(QStringLiteral("questionPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("Güncelleme başlatılsın mı?"));
    }
};

// Generates main, which runs every private slot of the class in order.
QTEST_MAIN(TestSoftwareUpdateScreen)
#include "tst_software_update_screen.moc"
