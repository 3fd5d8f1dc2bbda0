/*
 * Downloads a connected logger's records into a local database named after the station, reads a
 * date range of them into a paged, sortable and filterable table, and opens the graph and
 * spreadsheet screens. The constructor lays out the widgets and defers open() to the event loop;
 * open() binds the database by station uuid, creates the worker and loads the week before the
 * newest record. Loads and re-sorts run inline for small row sets and on a worker pool for large
 * ones. Each is stamped with a request counter (m_loadRequest, m_showRequest) so that a result
 * older than the latest request is dropped. The RecordDownloader reports its state, end and
 * failure through signals, and a complete download reloads the opening week.
 */
#include "screens/downloaded_records_screen.h"

#include "common/freed_memory.h"
#include "components/app_icons.h"
#include "components/date_pick_field.h"
#include "components/dialogs.h"
#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/paginated_table.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "components/responsive_row.h"
#include "components/selection_dialogs.h"
#include "components/style_sheet.h"
#include "components/title_bar_with_actions.h"
#include "constants/record_value_type_choices.h"
#include "extension/extended_date_time.h"
#include "extension/local_day.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"
#include "screens/excel_screen.h"
#include "screens/korvalis_line_graphic.h"

#include <QCoro/QCoroFuture>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Seven days in seconds: 7 × 24 × 3600 = 604 800.
constexpr qint64 secondsPerWeek = 604'800;
// Six days in seconds (6 × 86 400), handed unchanged to the start-date picker.
constexpr qint64 startPickerOffsetSeconds = 518'400;
// The bar runs from 0 to 1000, so a fraction of 0.375 shows as 375, a resolution of a tenth of a
// percent.
constexpr int progressSteps = 1000;
constexpr int statusPixelSize = 20;
constexpr int headingPixelSize = 18;
// ARGB with an FF alpha byte, so QColor::fromRgba gives a fully opaque colour.
constexpr QRgb progressBlue = 0xFF2196F3;

// Each call looks the shared colour state up again through the AppContext singleton.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Each call looks the shared device state up again through the AppContext singleton.
DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

QString downloadErrorTitle()
{
    return trEn(QStringLiteral("Veri İndirme Hatası"), QStringLiteral("Data Download Error"));
}

// Gives an empty title when no localizations are loaded.
QString dbReadErrorTitle()
{
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? texts->failed_to_get_data_from_db() : QString();
}

// Created without a parent; it is owned by whatever layout or title bar it is put into. The text
// doubles as the accessible name and the tooltip.
QToolButton *titleAction(const QString &objectName, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(24, 24));
    return button;
}

// 44 px minimum height keeps the button a comfortable touch target.
QPushButton *textButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    return button;
}

// The outlined buttons of the screen and its download menu, in the theme's colours.
QString buttonStyle(const ColorNotifire &colors)
{
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                          " border-radius: 8px; padding: 8px 16px; }")
        .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.containcolore1()),
            StyleSheet::color(colors.textcolore2()));
}

} // namespace

