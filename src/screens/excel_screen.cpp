/*
 * Lists the connected station's .xlsx workbooks from the app's workbook folder and creates new
 * ones from the station's record database. One event-loop turn after construction, createFolder
 * makes sure the folder exists. fillVariablesFromDB then opens the station's database and reads
 * its setups and channels, and loadFile scans the folder, after which showFiles rebuilds the list.
 * Create runs ExcelCreator on a pool with one thread, while m_creating blocks a second run and
 * sets the button's text and enabled state. On success the list is reloaded and the user is asked
 * whether to open the new file. applyTheme restyles labels, icons, buttons and dividers found by
 * object name, so showFiles calls it after each rebuild.
 */
#include "screens/excel_screen.h"

#include "common/app_paths.h"
#include "common/freed_memory.h"
#include "components/app_icons.h"
#include "components/breaking_label.h"
#include "components/dialogs.h"
#include "components/layout_items.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "helpers/excel_creator.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int headingPixelSize = 18;
constexpr int entryTitlePixelSize = 16;
constexpr int iconSize = 24;
// createFolder passes this name to AppPaths::subFolder and loadFile joins it to AppPaths::root, so
// both look at the same folder.
QString excelFolderName()
{
    return QStringLiteral("Excel");
}

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

QString errorTitle()
{
    const AppLocalizations *texts = AppLocalizations::of();
    // With no localization object, a fixed Turkish title is used.
    return texts ? texts->error() : QStringLiteral("Hata");
}

QString communicateDbText()
{
    const AppLocalizations *texts = AppLocalizations::of();
    // With no localization object, the message is empty.
    return texts ? texts->error_communicate_db() : QString();
}

// One caption for each state of m_creating; showCreating applies it.
QString createButtonText(bool creating)
{
    return creating ? trEn(QStringLiteral("Dosya Oluşturuluyor.."), QStringLiteral("Creating File.."))
                    : trEn(QStringLiteral("Excel Dosyası Oluştur"), QStringLiteral("Create Excel File"));
}

QPushButton *outlinedButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // Colours and border come later from applyTheme.
    button->setMinimumHeight(44);
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

} // namespace

ExcelScreen::ExcelScreen(QWidget *parent)
    : TitledPage(
        trEn(QStringLiteral("Excel Oluşturma & Görüntüleme"), QStringLiteral("Excel Creation & Display")), parent)
    , m_heading(plainLabel(trEn(QStringLiteral("Cihazın excel dosyaları"), QStringLiteral("Excel files of the device")),
          headingPixelSize, true))
    , m_fileList(new QWidget)
    , m_fileListLayout(new QVBoxLayout(m_fileList))
    , m_createButton(outlinedButton(QStringLiteral("createExcelButton"), createButtonText(false)))
{
    setObjectName(QStringLiteral("excelScreen"));

    auto *fileArea = new QWidget;
    auto *fileColumn = new QVBoxLayout(fileArea);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->setSpacing(12);
    m_heading->setObjectName(QStringLiteral("excelFilesHeading"));
    m_fileList->setObjectName(QStringLiteral("excelFileList"));
    m_fileListLayout->setContentsMargins(0, 0, 0, 0);
    m_fileListLayout->setSpacing(12);
    fileColumn->addWidget(m_heading);
    fileColumn->addWidget(m_fileList);

    auto *body = new QWidget;
    auto *row = new ResponsiveRow(body);
    row->setSpacing(16);
    // The file area spans 12 on the smallest tier and 9 from md up, and the create area spans 12
    // and 3. From md up they sit side by side; below md the create area drops under the file list.
    row->addWidget(fileArea, { .xs = 12, .md = 9 });
    m_createArea = new QWidget;
    auto *createColumn = new QVBoxLayout(m_createArea);
    createColumn->setContentsMargins(0, 0, 0, 0);
    createColumn->addWidget(m_createButton);
    createColumn->addStretch();
    // Kept for resizeEvent, which asks the row for its current tier.
    m_row = row;
    row->addWidget(m_createArea, { .xs = 12, .md = 3 });
    addContent(body);

    connect(m_createButton, &QPushButton::clicked, this, &ExcelScreen::createExcel);
    connect(&theme(), &ColorNotifire::changed, this, &ExcelScreen::applyTheme);
    // Before any scan, m_workbookFiles is empty, so the "no file" text shows until loadFile runs.
    showFiles();
    applyTheme();

    // Deferred so the screen appears before the folder check and the database's loading dialog.
    QTimer::singleShot(0, this, &ExcelScreen::createFolder);
}

ExcelScreen::~ExcelScreen() = default;

void ExcelScreen::resizeEvent(QResizeEvent *event)
{
    TitledPage::resizeEvent(event);
    // Beside the file area the create button keeps apart from it; below it, it takes the full width.
    const int gap = m_row->tier() >= ScreenTier::Md ? 16 : 0;
    m_createArea->layout()->setContentsMargins(gap, 0, 0, 0);
}

