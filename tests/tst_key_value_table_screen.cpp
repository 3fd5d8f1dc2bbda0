// The key/value table screen against the fake logger: the logger's table files, the choice of an
// XML file, and the import that reads it, writes the table file and uploads it.

#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/dashboard_fixture.h"
#include "support/label_lookup.h"

#include "components/breaking_label.h"
#include "components/choice_dropdown.h"
#include "components/popup_dialog.h"
#include "platform/platform_services.h"
#include "platform/scripted_file_picker.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_key_value_table_state.h"
#include "screens/device_info_screen.h"
#include "screens/key_value_table_screen.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Each test builds a DashboardFixture in init and drops it in cleanup, so every row starts with a
// new fake logger, app and file picker. A test may seed the logger's key/value area or set a fault
// on the list or upload path, and then opens the screen logged in. It then acts as a user would:
// it queues picker answers, types, picks a unit, and clicks buttons in the screen and its dialogs.
// It checks labels, open dialogs and the requests the fixture recorded, and reads the written
// SQLite table file back with readTableFile. Q_DECLARE_METATYPE lets FakeFault serve as a QTest
// data column.
Q_DECLARE_METATYPE(FakeFault)

namespace {

// POST requests to this path are counted by uploads(), and importFailures and uploadCanBeCancelled
// set their faults on it.
const QString uploadPath = QStringLiteral("/api/v1/upload-key-value-table-file");
// Opening the screen sends one GET here, and a successful upload sends a second one, which
// importUploadsTheTable waits for.
const QString listPath = QStringLiteral("/api/v1/key-value-table-file");

// Two tables, one of them nested, a point below an inner element that is not the table's, and a
// level given twice: the later value is the one kept.
const QByteArray flowTable = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<Export>\n"
                             "  <WholeTable>\n"
                             "    <Point Level=\"10\" Discharge=\"0.5\"/>\n"
                             "    <Point Level=\"20\" Discharge=\"1.25\" Capacity=\"99\"/>\n"
                             "    <Notes><Point Level=\"30\" Discharge=\"9\"/></Notes>\n"
                             "  </WholeTable>\n"
                             "  <Station><WholeTable>\n"
                             "    <Point Level=\"40\" Capacity=\"3e2\"/>\n"
                             "    <Point Level=\"10.0\" Discharge=\"0.75\"/>\n"
                             "  </WholeTable></Station>\n"
                             "</Export>\n";

QByteArray oneTable(const QByteArray &points)
{
    return "<WholeTable>" + points + "</WholeTable>";
}

// The contents of a written table file. unit stays -1 and tableName stays empty when
// key_value_table_info has no row.
struct TableFile
{
    QString tableName;
    qint64 unit = -1;
    QList<std::pair<qint64, double>> points;
};

// Opens the file read-only, takes only the first info row, and reads the points sorted by key, so
// comparisons do not depend on insert order. SQLiteCpp throws if the file or a table cannot be
// opened.
TableFile readTableFile(const QString &path)
{
    // QFile::encodeName converts the path to the local file-system encoding that SQLite expects.
    SQLite::Database database(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    TableFile file;
    SQLite::Statement info(database, "SELECT table_name, unit_of_key_value FROM key_value_table_info");
    if (info.executeStep()) {
        file.tableName = QString::fromStdString(info.getColumn(0).getString());
        file.unit = info.getColumn(1).getInt64();
    }
    SQLite::Statement points(database, "SELECT table_key, table_value FROM key_value_list ORDER BY table_key");
    while (points.executeStep()) {
        file.points.append({ points.getColumn(0).getInt64(), points.getColumn(1).getDouble() });
    }
    return file;
}

} // namespace

// The fixture, the screen and every dialog are reached through the helpers below, and the private
// slots are the test functions QTest runs in order.
class TestKeyValueTableScreen : public QObject
{
    Q_OBJECT

private:
    // Replaced before and reset after each test row, so no logger state, file or dialog carries
    // over between rows.
    std::unique_ptr<DashboardFixture> m_fixture;