// Every widget pointer is created in the initialiser list, so the layout code below can use any of
// them. m_downloader is built over the screen's own database object.
DownloadedRecordsScreen::DownloadedRecordsScreen(QWidget *parent)
    : Empty_Screen_Wrapper(new QWidget, parent)
    , m_downloader(m_database)
    , m_graphicsButton(
          titleAction(QStringLiteral("graphicsButton"), trEn(QStringLiteral("Grafik"), QStringLiteral("Graphics"))))
    , m_excelButton(titleAction(QStringLiteral("excelButton"),
          trEn(QStringLiteral("Excel Dosyası Oluştur"), QStringLiteral("Create Excel File"))))
    , m_downloadButton(textButton(
          QStringLiteral("downloadButton"), trEn(QStringLiteral("Verileri İndir"), QStringLiteral("Download Data"))))
    , m_progress(new QProgressBar)
    , m_status(plainLabel({}, statusPixelSize, true))
    , m_startField(new DatePickField(trEn(QStringLiteral("Başlangıç Tarihi"), QStringLiteral("Start Date"))))
    , m_endField(new DatePickField(trEn(QStringLiteral("Bitiş Tarihi"), QStringLiteral("End Date"))))
    , m_getDataButton(textButton(
          QStringLiteral("getDataButton"), trEn(QStringLiteral("Verileri Getir"), QStringLiteral("Get Data"))))
    , m_filterButton(
          textButton(QStringLiteral("filterButton"), trEn(QStringLiteral("Filtre"), QStringLiteral("Filter"))))
    , m_heading(
          plainLabel(trEn(QStringLiteral("Kayıtlı Veriler"), QStringLiteral("Saved Data")), headingPixelSize, true))
    , m_spinner(new LoadingIndicator)
    , m_table(new PaginatedTable(&m_tableModel))
{
    setObjectName(QStringLiteral("downloadedRecordsScreen"));
    const QString title = trEn(QStringLiteral("Cihaz Verileri & Grafik"), QStringLiteral("Device Data & Graph"));
    setAccessibleName(title);

    // Each action takes the full 12-column width on extra-small screens and half of it (6) from
    // medium up.
    QWidget *titleBar
        = titleBarWithActions(title, { m_graphicsButton, m_excelButton }, { .xs = 12, .md = 6 }, { .xs = 12, .md = 6 });
    titleBar->setObjectName(QStringLiteral("recordsTitleBar"));

    // The download card: the button, and beside it the progress bar over the status text.
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("downloadCard"));
    // On medium screens the card splits 3 + 1 + 8 = 12 columns: button, gap, progress. On
    // extra-small screens the gap is 0 wide and the parts stack.
    auto *cardRow = new ResponsiveRow(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    m_downloadButton->setIconSize(QSize(22, 22));
    cardRow->addWidget(m_downloadButton, { .xs = 12, .md = 3 });
    cardRow->addSpacing(QSize(1, 1), { .xs = 0, .md = 1 });
    auto *progressArea = new QWidget;
    auto *progressColumn = new QVBoxLayout(progressArea);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    m_progress->setObjectName(QStringLiteral("downloadProgress"));
    m_progress->setAccessibleName(trEn(QStringLiteral("İndirme ilerlemesi"), QStringLiteral("Download progress")));
    m_progress->setRange(0, progressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    // Stays hidden until the downloader reports a progress fraction.
    m_progress->hide();
    m_status->setObjectName(QStringLiteral("downloadStatus"));
    m_status->setWordWrap(true);
    progressColumn->addWidget(m_progress);
    progressColumn->addWidget(m_status);
    cardRow->addWidget(progressArea, { .xs = 12, .md = 8 });

    auto *dates = new QWidget;
    auto *dateRow = new ResponsiveRow(dates);
    m_startField->controller()->setObjectName(QStringLiteral("startDateField"));
    m_endField->controller()->setObjectName(QStringLiteral("endDateField"));
    dateRow->addWidget(m_startField, { .xs = 12, .md = 5 });
    // 5 + 2 + 5 = 12 columns on medium screens, so the two date fields sit at opposite edges.
    dateRow->addSpacing(QSize(1, 1), { .xs = 0, .md = 2 });
    dateRow->addWidget(m_endField, { .xs = 12, .md = 5 });

    auto *getData = new QWidget;
    auto *getDataRow = new ResponsiveRow(getData);
    // A 9-column gap before the 3-column button pushes it to the right edge on medium screens.
    getDataRow->addSpacing(QSize(1, 1), { .xs = 0, .md = 9 });
    getDataRow->addWidget(m_getDataButton, { .xs = 12, .md = 3 });

    auto *filter = new QWidget;
    auto *filterRow = new ResponsiveRow(filter);
    filterRow->addWidget(m_filterButton, { .xs = 12, .md = 3 });

    m_heading->setObjectName(QStringLiteral("savedDataHeading"));

    m_table->setObjectName(QStringLiteral("recordsTable"));
    // The table is announced by the heading's text.
    m_table->view()->setAccessibleName(m_heading->text());
    // Starts the header arrow in step with the stored sort column and direction.
    m_table->setSortIndicator(m_sortColumn, m_sortAscending);
    // Shown only while setLoading(true) has hidden the table.
    m_spinner->hide();

    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(titleBar);
    column->addWidget(card);
    column->addWidget(dates);
    column->addWidget(getData);
    column->addWidget(filter);
    column->addWidget(m_heading);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(m_table);
    // The stretch keeps the content packed at the top when the table is short.
    column->addStretch();

    connect(m_graphicsButton, &QToolButton::clicked, this, &DownloadedRecordsScreen::openGraphics);
    connect(m_excelButton, &QToolButton::clicked, this, &DownloadedRecordsScreen::openExcel);
    connect(m_downloadButton, &QPushButton::clicked, this, &DownloadedRecordsScreen::downloadDataByDateTime);
    connect(m_startField, &DatePickField::pickRequested, this, &DownloadedRecordsScreen::beginSelectedDate);
    connect(m_endField, &DatePickField::pickRequested, this, &DownloadedRecordsScreen::endSelectedDate);
    connect(m_getDataButton, &QPushButton::clicked, this, &DownloadedRecordsScreen::fetchDBrecords);
    connect(m_filterButton, &QPushButton::clicked, this, &DownloadedRecordsScreen::openFilter);
    connect(m_table, &PaginatedTable::headerClicked, this, &DownloadedRecordsScreen::sortBy);
    // The downloader drives the progress card through these three signals only.
    connect(&m_downloader, &RecordDownloader::stateChanged, this, &DownloadedRecordsScreen::showDownloadState);
    connect(&m_downloader, &RecordDownloader::ended, this, &DownloadedRecordsScreen::downloadEnded);
    connect(&m_downloader, &RecordDownloader::failed, this, &DownloadedRecordsScreen::downloadFailed);
    // Restyles the screen whenever the theme changes, and once now.
    connect(&theme(), &ColorNotifire::changed, this, &DownloadedRecordsScreen::applyTheme);
    applyTheme();

    // open() runs after the constructor has returned, once the screen is in its final place,
    // because it looks up the Navigator above it.
    QTimer::singleShot(0, this, &DownloadedRecordsScreen::open);
}

DownloadedRecordsScreen::~DownloadedRecordsScreen()
{
    // A download still running ends at its next step; what it stored stays.
    m_downloader.stop();
    // Swapping in an empty set makes the model give back its current rows. A large set is then
    // freed on the pool rather than during destruction on the GUI thread.
    release(m_tableModel.setSortedRows(std::make_shared<const RecordTableRows>(), {}, m_sortColumn, m_sortAscending,
        PagedTableModel::PagePolicy::First));
}

void DownloadedRecordsScreen::release(RecordsTableModel::Rows rows)
{
    // A null set, or one no larger than the inline limit, is simply dropped here when rows goes
    // out of scope.
    if (rows && rows->size() > RecordFileWorker::inlineReadLimit()) {
        // The lambda takes over this reference. If it is the last one, the rows are destroyed on
        // the pool thread, and releaseFreedMemory then runs there too.
        RecordFileWorker::pool().start([rows = std::move(rows)]() mutable {
            rows.reset();
            releaseFreedMemory();
        });
    }
}

void DownloadedRecordsScreen::open()
{
    if (Navigator *navigator = Navigator::of(this)) {
        // Leaving the screen ends the download at its next step.
        connect(navigator, &Navigator::currentScreenChanged, this, [this] {
            if (!isOnNavigator()) {
                m_downloader.stop();
            }
        });
    }
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    // Without station settings no database is bound and m_worker stays empty.
    if (!station) {
        return;
    }
    // A failed opening is not reported: the screen stays empty and its database actions say why.
    if (!m_database.setDBName(station->uuid) || !m_database.connectDB()) {
        return;
    }
    // The worker is created only after the connection succeeds. Until then loadRange always reads
    // inline.
    m_worker.emplace(m_database.dbName());
    // The returned task is not awaited; it runs on by itself.
    loadChannelsAndOpeningWeek();
}

QCoro::Task<> DownloadedRecordsScreen::loadChannelsAndOpeningWeek()
{
    // An error means the read failed. An empty optional means the database holds no records.
    const Result<std::optional<QDateTime>> newest = m_database.getLastTimestampFromRecord();
    if (!newest) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Database dosyasında işlem yapılırken hata çıktı"),
                  QStringLiteral("Error while processing in database file")),
                .message = newest.error() });
        co_return;
    }
    // With no records the range is the single instant "now", and the date fields are left unset.
    qint64 start = QDateTime::currentSecsSinceEpoch();
    qint64 end = start;
    if (*newest) {
        // The week before the newest record, up to that record.
        end = ExtendedDateTime::toSecondsSinceEpoch(**newest);
        // Example: newest at 1 700 604 800 gives start 1 700 000 000. The end date shown is the
        // newest record's UTC date.
        start = end - secondsPerWeek;
        m_endDate = newest->value().toUTC().date();
        m_startDate = QDateTime::fromSecsSinceEpoch(start, Qt::UTC).date();
        showDates();
    }
    co_await loadRange(start, end, Load::OpeningWeek);
}

