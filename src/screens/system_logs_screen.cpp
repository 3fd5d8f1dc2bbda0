/*
 * Lists the station's system-log entries from its local database in a sortable, paginated table.
 * Downloading new entries is left to SystemLogDownloader. After construction, open() points the
 * database manager at the station's uuid and starts a read. Each read runs on the downloader's
 * file worker and turns entries into table rows. A finished download starts another read. A
 * generation counter lets only the newest read fill the model. Every model reset and theme change
 * places fresh picture buttons, as index widgets, on the rows that name a captured picture.
 */
#include "screens/system_logs_screen.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/paginated_table.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "constants/system_log_names_manager.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/full_screen_image_gallery.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int statusPixelSize = 20;
constexpr int downloadIconSize = 32;
constexpr int cellIconSize = 22;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// The picture cell of an onboard-camera entry: a picture icon and, beside it, the button that
// opens the picture.
QWidget *pictureCell(const QString &name, const QColor &ink, QToolButton **button)
{
    // The open button is handed back through button so the caller can connect it to the row's
    // picture.
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("pictureCell"));
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(AppIcons::image(ink, cellIconSize));
    icon->setAccessibleName(name);
    row->addWidget(icon);
    auto *open = new QToolButton;
    open->setObjectName(QStringLiteral("openPictureButton"));
    const QString text = trEn(QStringLiteral("Resmi aç: "), QStringLiteral("Open picture: ")) + name;
    open->setAccessibleName(text);
    open->setToolTip(text);
    open->setIcon(AppIcons::expand(ink, cellIconSize));
    open->setIconSize(QSize(cellIconSize, cellIconSize));
    open->setAutoRaise(true);
    open->setCursor(Qt::PointingHandCursor);
    row->addWidget(open);
    row->addStretch();
    *button = open;
    return cell;
}

} // namespace

SystemLogsScreen::SystemLogsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Sistem Girişleri"), QStringLiteral("System Logins")), parent)
    , m_downloader(m_logsDBManager)
    , m_downloadButton(new QPushButton(trEn(QStringLiteral("Logları İndir"), QStringLiteral("Download Log"))))
    , m_status(plainLabel({}, statusPixelSize, true))
    , m_table(new PaginatedTable(&m_tableModel))
{
    setObjectName(QStringLiteral("systemLogsScreen"));
    setAccessibleName(trEn(QStringLiteral("Sistem Girişleri"), QStringLiteral("System Logins")));

    m_downloadButton->setObjectName(QStringLiteral("downloadLogButton"));
    m_downloadButton->setAccessibleName(m_downloadButton->text());
    m_downloadButton->setCursor(Qt::PointingHandCursor);
    m_downloadButton->setMinimumHeight(52);
    m_downloadButton->setIconSize(QSize(downloadIconSize, downloadIconSize));
    m_status->setObjectName(QStringLiteral("downloadStatus"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The button and beside it the status; under it on a narrow window.
    auto *download = new QWidget;
    auto *downloadRow = new ResponsiveRow(download, 24);
    downloadRow->setSpacing(16);
    // At md the spans 8, 1 and 15 add up to the 24 given to the row, so the button and the status
    // share one line. At xs each takes 24 and they stack.
    downloadRow->addWidget(m_downloadButton, { .xs = 24, .md = 8, .lg = 6 });
    downloadRow->addSpacing(QSize(1, 1), { .xs = 0, .md = 1 });
    downloadRow->addWidget(m_status, { .xs = 24, .md = 15, .lg = 17 });
    addContent(download);

    m_table->setObjectName(QStringLiteral("systemLogsTable"));
    m_table->view()->setAccessibleName(trEn(QStringLiteral("Sistem kayıtları"), QStringLiteral("System logs")));
    // The header's indicator starts from the model's own sort state, so the first click in sortBy
    // toggles from the right place.
    m_table->setSortIndicator(m_tableModel.sortColumn(), m_tableModel.sortAscending());
    addContent(m_table);

    connect(m_downloadButton, &QPushButton::clicked, this, &SystemLogsScreen::downloadSystemLogsFromDevice);
    connect(m_table, &PaginatedTable::headerClicked, this, &SystemLogsScreen::sortBy);
    // After the view's own reset, which drops the buttons of the page before.
    connect(&m_tableModel, &QAbstractItemModel::modelReset, this, &SystemLogsScreen::showPictureButtons);
    connect(&m_downloader, &SystemLogDownloader::stateChanged, this, &SystemLogsScreen::showDownloadState);
    connect(&theme(), &ColorNotifire::changed, this, &SystemLogsScreen::applyTheme);
    // Run once here for the first colours, and again on each theme change through the connection
    // above.
    applyTheme();

    // open() runs from the event loop after the constructor has returned, not inside it.
    QTimer::singleShot(0, this, &SystemLogsScreen::open);
}

SystemLogsScreen::~SystemLogsScreen() = default;

void SystemLogsScreen::open()
{
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    // A failed opening is not reported: the table stays empty and a download says why.
    if (!station || !m_logsDBManager.setDBName(station->uuid) || !m_logsDBManager.connectDB()) {
        return;
    }
    // The task is not awaited. It runs until its first suspension and then finishes on its own.
    getSystemLogsFromDB();
}

QCoro::Task<> SystemLogsScreen::getSystemLogsFromDB()
{
    // Without a worker nothing is read, and m_reading is left unchanged.
    const std::optional<SystemLogFileWorker> file = m_downloader.worker();
    if (!file) {
        co_return;
    }
    // Suppose two reads start as generations 1 and 2. If the first one ends last, it sees 1 ≠ 2
    // and is dropped, so stale rows never replace newer ones.
    const int generation = ++m_readGeneration;
    ++m_reading;
    QPointer<SystemLogsScreen> self(this);
    // The names in force now, taken here: the interface thread changes them with the language.
    QFuture<Result<QList<SystemLogTableRow>>> reading
        = file->run([names = SystemLogNamesManager::systemLogActionTypeNames()](
                        DBSystemLogsManager &database) -> Result<QList<SystemLogTableRow>> {
              const Result<QList<DBSystemLogs>> entries = database.getAllSystemLogs();
              if (!entries) {
                  return failure(entries.error());
              }
              return SystemLogsTableModel::convertDBSystemLogsToComprable(*entries, names);
          });
    // The rows are built off the interface thread, and the coroutine resumes here when the future
    // finishes.
    Result<QList<SystemLogTableRow>> rows = co_await reading;
    // A destroyed screen's members must not be touched, so even the counter is left alone.
    if (!self) {
        co_return;
    }
    --m_reading;
    // A failed read changes nothing, and neither does an empty one, nor one a later read overtook.
    if (generation != m_readGeneration || !rows || rows->isEmpty()) {
        co_return;
    }
    // The current sort column and direction are passed along, so new rows keep the order the user
    // chose.
    m_tableModel.setData(std::move(*rows), m_tableModel.sortColumn(), m_tableModel.sortAscending());
}

QCoro::Task<> SystemLogsScreen::downloadSystemLogsFromDevice()
{
    // A second click during a download is ignored; showDownloadState also disables the button
    // while it runs.
    if (m_downloader.isRunning()) {
        co_return;
    }
    const DeviceManagerNotifier &device = deviceManager();
    // Named before the wait: GCC 12 can destroy a temporary of a co_await expression twice.
    LoggerAccess access { QStringLiteral("http://") + device.ip().value_or(QString()),
        device.token().value_or(QString()) };
    QPointer<SystemLogsScreen> self(this);
    const Result<int> stored = co_await m_downloader.run(std::move(access));
    // The answer is dropped if the screen was destroyed, or if it was popped from the navigator
    // but not yet deleted.
    if (!self || !isOnNavigator()) {
        co_return;
    }
    if (!stored) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Veri İndirme Hatası"), QStringLiteral("Data Download Error")),
                .message = stored.error() });
        // What a pass stored before its bound is shown, as its message says.
        if (!m_downloader.endedAtLimit()) {
            co_return;
        }
    }
    // Reached after a success, or after a failure that stopped at the limit. Either way the table
    // is read again to show what was stored.
    getSystemLogsFromDB();
}

