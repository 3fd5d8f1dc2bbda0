// The scenes of the key/value tables: the logger's files with a chosen XML file, a logger without
// files, and the upload's progress.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "fake_logger.h"
#include "platform/platform_services.h"
#include "platform/scripted_file_picker.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "routes/fake_key_value_table_state.h"
#include "screens/key_value_table_screen.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// The upload route; showUpload makes the fake logger stop answering on it.
const QString uploadPath = QStringLiteral("/api/v1/upload-key-value-table-file");

// A single fake logger serves every scene in this file. It has one admin user, whose token
// openScreen uses.
FakeLogger &logger()
{
    static std::unique_ptr<FakeLogger> instance = [] {
        auto created = std::make_unique<FakeLogger>();
        created->addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        created->start();
        return created;
    }();
    return *instance;
}

// An export of a level/discharge table as the screen reads it.
QString xmlFile()
{
    // The folder is static, so it and the file inside it last until the program exits, and the
    // picker's answer still exists when it is read. Each call rewrites the same file.
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("YS-01_debi_abak.xml"));
    QFile file(path);
    // If the file cannot be opened, the path is still returned and nothing is written to it.
    if (file.open(QIODevice::WriteOnly)) {
        file.write("<WholeTable><Point Level=\"10\" Discharge=\"0.5\"/><Point Level=\"20\" Discharge=\"1.2\"/>"
                   "</WholeTable>");
    }
    return path;
}

KeyValueTableScreen *openScreen(AppContext &context, const Json &files)
{
    // showUpload leaves a no-answer fault behind. Without this clearing, the next scene's reads
    // would hang on it.
    logger().clearFaults();
    // The files are stored before the screen opens, so its first read returns them.
    logger().state().area<FakeKeyValueTableState>().files = files;
    context.deviceManagerNotifier().makeAuthentication(
        logger().address(), logger().tokenFor(QStringLiteral("admin")), QStringLiteral("admin"), 1);
    // A plain widget is the base of the stack, so the screen has a page beneath it.
    context.navigator()->replaceAll(new QWidget);
    auto *screen = new KeyValueTableScreen;
    context.navigator()->push(screen);
    SceneWaits::settle();
    SceneWaits::waitUntil([screen] { return !screen->isLoading(); }, QStringLiteral("the table files read"));
    return screen;
}

Json stationFiles()
{
    return Json::array({
        Json::array({ "3f2a9c1e_5b7d_4e8f_9a0b_1c2d3e4f5a6b", "YS-01 Sulama Kanalı Debi-Abak", 0 }),
        Json::array({ "8c0d1e2f_3a4b_4c5d_8e6f_7a8b9c0d1e2f", "Baraj Seviye-Kapasite", 0 }),
        Json::array({ "kv_koprubasi.db", "Köprübaşı debi", 16 }),
    });
}

// The file chosen and the table named: Add can be pressed.
KeyValueTableScreen *chooseFile(AppContext &context)
{
    // The picker gives back the XML path once. The choose button then gets that file without a
    // real dialog.
    auto picker = std::make_unique<ScriptedFilePicker>();
    picker->addAnswer(QStringList { xmlFile() });
    // The picker is installed before the screen opens and before the click that asks it.
    context.holder<PlatformServices>().setFilePicker(std::move(picker));
    KeyValueTableScreen *screen = openScreen(context, stationFiles());
    if (auto *choose = screen->findChild<QAbstractButton *>(QStringLiteral("chooseFileButton"))) {
        choose->click();
    }
    // Lets the chosen file be taken in before the table's name is filled in.
    SceneWaits::settle();
    if (auto *name = screen->findChild<QLineEdit *>(QStringLiteral("tableNameField"))) {
        name->setText(QStringLiteral("YS-02 Debi-Abak"));
    }
    return screen;
}

void showChosenFile(AppContext &context)
{
    chooseFile(context);
}

void showWithoutFiles(AppContext &context)
{
    openScreen(context, Json::array());
}

// A logger that takes the file and never answers: the progress dialog stays with its Cancel.
void showUpload(AppContext &context)
{
    KeyValueTableScreen *screen = chooseFile(context);
    // The fault is set only after chooseFile has run, because openScreen clears every fault.
    logger().setFault(uploadPath, FakeFault::noAnswer());
    if (auto *add = screen->findChild<QAbstractButton *>(QStringLiteral("addButton"))) {
        add->click();
    }
    SceneWaits::settle();
    // If Add opened a dialog, its confirm button is pressed on the topmost one.
    const QList<PopupDialog *> dialogs = context.navigator()->openDialogs();
    if (!dialogs.isEmpty()) {
        if (auto *confirm = dialogs.last()->findChild<QAbstractButton *>(
                QStringLiteral("confirmButton"))) {
            confirm->click();
        }
    }
    // The progress dialog must be the topmost one before its text is checked.
    SceneWaits::waitUntil(
        [&context] {
            const QList<PopupDialog *> open = context.navigator()->openDialogs();
            return !open.isEmpty() && open.last()->objectName() == QLatin1String("streamDialog");
        },
        QStringLiteral("the upload's progress dialog"));
    // The logger takes the whole file before it does not answer.
    SceneWaits::waitUntil(
        [&context] {
            const QList<PopupDialog *> open = context.navigator()->openDialogs();
            const auto *sent
                = open.isEmpty() ? nullptr : open.last()->findChild<QLabel *>(QStringLiteral("streamText"));
            // The text for one part of one sent means the whole file went out, and the picture
            // then shows the dialog waiting.
            return sent && sent->text() == KeyValueTableScreen::progressText(1, 1);
        },
        QStringLiteral("the whole file sent"));
}

// Without a size, a registration uses the registry's default window.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("key_value_tables"), showChosenFile }),
    ScreenshotRegistration({ QStringLiteral("key_value_tables_narrow"), showChosenFile, narrowWindow(1500) }),
    ScreenshotRegistration({ QStringLiteral("key_value_tables_wide"), showChosenFile, wideWindow() }),
    ScreenshotRegistration({ QStringLiteral("key_value_tables_empty"), showWithoutFiles }),
    ScreenshotRegistration({ QStringLiteral("key_value_upload"), showUpload }),
};

} // namespace