void DownloadedRecordsScreen::fetchDBrecords()
{
    // Both dates must be chosen; otherwise a notice is shown and nothing is read.
    if (!m_startDate || !m_endDate) {
        showRangeMissingNotice(this, theme());
        return;
    }
    setLoading(true);
    // The spinner is drawn before the database is read.
    const qint64 start = LocalDay::startSeconds(*m_startDate);
    const qint64 end = LocalDay::endSeconds(*m_endDate);
    // The zero-delay timer lets the event loop paint the spinner, because loadRange may read
    // synchronously. Its task is not awaited.
    QTimer::singleShot(0, this, [this, start, end] { loadRange(start, end, Load::ChosenRange); });
}

namespace {

// What a load reads: the channels (unless given) and the range's records, as the table's rows in
// the order asked for.
struct LoadedRows
{
    QList<DBChannel> channels;
    // Set only when the channel read failed. The load then goes on with the channels held before.
    QString channelsFailure;
    RecordsTableModel::Rows rows;
    // Row indices in display order, computed alongside the rows so the GUI thread does not sort
    // them.
    RecordsTableModel::Order order;
};

} // namespace

QCoro::Task<> DownloadedRecordsScreen::loadRange(qint64 start, qint64 end, Load load)
{
    // Lets the code after an await tell whether the screen was destroyed meanwhile.
    QPointer<DownloadedRecordsScreen> self(this);
    // Any later call bumps m_loadRequest, which marks this load as outdated.
    const int request = ++m_loadRequest;
    // The opening week rereads the channels, since a download may have changed them. A chosen
    // range reuses the channels already held.
    const std::optional<QList<DBChannel>> knownChannels
        = load == Load::OpeningWeek ? std::nullopt : std::optional<QList<DBChannel>>(m_channels);
    const QList<DBChannel> fallbackChannels = m_channels;
    // Names and sort settings are copied now, because the read may run on another thread while the
    // fields change.
    const RecordsTableModel::Names names = RecordsTableModel::Names::current();
    const int column = m_sortColumn;
    const bool ascending = m_sortAscending;
    // Captures only values and takes the database as an argument, so the same code runs on
    // m_database inline or on the worker's own connection.
    const auto read = [start, end, knownChannels, fallbackChannels, names, column, ascending](
                          RecordDBManager &database) -> Result<LoadedRows> {
        LoadedRows loaded;
        loaded.channels = knownChannels.value_or(fallbackChannels);
        if (!knownChannels) {
            if (const Result<QList<DBChannel>> channels = database.getChannels(); channels) {
                loaded.channels = *channels;
            } else {
                loaded.channelsFailure = channels.error();
            }
        }
        // Each record becomes its compact row as it is read: the records themselves are never held.
        RecordTableRows rows(loaded.channels, names);
        // Returning an empty Result after each record lets the iteration go on to the next.
        const Result<void> read = database.forEachRecordBetween(start, end, [&rows](const DBRecord &record) {
            rows.append(record);
            return Result<void>();
        });
        if (!read) {
            return failure(read.error());
        }
        // No value-type filter (nullopt): a fresh load always shows every row.
        loaded.order = RecordsTableModel::sortedOrder(rows, std::nullopt, column, ascending);
        loaded.rows = std::make_shared<const RecordTableRows>(std::move(rows));
        return loaded;
    };
    // Placeholder only; one of the branches below always assigns it.
    Result<LoadedRows> loaded = failure(QString());
    // A range that holds too many records to read while the window waits goes to the worker.
    const Result<bool> small = m_database.hasAtMostRecords(RecordFileWorker::inlineReadLimit(), std::pair(start, end));
    // Reads inline when the count check fails, when the range is within the limit, or when there
    // is no worker.
    if (!small || *small || !m_worker) {
        loaded = read(m_database);
    } else {
        // m_reading counts reads and sorts in flight off the GUI thread. It is decremented only if
        // the screen still exists.
        ++m_reading;
        QFuture<Result<LoadedRows>> reading = m_worker->run(read);
        loaded = co_await reading;
        // The screen was destroyed during the await, so no member may be touched.
        if (!self) {
            co_return;
        }
        --m_reading;
    }
    // A newer load has started since this one, so its result wins and this one is discarded.
    if (request != m_loadRequest) {
        co_return;
    }
    // A channel failure is reported, but the rows read with the fallback channels are still shown.
    if (loaded && !loaded->channelsFailure.isEmpty()) {
        showErrorPopup(this, theme(), { .title = dbReadErrorTitle(), .message = loaded->channelsFailure });
    }
    if (!loaded) {
        // A failed opening week keeps the screen and reports the error.
        if (load == Load::OpeningWeek) {
            showErrorPopup(this, theme(), { .title = dbReadErrorTitle(), .message = loaded.error() });
            co_return;
        }
        // The host is taken before the pop. The screen leaves the stack if it is on top, and the
        // popup then opens over the navigator.
        QWidget *host = Navigator::of(this);
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->currentScreen() == this) {
            navigator->pop();
        }
        showErrorPopup(host ? host : window(), theme(), { .title = dbReadErrorTitle(), .message = loaded.error() });
        co_return;
    }
    m_channels = loaded->channels;
    // A fresh load clears any filter, matching the unfiltered order computed above.
    m_shownValueTypes.reset();
    setLoading(false);
    // Rows filtered or sorted meanwhile belong to the rows held before.
    ++m_showRequest;
    release(m_tableModel.setSortedRows(
        loaded->rows, std::move(loaded->order), column, ascending, PagedTableModel::PagePolicy::First));
    if (load == Load::ChosenRange) {
        // After a chosen range the filter dialog's preselection returns to { 1, 2, 3, 4, 5 }; the
        // opening week leaves it as it was.
        m_selectedValueTypes = { 1, 2, 3, 4, 5 };
    }
    // The rows were sorted with the settings captured at the start, so they are re-sorted with the
    // current ones.
    if (column != m_sortColumn || ascending != m_sortAscending) {
        // A header was tapped while the rows were read.
        showRows(PagedTableModel::PagePolicy::First);
    }
}