    AppFixture &app() { return m_fixture->app(); }
    // The fake logger's key/value state. Tests set its files before open(), so the first list
    // request returns them.
    FakeKeyValueTableState &tables() { return m_fixture->logger().state().area<FakeKeyValueTableState>(); }

    ScriptedFilePicker &picker()
    {
        // static_cast does no runtime check, so this needs the installed picker to be a
        // ScriptedFilePicker.
        return static_cast<ScriptedFilePicker &>(PlatformServices::instance().filePicker());
    }

    // Writes into the app environment's directory and returns the full path to use as a picker
    // answer. WriteOnly truncates, so writing the same name again replaces the contents behind a
    // path already chosen.
    QString writeXml(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(app().environment().path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // A write that fails or is short aborts the whole run, not just this test.
            qFatal("cannot write the fixture");
        }
        return path;
    }

    // Logs in, opens the screen, and waits up to 10 seconds for its first load. On timeout it
    // returns nullptr, which each caller's QVERIFY(screen) turns into a failure.
    KeyValueTableScreen *open()
    {
        m_fixture->logIn(1);
        auto *screen = app().openScreen(new KeyValueTableScreen);
        if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000)) {
            return nullptr;
        }
        // Lets queued events and layout run, so the first checks see the finished screen.
        AppFixture::settle();
        return screen;
    }

    // Chooses the file as a user would through the file dialog.
    void choose(KeyValueTableScreen *screen, const Result<QStringList> &answer)
    {
        // The answer is queued before the click so the picker has it when the button asks; an
        // empty QStringList stands for a cancelled dialog.
        picker().addAnswer(answer);
        AppFixture::click(screen, QStringLiteral("chooseFileButton"));
        AppFixture::settle();
    }

    void typeName(KeyValueTableScreen *screen, const QString &name)
    {
        // Focus goes to the field first so the key events reach it. Select-all plus Backspace
        // clears earlier text, so an empty name leaves the field empty.
        auto *field = CHECKED_CHILD(screen, QLineEdit, "tableNameField");
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, name);
    }

    void chooseUnit(KeyValueTableScreen *screen, int unit)
    {
        auto *dropdown = CHECKED_CHILD(screen, ChoiceDropdown, "unitDropdown");
        // The entry is looked up by its data value, the unit number, and not by its position.
        const int index = dropdown->findData(unit);
        QVERIFY(index >= 0);
        dropdown->setCurrentIndex(index);
        // Setting the index alone does not stand for a user's choice, so activated is emitted by
        // hand for the screen to react to.
        Q_EMIT dropdown->activated(index);
    }

    // Presses Add and confirms; returns once no loading or progress dialog is open any more.
    void addAndConfirm(KeyValueTableScreen *screen)
    {
        // The result dialog, infoPopup on success or errorPopup on failure, is left open for the
        // caller to check and close.
        AppFixture::click(screen, QStringLiteral("addButton"));
        QVERIFY(app().dialog(QStringLiteral("questionPopup")));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        // All three conditions must hold at once, because the loading dialog can give way to the
        // stream dialog while the upload runs.
        QTRY_VERIFY_WITH_TIMEOUT(!app().dialog(QStringLiteral("loadingDialog"))
                && !app().dialog(QStringLiteral("streamDialog")) && !screen->isLoading(),
            10000);
        AppFixture::settle();
    }

    // Only POSTs to the upload path count, so list requests do not affect the number.
    QList<FakeRequest> uploads() const { return m_fixture->requestsTo(uploadPath, "POST"); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DashboardFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void listsTheLoggersFiles_data()
    {
        // Each row gives the raw JSON for the logger's file list, an optional fault on the list
        // path, the expected heading, and the expected card titles in order.
        QTest::addColumn<QByteArray>("files");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("cards");

        const QString inside = QStringLiteral("Key/Value Files Inside the Device");
        const QByteArray two = R"([["kv_a.db", "Köprübaşı debi", 16], ["kv_b.db", "Baraj hacim", 20]])";
        QTest::newRow("files") << two << FakeFault() << inside
                               << QStringList { QStringLiteral("Table Name : Köprübaşı debi"),
                                      QStringLiteral("Table Name : Baraj hacim") };
        // The four-element entry still gives a card; the one-element array and the bare string
        // give none.
        QTest::newRow("entries that are no file are skipped")
            << QByteArray(R"([["kv_a.db", "Debi", 16, "extra"], ["kv_b.db"], "kv_c.db"])") << FakeFault() << inside
            << QStringList { QStringLiteral("Table Name : Debi") };
        QTest::newRow("none") << QByteArray("[]") << FakeFault()
                              << QStringLiteral("The device does not have key/value files") << QStringList {};
        // A failed read shows no list and no dialog; the heading tells why.
        const QString unread = QStringLiteral("The device's key/value files could not be read: ");
        QTest::newRow("refused") << two << FakeFault::status(500, { { "msg", "Sunucu meşgul" } })
                                 << unread + QStringLiteral("Sunucu meşgul") << QStringList {};
        // The third element is a string, and the message counts items from zero, so it names item
        // 2.
        QTest::newRow("entry of the wrong types") << QByteArray(R"([["kv_a.db", "Debi", "16"]])") << FakeFault()
                                                  << unread + QStringLiteral("item 2 is not an integer")
                                                  << QStringList {};
    }

    void listsTheLoggersFiles()
    {
        QFETCH(QByteArray, files);
        QFETCH(FakeFault, fault);
        QFETCH(QString, heading);
        QFETCH(QStringList, cards);
        tables().files = Json::parse(files.toStdString());
        // A default FakeFault has kind Normal, and the list path is left without a fault.
        if (fault.kind != FakeFault::Kind::Normal) {
            m_fixture->logger().setFault(listPath, fault);
        }

        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(labelText(*screen, "deviceFilesHeading"), heading);
        QCOMPARE(labelTexts(*screen, "deviceFileTitle"), cards);
        // Neither a good list nor a failed read may open a dialog; a failure shows only in the
        // heading.
        QVERIFY(app().navigator()->openDialogs().isEmpty());
        if (!cards.isEmpty()) {
            // In both rows that give cards, the first card belongs to kv_a.db.
            QCOMPARE(labelTexts(*screen, "deviceFileSubtitle").value(0), QStringLiteral("File Name : kv_a.db"));
            auto *remove = CHECKED_CHILD(screen, QWidget, "deleteFileButton_0");
            QVERIFY(!remove->isEnabled());
            QCOMPARE(remove->toolTip(), QStringLiteral("Delete feature will be added"));
        }
    }

    // On the narrowest phone a name without blanks breaks between whole characters onto as many
    // lines as its card needs and is read whole; the form and the notes, one above the other, line up.
    void narrowWindowShowsWholeNames()
    {
        // A long name with no blanks, which can only break between characters.
        const QString name = QStringLiteral("3f2a9c1e_5b7d_4e8f_9a0b_1c2d3e4f5a6b_kanal_debi.db");
        tables().files = Json::array({ Json::array({ name.toStdString(), "YS-01 Sulama Kanalı Debi-Abak", 16 }) });
        // 360 is the phone width the right-edge check below uses; the height of 1500 gives the
        // labels room to grow.
        app().navigator()->resize(360, 1500);
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("YS-01_sulama_kanali_debi_abak_2024_guncel.xml"), flowTable) });

        for (const char *objectName : { "deviceFileTitle", "deviceFileSubtitle", "chosenFileName" }) {
            auto *label = CHECKED_CHILD(screen, BreakingLabel, objectName);
            const QStringList lines = label->lines();
            // With blanks removed, the joined lines must equal the whole text, so no character is
            // lost or elided by the breaking.
            QCOMPARE(lines.join(QString()).remove(u' '), QString(label->text()).remove(u' '));
            for (const QString &line : lines) {
                // Each line must fit the label's content width.
                QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
            }
            // The label's height must hold every line it needs at its current width.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), objectName);
            // The label's right edge, mapped into the navigator, must stay inside the 360-pixel
            // window.
            QVERIFY2(label->mapTo(app().navigator(), QPoint(label->width(), 0)).x() <= 360, objectName);
        }
        QCOMPARE(labelText(*screen, "deviceFileSubtitle"), QStringLiteral("File Name : ") + name);
        QVERIFY(CHECKED_CHILD(screen, BreakingLabel, "deviceFileSubtitle")->lines().size() > 1);

        // Where the part's content begins; a missing part fails the test.
        const auto left = [screen](const char *objectName) {
            // Compares where each part's layout content starts, in screen coordinates, not the
            // part's outer edge.
            auto *part = CheckedChild::find<QWidget>(screen, objectName);
            return part ? part->mapTo(screen, part->layout()->contentsRect().topLeft()).x() : -1;
        };
        QCOMPARE(left("tableNotes"), left("addTableForm"));
    }

    void choosingAFile_data()
    {
        // Each row gives the chosen file name or a picker failure, whether the file counts as
        // chosen, and the dialog expected with its title and message; an empty dialog name means
        // none.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("pickerFailure");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("dialogMessage");

        QTest::newRow("xml") << QStringLiteral("debi.xml") << QString() << true << QString() << QString() << QString();
        QTest::newRow("extension in capitals")
            << QStringLiteral("DEBI.XML") << QString() << true << QString() << QString() << QString();
        QTest::newRow("other extension")
            << QStringLiteral("debi.csv") << QString() << false << QStringLiteral("infoPopup")
            << QStringLiteral("Attention") << QStringLiteral("The file extension must be 'xml'");
        QTest::newRow("no extension") << QStringLiteral("debi") << QString() << false << QStringLiteral("infoPopup")
                                      << QStringLiteral("Attention")
                                      << QStringLiteral("The file extension must be 'xml'");
        // A file named only "xml" is expected to count as chosen, so the check needs no dot before
        // the extension.
        QTest::newRow("named xml without a dot")
            << QStringLiteral("xml") << QString() << true << QString() << QString() << QString();
        QTest::newRow("dialog failed") << QString() << QStringLiteral("portal unavailable") << false
                                       << QStringLiteral("errorPopup")
                                       << QStringLiteral("Error Selecting File\nPlease try again")
                                       << QStringLiteral("portal unavailable");
        // Neither a file name nor a failure, so the picker answers with an empty list, as on
        // cancel.
        QTest::newRow("cancelled") << QString() << QString() << false << QString() << QString() << QString();
    }

    void choosingAFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, pickerFailure);
        QFETCH(bool, chosen);
        QFETCH(QString, dialog);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, dialogMessage);
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(!CHECKED_CHILD(screen, QPushButton, "addButton")->isEnabled());
        QCOMPARE(CHECKED_CHILD(screen, QPushButton, "addButton")->accessibleDescription(),
            QStringLiteral("You did not select a file"));

        // Starts as an empty list, which is the cancel answer, and is replaced by a failure or a
        // written file as the row asks.
        Result<QStringList> answer = QStringList();
        if (!pickerFailure.isEmpty()) {
            answer = failure(pickerFailure);
        } else if (!fileName.isEmpty()) {
            // The contents do not matter here, because only the choice is checked and nothing is
            // imported.
            answer = QStringList { writeXml(fileName, oneTable({})) };
        }
        choose(screen, answer);

        QCOMPARE(picker().requests().size(), 1);
        // The picker is asked for a single file filtered to the xml extension.
        QCOMPARE(picker().requests().first().extension, QStringLiteral("xml"));
        QCOMPARE(picker().requests().first().selection, FilePicker::Selection::OneFile);
        QCOMPARE(CHECKED_CHILD(screen, QPushButton, "addButton")->isEnabled(), chosen);
        // The label shows the bare file name, not the full path writeXml returned; a refused or
        // cancelled choice keeps the placeholder text.
        QCOMPARE(labelText(*screen, "chosenFileName"), chosen ? fileName : QStringLiteral("Upload file"));
        // A valid database name exists only after an accepted choice.
        QCOMPARE(KeyValueDBManager::isDBName(screen->databaseName()), chosen);
        if (dialog.isEmpty()) {
            QVERIFY(app().navigator()->openDialogs().isEmpty());
            return;
        }
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupTitle")), dialogTitle);
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupMessage")), dialogMessage);
    }

    // Only an empty name is refused; a name of blanks is a name.
    void addAsksForATableName_data()
    {
        // Each row gives the typed name and the dialog Add must open.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dialog");

        QTest::newRow("empty") << QString() << QStringLiteral("infoPopup");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("questionPopup");
    }

    void addAsksForATableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, dialog);
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("debi.xml"), flowTable) });
        typeName(screen, name);

        AppFixture::click(screen, QStringLiteral("addButton"));
        QVERIFY(app().dialog(dialog));
        if (dialog == QLatin1String("infoPopup")) {
            QCOMPARE(app().dialogText(dialog, QStringLiteral("popupMessage")), QStringLiteral("Table name cannot be empty"));
            return;
        }
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupTitle")), QStringLiteral("File to be added"));
        // The confirmation names the chosen file, not the table name.
        QCOMPARE(app().dialogText(dialog, QStringLiteral("popupMessage")),
            QStringLiteral("debi.xml are you sure the file will be attached"));
        // Cancel sends nothing.
        app().pressDialogButton(dialog, QStringLiteral("cancelButton"));
        QVERIFY(uploads().isEmpty());
        // No table file, not even its directory under the documents path, is made before the user
        // confirms.
        QVERIFY(!QDir(QDir(app().environment().documentsPath()).filePath(QStringLiteral("stelvane/databases/key_value_db")))
                     .exists());
    }

    // The main road: the table file holds the table as read, the logger receives it byte for byte
    // under the screen's name, and lists it afterwards.
    void importUploadsTheTable()
    {
        // An empty list makes the heading show that there are no files, which the upload later
        // changes.
        tables().files = Json::array();
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(labelText(*screen, "deviceFilesHeading"), QStringLiteral("The device does not have key/value files"));
        // The mixed-case extension also checks that the extension test ignores case.
        choose(screen, QStringList { writeXml(QStringLiteral("Debi.Xml"), flowTable) });
        typeName(screen, QStringLiteral("Kanal-1 Debi"));
        // A unit other than the default, so the written unit shows that the choice took effect.
        chooseUnit(screen, 19);

        addAndConfirm(screen);

        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupTitle")), QStringLiteral("Successful"));
        QCOMPARE(app().dialogText(QStringLiteral("infoPopup"), QStringLiteral("popupMessage")),
            QStringLiteral("File uploaded to device"));
        const QString name = screen->databaseName();
        const QString path = screen->databaseFilePath();
        QCOMPARE(QFileInfo(path).fileName(), name + QStringLiteral(".db"));
        // No -wal file is left beside the database, so it is complete on its own when read and
        // uploaded.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        const TableFile file = readTableFile(path);
        QCOMPARE(file.tableName, QStringLiteral("Kanal-1 Debi"));
        QCOMPARE(file.unit, 19);
        // Level 30 is left out because it sits under Notes. Level 10 is given twice, and the later
        // 10.0 with 0.75 wins. Level 20 keeps its Discharge of 1.25, and Capacity 3e2 becomes 300
        // for level 40.
        QCOMPARE(file.points, (QList<std::pair<qint64, double>> { { 10, 0.75 }, { 20, 1.25 }, { 40, 300 } }));

        const QList<FakeRequest> sent = uploads();
        QCOMPARE(sent.size(), 1);
        QFile stored(path);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        const QByteArray contentType = sent.first().header("Content-Type");
        // The boundary follows the 9 characters of "boundary=". In "multipart/form-data;
        // boundary=XYZ", "boundary=" starts at index 21, so mid(30) gives XYZ.
        const QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
        QVERIFY(contentType.startsWith("multipart/form-data; boundary="));
        // The filename part carries databaseName without the .db suffix of the file on disk, and
        // the file part is the file's exact bytes.
        QCOMPARE(sent.first().body,
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"key_value_table_file\"; filename=\""
                + name.toUtf8() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + boundary
                + "--\r\n");
        // The raw token is sent, with no scheme before it, or an empty value when there is no
        // token.
        QCOMPARE(sent.first().header("Authorization"),
            app().context().deviceManagerNotifier().token().value_or(QString()).toUtf8());

        // The second GET is the list refresh after the upload; the first came from opening the
        // screen.
        QTRY_COMPARE(m_fixture->requestsTo(listPath, "GET").size(), 2);
        QTRY_COMPARE(labelTexts(*screen, "deviceFileTitle"), QStringList { QStringLiteral("Table Name : Kanal-1 Debi") });
        QCOMPARE(labelText(*screen, "deviceFilesHeading"), QStringLiteral("Key/Value Files Inside the Device"));
        QCOMPARE(labelTexts(*screen, "deviceFileSubtitle"), QStringList { QStringLiteral("File Name : ") + name });
    }

    void importFailures_data()
    {
        // Each row gives the XML, an optional upload fault, the expected error title, a part of
        // the message, and how many uploads must have been sent.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<FakeFault>("uploadFault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("uploadsSent");

        QTest::newRow("point without a level")
            << oneTable("<Point Discharge=\"1\"/>") << FakeFault() << QStringLiteral("Failed to import data")
            << QStringLiteral("Line 1: a Point element has no Level attribute") << 0;
        // The second point has a Level but neither Discharge nor Capacity; this fails while the
        // database is written, not while the XML is parsed.
        QTest::newRow("point without a value")
            << oneTable("<Point Level=\"1\" Discharge=\"1\"/><Point Level=\"2\"/>") << FakeFault()
            << QStringLiteral("Error") << QStringLiteral("Database could not be created!") << 0;
        // The declaration follows a table that is otherwise good, so the document is refused as a
        // whole.
        QTest::newRow("document type after the table")
            << oneTable("<Point Level=\"1\" Discharge=\"1\"/>") + "\n<!DOCTYPE t [<!ENTITY % p \"x\"> %p;%p;]>"
            << FakeFault() << QStringLiteral("Failed to import data")
            << QStringLiteral("a document type declaration (DTD) is not accepted") << 0;
        QTest::newRow("not XML") << QByteArray("Level;Discharge\n1;2\n") << FakeFault()
                                 << QStringLiteral("Failed to import data") << QStringLiteral("Line 1") << 0;
        // Level 25.5 is not a whole number, so it fails when the integer key is stored.
        QTest::newRow("fractional level")
            << oneTable("<Point Level=\"1\" Discharge=\"1\"/><Point Level=\"25.5\" Discharge=\"2\"/>") << FakeFault()
            << QStringLiteral("Error creating DB file") << QStringLiteral("mismatch") << 0;
        // The table is built and sent, so exactly one upload is recorded before the refusal.
        QTest::newRow("refused by the logger")
            << flowTable << FakeFault::status(400, { { "msg", "Tablo okunamadı" } })
            << QStringLiteral("Error uploading file") << QStringLiteral("Tablo okunamadı") << 1;
        QTest::newRow("connection dropped") << flowTable << FakeFault::reset() << QStringLiteral("Error uploading file")
                                            << QStringLiteral("Bağlantı hatası!") << 1;
    }

    void importFailures()
    {
        QFETCH(QByteArray, document);
        QFETCH(FakeFault, uploadFault);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, uploadsSent);
        // Only fault rows change the upload path; the reading rows never reach it.
        if (uploadFault.kind != FakeFault::Kind::Normal) {
            m_fixture->logger().setFault(uploadPath, uploadFault);
        }
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("tablo.xml"), document) });
        typeName(screen, QStringLiteral("Tablo"));

        addAndConfirm(screen);

        // Each step closed its own dialog before it spoke.
        const QList<PopupDialog *> open = app().navigator()->openDialogs();
        // Exactly one dialog, the error, remains, so the loading and stream dialogs closed before
        // it opened.
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->objectName(), QStringLiteral("errorPopup"));
        QCOMPARE(app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupTitle")), title);
        const QString shown = app().dialogText(QStringLiteral("errorPopup"), QStringLiteral("popupMessage"));
        // Only a part of the message is checked, because the shown text can hold more than the
        // expected part.
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(uploads().size(), uploadsSent);
        // The file may be added again.
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "addButton")->isEnabled());
    }

    // A reading that fails after one that succeeded ends the import: the earlier points are never
    // uploaded under the new reading's name.
    void failedReadingNeverUploadsAnEarlierTable()
    {
        // The first import succeeds, so the screen has read a good table before the broken
        // readings.
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        const QString path = writeXml(QStringLiteral("debi.xml"), flowTable);
        choose(screen, QStringList { path });
        typeName(screen, QStringLiteral("Debi"));
        addAndConfirm(screen);
        QCOMPARE(uploads().size(), 1);
        // Closes the success dialog so the next Add starts with no dialog open.
        app().pressDialogButton(QStringLiteral("infoPopup"), QStringLiteral("understandButton"));

        // A non-numeric level fails in reading, and a point with no value fails in writing the
        // database.
        for (const QByteArray &broken : { oneTable("<Point Level=\"x\" Discharge=\"1\"/>"), oneTable("<Point Level=\"1\"/>") }) {
            // Rewrites the file behind the path already chosen, so the next Add reads the broken
            // contents without a new choice.
            writeXml(QStringLiteral("debi.xml"), broken);
            addAndConfirm(screen);
            QVERIFY(app().dialog(QStringLiteral("errorPopup")));
            app().pressDialogButton(QStringLiteral("errorPopup"), QStringLiteral("understandButton"));
            QCOMPARE(uploads().size(), 1);
        }
    }

    void uploadCanBeCancelled()
    {
        // The upload is never answered, so the stream dialog stays open until the user cancels.
        m_fixture->logger().setFault(uploadPath, FakeFault::noAnswer());
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("debi.xml"), flowTable) });
        typeName(screen, QStringLiteral("Debi"));
        AppFixture::click(screen, QStringLiteral("addButton"));
        app().pressDialogButton(QStringLiteral("questionPopup"), QStringLiteral("confirmButton"));
        QTRY_VERIFY_WITH_TIMEOUT(app().dialog(QStringLiteral("streamDialog")), 10000);
        // Waits until the request is recorded, so the cancel comes during a running upload.
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 1, 10000);

        app().pressDialogButton(QStringLiteral("streamDialog"), QStringLiteral("cancelButton"));

        // The stream dialog must close within a second of the cancel.
        QTRY_VERIFY_WITH_TIMEOUT(!app().dialog(QStringLiteral("streamDialog")), 1000);
        AppFixture::settle();
        // Cancelling opens no error or success dialog.
        QVERIFY(app().navigator()->openDialogs().isEmpty());
        // Only the list request from opening is recorded, so a cancel does not refresh the list.
        QCOMPARE(m_fixture->requestsTo(listPath, "GET").size(), 1);
    }

    void resetClearsTheForm()
    {
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("debi.xml"), flowTable) });
        typeName(screen, QStringLiteral("Debi"));
        // A unit other than the default, so the reset visibly changes it.
        chooseUnit(screen, 22);

        AppFixture::click(screen, QStringLiteral("resetButton"));

        QCOMPARE(CHECKED_CHILD(screen, QLineEdit, "tableNameField")->text(), QString());
        // The dropdown returns to KeyValueTableScreen::defaultUnit, not to the first entry.
        QCOMPARE(CHECKED_CHILD(screen, ChoiceDropdown, "unitDropdown")->intValue(), KeyValueTableScreen::defaultUnit);
        QCOMPARE(labelText(*screen, "chosenFileName"), QStringLiteral("Upload file"));
        QVERIFY(!CHECKED_CHILD(screen, QPushButton, "addButton")->isEnabled());
        // The reset also forgets the chosen file, so Add has nothing to send.
        QCOMPARE(screen->databaseName(), QString());
    }

    // A new theme or language builds the screen anew; the table name being typed keeps its text,
    // its selection and the focus, and the chosen file stays chosen.
    void rebuildKeepsTheTyping_data()
    {
        // true for a theme change, false for a change of locale.
        QTest::addColumn<bool>("theme");
        QTest::newRow("theme") << true;
        QTest::newRow("language") << false;
    }

    void rebuildKeepsTheTyping()
    {
        QFETCH(bool, theme);
        KeyValueTableScreen *screen = open();
        QVERIFY(screen);
        choose(screen, QStringList { writeXml(QStringLiteral("debi.xml"), flowTable) });
        typeName(screen, QStringLiteral("Kanal-1 Debi"));
        // The QPointer becomes null when the old field is destroyed, which shows the screen was
        // rebuilt and not just updated.
        QPointer<QLineEdit> field = CHECKED_CHILD(screen, QLineEdit, "tableNameField");
        // Starts at index 2 and is 3 long; in "Kanal-1 Debi" that is "nal", as checked below.
        field->setSelection(2, 3);

        if (theme) {
            app().theme().isavalable(true);
        } else {
            // The locale switch to "tr" stands for a language change.
            app().context().setLocale(QStringLiteral("tr"));
        }
        AppFixture::settle();

        auto *rebuilt = CHECKED_CHILD(screen, QLineEdit, "tableNameField");
        QVERIFY(!field);
        QCOMPARE(rebuilt->text(), QStringLiteral("Kanal-1 Debi"));
        QCOMPARE(rebuilt->selectionStart(), 2);
        QCOMPARE(rebuilt->selectedText(), QStringLiteral("nal"));
        QVERIFY(rebuilt->hasFocus());
        // The chosen file and the enabled Add button both survive the rebuild.
        QCOMPARE(labelText(*screen, "chosenFileName"), QStringLiteral("debi.xml"));
        QVERIFY(CHECKED_CHILD(screen, QPushButton, "addButton")->isEnabled());
    }

    void progressText_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");

        // The text is the percent of total with two decimals, the percent sign first: 50 of 100
        // gives %50.00.
        QTest::newRow("half") << 50ll << 100ll << QStringLiteral("%50.00");
        QTest::newRow("two decimals") << 4217ll << 10000ll << QStringLiteral("%42.17");
        // 1 of 3 is 33.333…, which shows as %33.33.
        QTest::newRow("rounded") << 1ll << 3ll << QStringLiteral("%33.33");
        QTest::newRow("all") << 7ll << 7ll << QStringLiteral("%100.00");
        // A total of zero or below gives no text, and value_or turns that into an empty string; -1
        // is the total Qt reports when the length is not known.
        QTest::newRow("length not known") << 10ll << 0ll << QString();
        QTest::newRow("length unknown to Qt") << 10ll << -1ll << QString();
    }

    void progressText()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        // progressText is static, so this test needs no open screen.
        QCOMPARE(KeyValueTableScreen::progressText(sent, total).value_or(QString()), text);
    }
};

// Builds the application object and runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestKeyValueTableScreen)
#include "tst_key_value_table_screen.moc"