void SystemLogsScreen::showDownloadState()
{
    m_status->setText(m_downloader.statusText());
    m_downloadButton->setEnabled(!m_downloader.isRunning());
}

void SystemLogsScreen::sortBy(int column)
{
    // Clicking the current column reverses its direction; any other column starts ascending.
    const bool ascending = column == m_tableModel.sortColumn() ? !m_tableModel.sortAscending() : true;
    m_tableModel.sortBy(column, ascending);
    m_table->setSortIndicator(column, ascending);
}

void SystemLogsScreen::showPictureButtons()
{
    const QColor ink = theme().textcolore();
    // Each row that names a picture gets a new cell. setIndexWidget deletes any widget it
    // replaces, so calling this again, as applyTheme does, leaves no old cells behind.
    for (int row = 0; row < m_tableModel.rowCount(); ++row) {
        const QString name = m_tableModel.pictureName(row);
        if (name.isEmpty()) {
            continue;
        }
        QToolButton *open = nullptr;
        m_table->view()->setIndexWidget(
            m_tableModel.index(row, SystemLogsTableModel::Performed), pictureCell(name, ink, &open));
        // The name is captured by value, so the click opens that row's picture even though the
        // lambda outlives this loop.
        connect(open, &QToolButton::clicked, this, [this, name] { showCapturedImage(name); });
    }
}

void SystemLogsScreen::showCapturedImage(const QString &name)
{
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new FullScreenImageGallery(name));
    }
}

bool SystemLogsScreen::isOnNavigator() const
{
    const Navigator *navigator = Navigator::of(this);
    // The screen must have a navigator and be in its stack; being a child widget alone is not
    // enough.
    return navigator && navigator->contains(this);
}

void SystemLogsScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor text = colors.textcolore();
    m_downloadButton->setIcon(AppIcons::download(text, downloadIconSize));
    // %3 is both the border colour and the disabled text colour, so the button's text dims to
    // textcolore2 while a download runs.
    m_downloadButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                                   " border-radius: 8px; padding: 8px 16px; font-weight: bold; }"
                                                   "QPushButton:disabled { color: %3; }")
                                        .arg(StyleSheet::color(text), StyleSheet::color(colors.containcolore1()),
                                            StyleSheet::color(colors.textcolore2())));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(text)));
    // The picture cells are drawn with the ink colour, so they are rebuilt to follow the theme.
    showPictureButtons();
}