QCoro::Task<> DownloadedRecordsScreen::showRows(PagedTableModel::PagePolicy page)
{
    QPointer<DownloadedRecordsScreen> self(this);
    const int request = ++m_showRequest;
    // The shared, immutable row set is read by the sort while the model keeps showing it.
    const RecordsTableModel::Rows rows = m_tableModel.rows();
    const std::optional<QList<int>> valueTypes = m_shownValueTypes;
    const int column = m_sortColumn;
    const bool ascending = m_sortAscending;
    RecordsTableModel::Order order;
    // Small sets are sorted at once on the GUI thread; larger ones go to the pool.
    if (rows->size() <= RecordFileWorker::inlineReadLimit()) {
        order = RecordsTableModel::sortedOrder(*rows, valueTypes, column, ascending);
    } else {
        ++m_reading;
        QFuture<RecordsTableModel::Order> sorting = QtConcurrent::run(&RecordFileWorker::pool(),
            [rows, valueTypes, column, ascending] {
                return RecordsTableModel::sortedOrder(*rows, valueTypes, column, ascending);
            });
        order = co_await sorting;
        if (!self) {
            co_return;
        }
        --m_reading;
        // Only the pool path can be overtaken by a later load, filter or header tap.
        if (request != m_showRequest) {
            co_return;
        }
    }
    // The same row set goes back in; only its order and the page change.
    m_tableModel.setSortedRows(rows, std::move(order), column, ascending, page);
}