void ExcelScreen::createFolder()
{
    // An empty path means the folder could not be made. The database is then never opened, and
    // runExcelCreator checks isConnected before it writes.
    if (AppPaths::subFolder(excelFolderName()).isEmpty()) {
        showErrorPopup(this, theme(),
            { .message = QStringLiteral(
                  "Cihazınızda yerel dosya oluşturulamadı\nAyarlardan uygulama izinlerini kontrol ediniz") });
        return;
    }
    fillVariablesFromDB();
}

void ExcelScreen::fillVariablesFromDB()
{
    DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Veriler Databaseden yükleniyor.."),
            QStringLiteral("The data is being loaded from the database.")));
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    // With no station settings, the dialog closes and nothing is shown or loaded.
    if (!station) {
        loading.close();
        return;
    }
    // The database is named after the station's uuid. The chain stops at the first step that
    // fails, and each failure shows the same database message.
    if (!m_database.setDBName(station->uuid) || !m_database.connectDB() || !m_database.getSetups()
        || !m_database.getChannels()) {
        loading.close();
        showErrorPopup(this, theme(), { .title = errorTitle(), .message = communicateDbText() });
        return;
    }
    loading.close();
    loadFile();
}

void ExcelScreen::loadFile()
{
    const QDir folder(QDir(AppPaths::root()).filePath(excelFolderName()));
    // A missing or unreadable folder leaves the current list as it is and shows the permission
    // message.
    if (!folder.exists() || !QFileInfo(folder.path()).isReadable()) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = errorTitle(), .message = texts ? texts->error_file_creation_check_permission() : QString() });
        return;
    }
    QList<QFileInfo> kept;
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    // With no station or an empty uuid, nothing is kept. The uuid check matters because contains()
    // with an empty string would match every file.
    if (station && !station->uuid.isEmpty()) {
        // Hidden files are included, and entries come sorted by name, which is the order they are
        // shown in.
        const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // The station's own workbooks: the writer names them "<code>_<uuid>.xlsx".
            if (entry.fileName().endsWith(QStringLiteral(".xlsx")) && entry.fileName().contains(station->uuid)) {
                kept.append(entry);
            }
        }
    }
    m_workbookFiles = kept;
    showFiles();
}

QThreadPool &ExcelScreen::workbookPool()
{
    // A single pool shared by every ExcelScreen, with one thread whose idle threads never expire,
    // so workbooks are written one at a time. It is parented to the application, so it outlives
    // the screens; the QPointer lets it be made again if it was deleted.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
    }
    return *pool;
}

void ExcelScreen::createExcel()
{
    // A second click during a run does nothing; showCreating also disables the button.
    if (m_creating) {
        return;
    }
    // The run goes on by itself; its reply is handled when the worker sends it.
    runExcelCreator();
}

QCoro::Task<> ExcelScreen::runExcelCreator()
{
    QPointer<ExcelScreen> self(this);
    m_creating = true;
    // The button is disabled before anything can fail, so it has to be re-enabled on each path
    // below.
    showCreating();
    DialogHandle loading = showLoadingDialog(this, theme(), QStringLiteral("Excel Creating"));

    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    const QString documents = AppPaths::documents();
    // A missing station, no documents folder or a database that was never opened all reset the
    // button and show the database message.
    if (!station || documents.isEmpty() || !m_database.isConnected()) {
        m_creating = false;
        showCreating();
        loading.close();
        showErrorPopup(this, theme(), { .title = errorTitle(), .message = communicateDbText() });
        co_return;
    }
    // The memory the workbook freed is handed back once no workbook has been written for a while.
    const FreedMemoryRelease handBack;
    const Result<QString> reply = co_await ExcelCreator::createExcelFileFromRecordFile(*station, m_database.dbName(),
        documents, AppLocalizations::of(), MeasurementManager::valueTypeCodeNames(), &workbookPool());
    // self is null if the screen was deleted during the wait, and the lookup goes through it, so
    // nothing is read from `this` before that check.
    const Navigator *navigator = self ? Navigator::of(self) : nullptr;
    if (!navigator || !navigator->contains(self)) {
        // The screen was closed while the worker ran.
        co_return;
    }
    loading.close();
    // A non-empty path is a success. An error with text shows that text. An empty path, or an
    // error without text, shows the generic message.
    if (reply && !reply->isEmpty()) {
        m_createdFile = *reply;
        loadFile();
        // The path is copied so the question's callback keeps the created file even if
        // m_createdFile changes before the answer.
        const QString file = m_createdFile;
        showQuestionPopup(
            [self, file] {
                if (self) {
                    self->openFileByName(file);
                }
            },
            this,
            trEn(QStringLiteral("Oluşturulan dosyayı açmak ister misiniz"),
                QStringLiteral("Would you like to open the generated file")),
            theme(), trEn(QStringLiteral("Dosya oluşturuldu"), QStringLiteral("File Created")));
    } else if (!reply && !reply.error().isEmpty()) {
        showErrorPopup(this, theme(), { .message = reply.error() });
    } else {
        showErrorPopup(this, theme(), { .message = QStringLiteral("İşlem tamamlanamadı") });
    }
    // Reached on each outcome after a successful wait while the screen is still shown.
    m_creating = false;
    showCreating();
}