void DownloadedRecordsScreen::sortBy(int column)
{
    // Tapping the sorted column flips the direction; another column starts ascending. Example:
    // column 2 ascending, tap 2 → descending, then tap 3 → column 3 ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    m_table->setSortIndicator(column, m_sortAscending);
    // Keep leaves the table on its current page after a header tap.
    showRows(PagedTableModel::PagePolicy::Keep);
}

void DownloadedRecordsScreen::downloadDataByDateTime()
{
    const QString title = trEn(QStringLiteral("Veri İndirme Menüsü"), QStringLiteral("Data Download Menu"));
    // A titled popup holding a single tile that starts the full download.
    PopupDialog *menu = SelectionDialogs::titledDialog(this, theme(), QStringLiteral("downloadMenuDialog"), title);
    QPushButton *tile = textButton(QStringLiteral("downloadAllDataButton"),
        trEn(QStringLiteral("Tüm Verileri İndir"), QStringLiteral("Download All Data")));
    tile->setIcon(AppIcons::download(theme().textcolore(), 22));
    tile->setStyleSheet(buttonStyle(theme()));
    menu->cardLayout()->addWidget(tile);
    // The menu closes before the download starts.
    connect(tile, &QPushButton::clicked, this, [this, menu] {
        menu->closeDialog();
        downloadRecordFromDevice();
    });
    menu->openOverHost();
}

void DownloadedRecordsScreen::downloadRecordFromDevice()
{
    const DeviceManagerNotifier &device = deviceManager();
    if (!device.stationSettings()) {
        // Without the station's settings it is not known whose database the records belong in.
        showErrorPopup(this, theme(),
            { .title = downloadErrorTitle(), .message = ConnectedDevice::stationSettingsMissingText() });
        return;
    }
    // A second start while one runs is refused; the running one goes on showing its progress.
    m_downloader.start(
        { QStringLiteral("http://") + device.ip().value_or(QString()), device.token().value_or(QString()) });
}

void DownloadedRecordsScreen::showDownloadState()
{
    // No fraction hides the bar; the status text is still updated.
    const std::optional<double> fraction = m_downloader.progressFraction();
    m_progress->setVisible(fraction.has_value());
    if (fraction) {
        // Example: 0.5 × 1000 = 500 of the bar's 1000 steps.
        m_progress->setValue(static_cast<int>(*fraction * progressSteps));
    }
    m_status->setText(m_downloader.statusText());
}

void DownloadedRecordsScreen::downloadEnded(RecordDownloader::Outcome outcome)
{
    // Only a complete download, with the screen still in the stack, reloads the opening week.
    if (outcome == RecordDownloader::Outcome::Complete && isOnNavigator()) {
        loadChannelsAndOpeningWeek();
    }
}

void DownloadedRecordsScreen::downloadFailed(const QString &text)
{
    // Failures that arrive after the screen has left the stack are not shown.
    if (isOnNavigator()) {
        showErrorPopup(this, theme(), { .title = downloadErrorTitle(), .message = text });
    }
}