void ExcelScreen::openFileByName(const QString &path)
{
    // The outcome is only logged; a failed open shows nothing to the user.
    const Result<void> opened = PlatformServices::instance().fileOpener().openFile(path);
    if (opened) {
        qInfo().noquote() << "Opened" << path;
    } else {
        qInfo().noquote() << "Error:" << opened.error();
    }
}

void ExcelScreen::showFiles()
{
    // Every old entry is deleted first, so entries are never duplicated across rebuilds.
    deleteLayoutItems(m_fileListLayout);
    const ColorNotifire &colors = theme();
    if (m_workbookFiles.isEmpty()) {
        QLabel *empty = plainLabel(
            trEn(QStringLiteral("Dosya yok, oluşturmayı deneyiniz"), QStringLiteral("No file, try to create it")));
        empty->setObjectName(QStringLiteral("noExcelFileText"));
        m_fileListLayout->addWidget(empty);
        applyTheme();
        return;
    }
    for (const QFileInfo &file : std::as_const(m_workbookFiles)) {
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("excelFileEntry"));
        auto *entryColumn = new QVBoxLayout(entry);
        entryColumn->setContentsMargins(0, 0, 0, 0);
        entryColumn->setSpacing(8);

        auto *tile = new QHBoxLayout;
        tile->setSpacing(16);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("excelFileIcon"));
        icon->setPixmap(AppIcons::document(colors.textcolore(), 32));
        tile->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(QStringLiteral("Excel"), entryTitlePixelSize, true));
        // The file's place within the Excel folder: a slash and its name.
        auto *subtitle = new BreakingLabel(QLatin1Char('/') + file.fileName());
        subtitle->setObjectName(QStringLiteral("excelFileName"));
        texts->addWidget(subtitle);
        tile->addLayout(texts, 1);
        entryColumn->addLayout(tile);

        QPushButton *open = outlinedButton(QStringLiteral("openExcelFileButton"),
            trEn(QStringLiteral("Dosyayı açmak için basın"), QStringLiteral("Press to open the file")));
        open->setAccessibleDescription(file.fileName());
        const QString path = file.absoluteFilePath();
        // The absolute path is captured by value, so each button opens the file it was built for
        // even after the list changes.
        connect(open, &QPushButton::clicked, this, [this, path] { openFileByName(path); });
        entryColumn->addWidget(open);

        // Dividers, icons and open buttons carry object names that applyTheme searches for.
        auto *divider = new QFrame;
        divider->setObjectName(QStringLiteral("excelFileDivider"));
        divider->setFrameShape(QFrame::HLine);
        entryColumn->addWidget(divider);
        m_fileListLayout->addWidget(entry);
    }
    // The new labels, icons and buttons get their colours only through this call.
    applyTheme();
}

void ExcelScreen::showCreating()
{
    const QString text = createButtonText(m_creating);
    m_createButton->setText(text);
    m_createButton->setAccessibleName(text);
    m_createButton->setEnabled(!m_creating);
}

void ExcelScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString text = StyleSheet::color(colors.textcolore());
    const QString muted = StyleSheet::color(colors.textcolore2());
    for (QLabel *label : findChildren<QLabel *>()) {
        // Labels that show a pixmap, which are the file icons, and the page title are left out;
        // every other label in the screen takes the text colour.
        if (label->objectName() != QStringLiteral("screenTitle") && label->pixmap().isNull()) {
            label->setStyleSheet(QStringLiteral("color: %1;").arg(text));
        }
    }
    for (QLabel *icon : findChildren<QLabel *>(QStringLiteral("excelFileIcon"))) {
        icon->setPixmap(AppIcons::document(colors.textcolore(), 32));
    }
    // Disabled buttons draw their text in the muted colour, which is how the create button looks
    // during a run.
    const QString buttonStyle = QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                               " border-radius: 8px; padding: 8px 16px; }"
                                               "QPushButton:disabled { color: %3; }")
                                    .arg(text, StyleSheet::color(colors.containcolore1()), muted);
    m_createButton->setStyleSheet(buttonStyle);
    m_createButton->setIcon(AppIcons::newFolder(colors.textcolore(), iconSize));
    for (QPushButton *open : m_fileList->findChildren<QPushButton *>(QStringLiteral("openExcelFileButton"))) {
        open->setStyleSheet(buttonStyle);
        open->setIcon(AppIcons::pointer(colors.textcolore(), iconSize));
    }
    for (QFrame *divider : m_fileList->findChildren<QFrame *>(QStringLiteral("excelFileDivider"))) {
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
    }
}