void DownloadedRecordsScreen::beginSelectedDate()
{
    showRangeStartPicker(this, theme(), startPickerOffsetSeconds, [this](QDate date) {
        m_startDate = date;
        showDates();
    });
}

void DownloadedRecordsScreen::endSelectedDate()
{
    showRangeEndPicker(this, theme(), [this](QDate date) {
        m_endDate = date;
        showDates();
    });
}

void DownloadedRecordsScreen::openFilter()
{
    showMultiSelectDialog(this, theme(), trEn(QStringLiteral("Değer Tipi"), QStringLiteral("Value Type")),
        recordValueTypeChoices(), m_selectedValueTypes, trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")),
        trEn(QStringLiteral("Tamam"), QStringLiteral("Okay")), [this](const QList<int> &selected) {
            // m_selectedValueTypes preselects the dialog; m_shownValueTypes filters the table
            // until the next load clears it.
            m_selectedValueTypes = selected;
            m_shownValueTypes = selected;
            // Brings the table back in case a load had hidden it.
            setLoading(false);
            showRows(PagedTableModel::PagePolicy::First);
        });
}

void DownloadedRecordsScreen::openGraphics()
{
    // With no rows loaded there is nothing to plot, so an error is shown instead.
    if (m_tableModel.rows()->isEmpty()) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = texts ? texts->error() : QStringLiteral("Hata"),
                .message = trEn(QStringLiteral("İndirilmiş veri bulunamadı, veri indirmeyi deneyin"),
                    QStringLiteral("No downloaded data found, try downloading data")) });
        return;
    }
    if (Navigator *navigator = Navigator::of(this)) {
        // The graph screen is pushed without any data from this screen.
        navigator->push(new KorvalisLineGraphic);
    }
}

void DownloadedRecordsScreen::openExcel()
{
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new ExcelScreen);
    }
}

void DownloadedRecordsScreen::setLoading(bool loading)
{
    m_loading = loading;
    m_spinner->setVisible(loading);
    // The spinner and the table are always shown one at a time.
    m_table->setVisible(!loading);
}

void DownloadedRecordsScreen::showDates()
{
    m_startField->setDate(m_startDate);
    m_endField->setDate(m_endDate);
}

bool DownloadedRecordsScreen::isOnNavigator() const
{
    const Navigator *navigator = Navigator::of(this);
    // True anywhere in the stack, not only on top.
    return navigator && navigator->contains(this);
}

void DownloadedRecordsScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor text = colors.textcolore();
    m_graphicsButton->setIcon(AppIcons::lineChart(text, 24));
    m_excelButton->setIcon(AppIcons::newFolder(text, 24));
    m_downloadButton->setIcon(AppIcons::download(text, 22));
    m_filterButton->setIcon(AppIcons::upDownArrows(text, 20));
    const QString cardStyle = QStringLiteral("QFrame#downloadCard { background: %1; border-radius: 8px; }")
                                  .arg(StyleSheet::color(colors.containcolore1()));
    // Finds the card by the object name it was given in the constructor, so that name must stay
    // unchanged.
    child()->findChild<QFrame *>(QStringLiteral("downloadCard"))->setStyleSheet(cardStyle);
    for (QLabel *label : { m_status, m_heading }) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(text)));
    }
    // The menu tile in downloadDataByDateTime uses the same outlined style.
    for (QPushButton *button : { m_downloadButton, m_getDataButton, m_filterButton }) {
        button->setStyleSheet(buttonStyle(colors));
    }
    for (QToolButton *button : { m_graphicsButton, m_excelButton }) {
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }").arg(StyleSheet::color(text)));
    }
    // The unfilled track a shade apart from the card in both modes; the toolkit's would match the card.
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 4px; }"
                       "QProgressBar::chunk { background: %2; border-radius: 4px; }")
            .arg(StyleSheet::color(colors.deercolore()), StyleSheet::color(QColor::fromRgba(progressBlue))));
}
