/*
 * Shows the saved stations as a grid of cards and keeps the cards, the database and the toolbar in
 * step while stations are added, deleted, switched on or off, refreshed and collected. Stations
 * are loaded once into m_stations as shared entries, copied into m_filteredStations by the filter,
 * and handed to rebuildGrid, which makes the cards a few at a time. A refresh runs one
 * handleStation per active station at once: each changes its entry, queues it through
 * keepRefreshed for one batched write, and asks scheduleCardRefresh to redraw its card within a
 * per-frame time budget. Cards are found again by the raw address of their entry, so every step
 * looks its station up by uuid after each wait.
 */
#include "screens/multi_connection/multi_connection_screen.h"

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/http/request_canceller.h"
#include "common/app_paths.h"
#include "common/timer_intervals.h"
#include "components/app_bar_style.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/expansion_section.h"
#include "components/info_popup_button.h"
#include "components/luvo_text_field_default.h"
#include "components/navigator.h"
#include "components/popup_dialog.h"
#include "components/responsive_row.h"
#include "components/screen_title.h"
#include "components/side_drawer.h"
#include "components/station_list/add_station_dialog.h"
#include "components/station_list/all_station_drawer.h"
#include "components/station_list/station_card.h"
#include "components/station_list/station_card_cell.h"
#include "components/station_list/station_list_icons.h"
#include "components/station_list/workbook_sheet.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "database/multi_connection_db_manager.h"
#include "helpers/batch_record_collection.h"
#include "helpers/excel_creator.h"
#include "helpers/saved_station_values.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "platform/secret_store.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/device_info_screen.h"
#include "screens/multi_connection/map_screen.h"
#include "screens/multi_connection/notifications_screen.h"
#include "screens/multi_connection/saved_stations_messages.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed height of the app bar in pixels.
constexpr int appBarHeight = 56;
// Size of the app bar icons; the toolbar buttons use 20 instead.
constexpr int iconSize = 24;
// Opaque red as ARGB; the exit icon keeps it whatever the theme.
constexpr QRgb exitRed = 0xFFF44336;
// Space between cards: the row's spacing, and twice the padding each card's cell gets.
constexpr int cardGap = 12;
// The toolbar's buttons with room for the scroll bar that shows when they do not fit.
constexpr int toolbarHeight = 58;
// One card a line on narrow windows, then two, three and four.
constexpr ResponsiveSpans cardSpans { .xs = 12, .md = 6, .lg = 4, .xl = 3 };
// One frame of a 60 Hz screen, and the part of it the cards may take: a burst of changes (fifty
// stations answering at once) is spread over frames instead of holding one up.
constexpr int cardFrameMilliseconds = 16;
// Six of the sixteen milliseconds of a frame. If showing one card costs half a millisecond, about
// twelve cards are redrawn in a frame and the others wait for the next one.
constexpr qint64 cardFrameBudgetNanoseconds = 6'000'000;
// The cards made at once when the list is built (the lines a window shows first), and the time
// the following frames may spend making the others.
constexpr qsizetype firstCards = 4;
// Time a turn of the event loop may spend making cards once the first ones are made.
constexpr std::chrono::nanoseconds defaultCardBudget = std::chrono::milliseconds(10);
// One value for the whole program, not for each screen: setCardMakingBudget changes it for every
// screen made afterwards and for any still making cards.
std::chrono::nanoseconds cardMakingBudget = defaultCardBudget;

// The application-wide colours; every popup and applyTheme read them from here.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString attentionTitle()
{
    return trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention"));
}

QString errorTitle()
{
    return trEn(QStringLiteral("Hata"), QStringLiteral("Error"));
}

// Key of the remembered username in QSettings; loadData reads it and rememberLogin writes it.
QString usernameKey()
{
    return QStringLiteral("multiconnection_username");
}

// Key of the remembered password in the platform's secret store, not in QSettings.
QString passwordKey()
{
    return QStringLiteral("multiconnection_password");
}

// Shown by both the refresh and the collect action when the list is empty.
QString noStationText()
{
    return trEn(QStringLiteral("Henüz istasyon eklemediniz\nLütfen istasyon eklemeyi deneyiniz"),
        QStringLiteral("You haven't added a station yet\nPlease try to add a station"));
}

// Makes an unparented button; the constructor's layout takes it over. The text is both shown and
// read out; applyTheme gives it its icon and style.
QToolButton *toolbarButton(const QString &objectName, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    return button;
}

// Case-insensitive substring match on code, name and qduRbn; the caller lowercases the text once.
// An empty text matches every station, since every string contains the empty one. Example: "ank"
// matches a station named "Ankara".
bool matchesFilter(const MCStation &station, const QString &lowerText)
{
    return station.stationCode.toLower().contains(lowerText) || station.stationName.toLower().contains(lowerText)
        || station.qduRbn.toLower().contains(lowerText);
}

} // namespace

// Member initialisers run in the class's order of declaration: m_collection takes
// m_dbManager.get(), so m_dbManager has to come first there. m_loginFields is shared with the "New
// Station" dialog and loadData, and the filter field calls back on each change of its text.
MultiConnectionScreen::MultiConnectionScreen(QWidget *parent)
    : QWidget(parent)
    , m_dbManager(std::make_unique<MultiConnectionDBManager>(PlatformServices::instance().secretStore()))
    , m_collection(std::make_unique<BatchRecordCollection>(m_dbManager.get()))
    , m_refreshCanceller(new RequestCanceller(this))
    , m_loginFields(std::make_shared<StationLoginFields>())
    , m_appBar(new QWidget)
    , m_appBarLayout(new QHBoxLayout(m_appBar))
    , m_menuButton(new QToolButton)
    , m_title(
          new ScreenTitle(trEn(QStringLiteral("Toplu İstasyon Yönetimi"), QStringLiteral("Batch Station Management"))))
    , m_notificationsButton(nullptr)
    , m_mapButton(nullptr)
    , m_exitButton(nullptr)
    , m_collectButton(toolbarButton(QStringLiteral("collectButton"),
          trEn(QStringLiteral("Veri Toplamayı Başlat"), QStringLiteral("Start Data Collection"))))
    , m_refreshButton(toolbarButton(QStringLiteral("refreshButton"),
          trEn(QStringLiteral("Güncel Verileri Getir"), QStringLiteral("Bring Current Data"))))
    , m_addButton(toolbarButton(QStringLiteral("addStationButton"),
          trEn(QStringLiteral("Yeni İstasyon Ekle"), QStringLiteral("Add a New Station"))))
    , m_toolbar(new QWidget)
    , m_toolbarLayout(new QHBoxLayout(m_toolbar))
    , m_filterSection(new ExpansionSection(
          trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")), StationListIcons::filter, false))
    , m_filterField(new LuvoTextFieldDefault(trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")), {}, {},
          [this](const QString &text) { filterStationNameCodeList(text); }))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
    , m_scroll(nullptr)
    , m_cardMaker(new QTimer(this))
    , m_cardTimer(new QTimer(this))
    , m_writeTimer(new QTimer(this))
{
    // The name is what theme style sheets and lookups by name find; the background fill lets the
    // palette colour show.
    setObjectName(QStringLiteral("multiConnectionScreen"));
    setAutoFillBackground(true);

    m_appBar->setObjectName(QStringLiteral("multiConnectionAppBar"));
    m_appBar->setAutoFillBackground(true);
    m_appBar->setFixedHeight(appBarHeight);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    const QString menuText = trEn(QStringLiteral("Menü"), QStringLiteral("Menu"));
    m_menuButton->setAccessibleName(menuText);
    m_menuButton->setToolTip(menuText);
    m_title->setObjectName(QStringLiteral("multiConnectionTitle"));
    // Beside the bar's four buttons a narrow window leaves the title room only on two lines.
    m_title->setWrapping(true);
    // Narrow margins leave the title as much width as the four buttons allow.
    m_appBarLayout->setContentsMargins(8, 0, 12, 0);
    m_appBarLayout->setSpacing(4);
    m_appBarLayout->addWidget(m_menuButton);
    m_appBarLayout->addWidget(m_title, 1);
    // Shown the same in both languages.
    m_notificationsButton = addAppBarAction(QStringLiteral("notificationsButton"), QStringLiteral("Bildirimler"));
    m_mapButton = addAppBarAction(QStringLiteral("mapButton"), trEn(QStringLiteral("Haritada Göster"), QStringLiteral("Show on Map")));
    m_exitButton = addAppBarAction(QStringLiteral("exitButton"), trEn(QStringLiteral("Çıkış"), QStringLiteral("Exit")));

    m_toolbar->setObjectName(QStringLiteral("stationToolbar"));
    m_toolbarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolbarLayout->setSpacing(8);
    // The help text tells why new stations do nothing until switched on.
    auto *help = new InfoPopupButton(
        trEn(QStringLiteral("Yeni eklenen istasyonlar pasif olarak gelir.\nVerileri almak için istasyonu aktif hale "
                            "getirin."),
            QStringLiteral("Newly added stations come as passive.\nTo retrieve data, activate the station.")));
    help->setObjectName(QStringLiteral("toolbarInfoButton"));
    m_toolbarLayout->addWidget(m_collectButton);
    m_toolbarLayout->addWidget(m_refreshButton);
    m_toolbarLayout->addWidget(m_addButton);
    m_toolbarLayout->addWidget(help);
    // Keeps the buttons packed to the left when there is spare width.
    m_toolbarLayout->addStretch();
    // The toolbar is one line that scrolls sideways when the window is narrow.
    m_toolbarScroll = new QScrollArea;
    m_toolbarScroll->setObjectName(QStringLiteral("toolbarScroll"));
    m_toolbarScroll->setWidget(m_toolbar);
    m_toolbarScroll->setWidgetResizable(true);
    m_toolbarScroll->setFrameShape(QFrame::NoFrame);
    // Only sideways scrolling: the fixed height has room for the buttons and the horizontal bar.
    m_toolbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toolbarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_toolbarScroll->setFocusPolicy(Qt::NoFocus);
    m_toolbarScroll->setFixedHeight(toolbarHeight);
    // A transparent viewport lets the body's background show behind the toolbar.
    m_toolbarScroll->viewport()->setAutoFillBackground(false);
    m_toolbar->setAutoFillBackground(false);

    m_filterSection->setObjectName(QStringLiteral("filterSection"));
    m_filterField->setObjectName(QStringLiteral("filterField"));
    // The controller is the QLineEdit itself; setFilterExpanded reads and clears its text.
    m_filterField->controller()->setObjectName(QStringLiteral("filterText"));
    m_filterField->controller()->setAccessibleName(trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")));
    m_filterSection->contentLayout()->addWidget(m_filterField);

    m_body->setObjectName(QStringLiteral("multiConnectionBody"));
    m_bodyLayout->setContentsMargins(16, 12, 16, 16);
    m_bodyLayout->setSpacing(12);
    m_bodyLayout->addWidget(m_toolbarScroll);
    m_bodyLayout->addWidget(m_filterSection);
    // The stretch has to stay last: rebuildGrid inserts each new grid just before it.
    m_bodyLayout->addStretch();
    m_scroll = verticalScrollArea(QStringLiteral("multiConnectionScroll"), m_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    // Stretch factor 1 gives the scroll area all the height the fixed app bar leaves.
    layout->addWidget(m_scroll, 1);

    connect(m_menuButton, &QToolButton::clicked, this, &MultiConnectionScreen::openDrawer);
    connect(m_exitButton, &QToolButton::clicked, this, &MultiConnectionScreen::exit);
    connect(m_notificationsButton, &QToolButton::clicked, this, &MultiConnectionScreen::openNotifications);
    connect(m_mapButton, &QToolButton::clicked, this, &MultiConnectionScreen::openMap);
    // The returned task is dropped; the coroutine goes on by itself and guards itself with
    // QPointer.
    connect(m_collectButton, &QToolButton::clicked, this, [this] { downloadRecordFromDevice(); });
    m_cardTimer->setSingleShot(true);
    // Single-shot and restarted by refreshScheduledCards for each frame that still had cards to
    // show, so it stops when nothing waits.
    m_cardTimer->setInterval(cardFrameMilliseconds);
    connect(m_cardTimer, &QTimer::timeout, this, &MultiConnectionScreen::refreshScheduledCards);
    m_writeTimer->setSingleShot(true);
    // The first queued write starts this timer and later ones join it, so everything refreshed
    // within one frame goes into one transaction.
    m_writeTimer->setInterval(cardFrameMilliseconds);
    connect(m_writeTimer, &QTimer::timeout, this, &MultiConnectionScreen::writeRefreshed);
    m_cardMaker->setSingleShot(true);
    // Zero interval: fires at the next turn of the event loop, after the frame with the cards made
    // so far is drawn; makeCards(1) makes at least one card each turn, however the budget stands.
    m_cardMaker->setInterval(0);
    connect(m_cardMaker, &QTimer::timeout, this, [this] { makeCards(1); });
    // Changes made by a collection go through the same per-frame budget as those of a refresh.
    connect(m_collection.get(), &BatchRecordCollection::entryChanged, this,
        [this](const BatchRecordCollection::Entry &entry) { scheduleCardRefresh(entry.get()); });
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { getStationSituation(); });
    connect(m_addButton, &QToolButton::clicked, this, &MultiConnectionScreen::addNewStationButton);
    connect(m_filterSection->header(), &QAbstractButton::toggled, this, &MultiConnectionScreen::setFilterExpanded);
    connect(&theme(), &ColorNotifire::changed, this, &MultiConnectionScreen::applyTheme);
    // Run once here so the buttons have icons before the first theme change.
    applyTheme();
    // Makes an empty grid so m_grid and the card maps exist before any data is loaded.
    rebuildGrid();
    // Deferred to the first turn of the event loop, so the constructor returns before any dialog
    // is shown or the database is touched.
    QTimer::singleShot(0, this, &MultiConnectionScreen::loadData);
}

MultiConnectionScreen::~MultiConnectionScreen()
{
    // The stations still being refreshed are left at once, their requests aborted.
    m_refreshCanceller->cancel();
    // Writes at once what the write timer was still holding; the timer dies with the screen and
    // would never fire.
    writeRefreshed();
}

// Sets the shared card budget for every screen; defaultCardMakingBudget gives the value to set
// back.
void MultiConnectionScreen::setCardMakingBudget(std::chrono::nanoseconds budget)
{
    cardMakingBudget = budget;
}

std::chrono::nanoseconds MultiConnectionScreen::defaultCardMakingBudget()
{
    return defaultCardBudget;
}

// Icon-only button with the text as tooltip and accessible name; appended after whatever the bar
// already holds.
QToolButton *MultiConnectionScreen::addAppBarAction(const QString &objectName, const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setIconSize(QSize(iconSize, iconSize));
    m_appBarLayout->addWidget(button);
    return button;
}

// Reads the remembered login, opens the database and loads the stations. After each wait the
// screen may be gone, so self is checked before any member is touched again.
QCoro::Task<> MultiConnectionScreen::loadData()
{
    QPointer<MultiConnectionScreen> self(this);
    // The username is read at once from QSettings; only the password needs waiting for.
    m_loginFields->username = QSettings().value(usernameKey()).toString();
    QCoro::Task<std::optional<QString>> reading
        = readSecretMovingClearPreference(PlatformServices::instance().secretStore(), passwordKey());
    const std::optional<QString> password = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // "New Station" may be open with a password typed while protected storage was read: what the
    // user typed stays; an empty field takes the remembered password.
    if (m_loginFields->password.isEmpty()) {
        // A missing password becomes an empty string.
        m_loginFields->password = password.value_or(QString());
        // The dialog's password field is looked up by its object name only while the dialog is
        // open.
        auto *field = m_addStationDialog.isOpen()
            ? m_addStationDialog.dialog()->findChild<QLineEdit *>(QStringLiteral("passwordField"))
            : nullptr;
        if (field && field->text().isEmpty()) {
            field->setText(m_loginFields->password);
        }
    }
    // The reason is named as it is: a damaged file, a full disk, a folder that cannot be written.
    const QString folderName = QStringLiteral("databases/multi_connection");
    // Starts as a failure naming the folder, the root path joined with the subfolder in the
    // platform's separators; it stays so when subFolder returns an empty path.
    Result<void> connected = failure(trEn(QStringLiteral("%1 klasörü oluşturulamadı"),
        QStringLiteral("The folder %1 could not be created"))
                                         .arg(QDir::toNativeSeparators(QDir(AppPaths::root()).filePath(folderName))));
    // An empty path from subFolder means the folder is not there to use, and connectDB is not
    // tried.
    if (!AppPaths::subFolder(folderName).isEmpty()) {
        connected = m_dbManager->connectDB();
    }
    if (!connected) {
        // Nothing is loading any more, so the flag is cleared before the error is shown.
        m_loading = false;
        showErrorPopup(this, theme(),
            { .title = errorTitle(),
                .message = trEn(QStringLiteral("Kayıtlı istasyonlar veritabanı açılamadı:\n%1"),
                    QStringLiteral("The saved stations database could not be opened:\n%1"))
                               .arg(connected.error()) });
        co_return;
    }
    // getDBStations shows its own errors; self is checked again after it.
    co_await getDBStations();
    const QString readOnly = m_dbManager->readOnlyReason();
    // An empty reason means the database can be written: no notice.
    if (!self || readOnly.isEmpty()) {
        co_return;
    }
    showInfoPopup(this, SavedStationsMessages::readOnly() + QStringLiteral(":\n") + readOnly, theme(),
        trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention")));
}

// Loads the stations and their saved values and builds one entry for each station. The values are
// read at once, the stations awaited; on any failure m_stations keeps what it held.
QCoro::Task<> MultiConnectionScreen::getDBStations()
{
    QPointer<MultiConnectionScreen> self(this);
    m_loading = true;
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));
    const Result<QList<MCInstantValue>> values = m_dbManager->getMCInstantValue();
    QCoro::Task<Result<QList<MCStation>>> reading = m_dbManager->getDBStations();
    const Result<QList<MCStation>> rows = co_await std::move(reading);
    // The loading dialog is closed before the self check, so it goes even when the screen has
    // gone.
    loading.close();
    if (!self) {
        co_return;
    }
    m_loading = false;
    // When both reads failed, the error of the values is the one shown.
    if (!values || !rows) {
        const AppLocalizations *texts = AppLocalizations::of();
        // Without localisations the title stays empty; the message is the database's error.
        showErrorPopup(this, theme(),
            { .title = texts ? texts->error_reading_database_files() : QString(),
                .message = !values ? values.error() : rows.error() });
        co_return;
    }
    Entries entries;
    // Each station scans every value for its uuid: 100 stations with 2,000 values in all take
    // 200,000 comparisons, and a station keeps its values in the order they were read.
    for (const MCStation &row : *rows) {
        QList<MCInstantValue> saved;
        for (const MCInstantValue &value : *values) {
            if (value.uuid == row.uuid) {
                saved.append(value);
            }
        }
        // Every entry has its own shared_ptr, which the lists, the grid and the cards' actions all
        // hold.
        entries.append(std::make_shared<MCStationOperation>(MCStationOperation::fromStation(row, saved)));
    }
    m_stations = entries;
    // A reload shows every station, whatever the filter field holds.
    m_filteredStations = m_stations;
    rebuildGrid();
}

// Rebuilds the filtered list from every station, keeping their order, and builds the grid afresh;
// an empty text brings back every station.
void MultiConnectionScreen::filterStationNameCodeList(const QString &text)
{
    const QString lowerText = text.toLower();
    m_filteredStations.clear();
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_stations)) {
        if (matchesFilter(entry->station, lowerText)) {
            m_filteredStations.append(entry);
        }
    }
    rebuildGrid();
}

// Called when the filter section opens or closes.
void MultiConnectionScreen::setFilterExpanded(bool expanded)
{
    QLineEdit *field = m_filterField->controller();
    if (!expanded && !field->text().isEmpty()) {
        // The field filters by every change of its text: emptied, it shows every station again.
        field->clear();
        // Clearing the field has already filtered and rebuilt the grid through its callback;
        // returning here keeps the grid from being built twice.
        return;
    }
    // Opening the section, or closing it while empty, shows every station.
    m_filteredStations = m_stations;
    rebuildGrid();
}

// Switches a station on or off and saves it at once. The entry holds the state twice, as the bool
// the cards and the refresh checks read and as the stored 1 or 0, and both change together.
void MultiConnectionScreen::setActive(const std::shared_ptr<MCStationOperation> &entry, bool active)
{
    const bool wasActive = entry->isActive;
    const int wasStored = entry->station.isActive;
    entry->isActive = active;
    entry->station.isActive = active ? 1 : 0;
    const Result<qint64> written = m_dbManager->updateMCStation(entry->station);
    if (!written) {
        // What cannot be saved is not shown as done: the switch goes back, as the list would be
        // on its next opening.
        entry->isActive = wasActive;
        entry->station.isActive = wasStored;
    }
    // Redrawn at once, outside the frame budget, so the switch shows the saved state before any
    // popup.
    refreshCard(entry.get());
    if (!written) {
        showErrorPopup(this, theme(),
            { .title = errorTitle(),
                .message = notSavedText(trEn(QStringLiteral("İstasyonun durumu kaydedilemedi."),
                                            QStringLiteral("The station's state could not be saved.")),
                    trEn(QStringLiteral("İstasyon kayıtlı olduğu durumda kalıyor."),
                        QStringLiteral("The station keeps the state it was saved with.")),
                    written.error()) });
    }
}

// The shared text of a failed save, told whether the database is read-only so it can give that
// reason.
QString MultiConnectionScreen::notSavedText(const QString &happened, const QString &kept, const QString &failure) const
{
    return SavedStationsMessages::notSaved(happened, kept, failure, !m_dbManager->readOnlyReason().isEmpty());
}

// Marks one station as selected and offers its newest workbook.
void MultiConnectionScreen::selectStation(const std::shared_ptr<MCStationOperation> &entry)
{
    const MCStation &station = entry->station;
    m_selectedStation = entry;
    // Found by the station's uuid: a collection names the workbook with the code the logger reports
    // then, which may no longer be the saved one.
    m_selectedExcelFile = ExcelCreator::newestWorkbookPath(AppPaths::documents(),
        StationSettings {
            .code = station.stationCode, .qduRbn = station.qduRbn, .name = station.stationName, .uuid = station.uuid });
    // Only the shown entries are cleared: an entry hidden by the filter keeps its mark until the
    // next collection clears them all.
    for (const std::shared_ptr<MCStationOperation> &shown : std::as_const(m_filteredStations)) {
        shown->isSelected = false;
    }
    entry->isSelected = true;
    // Every card is redrawn so the old selection's card loses its mark.
    refreshCards();
    QPointer<MultiConnectionScreen> self(this);
    // The path is captured by value: opening later opens the workbook found when the station was
    // chosen.
    showWorkbookSheet(this, theme(), m_selectedExcelFile, [self, path = m_selectedExcelFile] {
        if (self) {
            self->openFileByName(path);
        }
    });
}

// Opens a downloaded workbook with the platform's file opener.
void MultiConnectionScreen::openFileByName(const QString &path)
{
    // A missing file gets a hint to download data first, not an error.
    if (!QFileInfo::exists(path)) {
        showInfoPopup(this,
            trEn(QStringLiteral("İndirilmiş veri bulunamadı, veri indirmeyi deneyin"),
                QStringLiteral("No downloaded data found, try downloading data")),
            theme(), attentionTitle());
        return;
    }
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Dosya açılıyor"), QStringLiteral("File opening")));
    // The open call runs synchronously, so the loading dialog covers exactly the call.
    const Result<void> opened = PlatformServices::instance().fileOpener().openFile(path);
    loading.close();
    if (!opened) {
        showErrorPopup(this, theme(), { .title = errorTitle(), .message = opened.error() });
    }
}

// Logs into one station and, on success, opens its device screen. The entry is taken by value and
// the station copied, so both stay usable across the wait even if the station is deleted
// meanwhile.
QCoro::Task<> MultiConnectionScreen::connectToStation(std::shared_ptr<MCStationOperation> entry)
{
    QPointer<MultiConnectionScreen> self(this);
    const MCStation station = entry->station;
    const QString baseAddress = QStringLiteral("http://") + station.ip;
    const QString username = station.username;
    const QString password = station.password;
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Giriş yapılıyor.."), QStringLiteral("Login..")));
    const Result<LoginResponse> answer = co_await fetchLogin(baseAddress, username, password);
    loading.close();
    if (!self) {
        co_return;
    }
    if (!answer) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Giriş Yapılamadı."), QStringLiteral("Failed to Login.")),
                .message = answer.error() });
        // Looked up again by uuid: a station deleted during the login is not marked.
        if (const std::shared_ptr<MCStationOperation> listed = entryOf(station.uuid)) {
            listed->hasError = true;
            listed->statusMessage = answer.error();
            refreshCard(listed.get());
        }
        co_return;
    }
    // A card left red by an earlier failure shows the station as reachable again; a collection of the
    // station that is going on keeps its own line.
    if (const std::shared_ptr<MCStationOperation> listed = entryOf(station.uuid);
        listed && listed->hasError && !listed->isBusy) {
        listed->hasError = false;
        listed->statusMessage.clear();
        refreshCard(listed.get());
    }
    // The token and user are handed to the shared device manager before the device screen is
    // pushed.
    AppContext::instance()->deviceManagerNotifier().makeAuthentication(
        station.ip, answer->token, answer->username, answer->userType);
    // Without a navigator the login still happens but no screen opens.
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new Device_Info_Screen);
    }
}

// Asks before deleting; the confirm callback holds the entry so it outlives any rebuild of the
// grid, and checks the screen is still there.
void MultiConnectionScreen::askToDelete(const std::shared_ptr<MCStationOperation> &entry)
{
    QPointer<MultiConnectionScreen> self(this);
    showQuestionPopup(
        [self, entry] {
            if (self) {
                self->deleteSelectedStation(entry);
            }
        },
        this,
        trEn(QStringLiteral("Sileceğiniz istasyon sadece sizin lokal cihazınızdaki bilgileri siler, istasyon "
                            "cihazındaki veriler etkilenmez."),
            QStringLiteral("Deleting a station only deletes the data on your local device, the data on the station "
                           "device is not affected.")),
        theme(), trEn(QStringLiteral("Emin misiniz"), QStringLiteral("Are you sure")));
}

// Takes the station off the list at once, then removes it from the database; a failed removal puts
// it back.
QCoro::Task<> MultiConnectionScreen::deleteSelectedStation(std::shared_ptr<MCStationOperation> entry)
{
    QPointer<MultiConnectionScreen> self(this);
    const MCStation station = entry->station;
    const DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Seçtiğiniz istasyon kaldırlıyor"), QStringLiteral("Removing the station of your choice")));
    const std::shared_ptr<MCStationOperation> listed = entryOf(station.uuid);
    // The position is only read when the station was listed; -1 is never used.
    const qsizetype position = listed ? m_stations.indexOf(listed) : -1;
    if (listed) {
        m_stations.removeOne(listed);
        // A deleted selected station leaves no selection and no workbook path behind.
        if (m_selectedStation == listed) {
            m_selectedStation.reset();
            m_selectedExcelFile.clear();
        }
    }
    // The filter is dropped: the list shows every remaining station.
    m_filteredStations = m_stations;
    rebuildGrid();

    QCoro::Task<Result<qint64>> removing = m_dbManager->remove(station);
    const Result<qint64> removed = co_await std::move(removing);
    loading.close();
    // The screen (and its database manager) may have gone while the removal waited.
    if (!self) {
        co_return;
    }
    if (removed) {
        // The station is gone; values left behind belong to no saved station and are never shown.
        MCInstantValue ofStation;
        ofStation.uuid = station.uuid;
        // A failure here only logs: the station itself is already removed.
        if (const Result<qint64> values = m_dbManager->removeMCInstantValue(ofStation); !values) {
            qWarning().noquote() << "The saved values of a removed station stay in the file:" << values.error();
        }
        co_return;
    }
    // A station that could not be removed is still saved: it comes back where it was.
    if (listed && !entryOf(station.uuid)) {
        // Clamped because the list may have shrunk: a station at position 5 of a list now three
        // long goes to position 3, the end.
        m_stations.insert(std::min(position, m_stations.size()), listed);
        m_filteredStations = m_stations;
        rebuildGrid();
    }
    const AppLocalizations *texts = AppLocalizations::of();
    // Without localisations the first part of the message stays empty.
    const QString what = texts ? texts->error_removing_station() : QString();
    showErrorPopup(this, theme(),
        { .title = errorTitle(),
            .message = notSavedText(what,
                trEn(QStringLiteral("İstasyon kayıtlı kalıyor ve listede duruyor."),
                    QStringLiteral("The station stays saved and on the list.")),
                removed.error()) });
}

// Opens "New Station" on the shared login fields; the handle is kept so addNewStation can close it
// and loadData can fill its password.
void MultiConnectionScreen::addNewStationButton()
{
    QPointer<MultiConnectionScreen> self(this);
    m_addStationDialog = showAddStationDialog(this, theme(), m_loginFields, [self] {
        if (self) {
            self->addNewStation();
        }
    });
}

// Empty values never overwrite the remembered ones; the username goes to QSettings and the
// password to the secret store.
void MultiConnectionScreen::rememberLogin(const QString &username, const QString &password)
{
    if (!username.isEmpty()) {
        QSettings().setValue(usernameKey(), username);
    }
    if (!password.isEmpty()) {
        // Not awaited: adding the station neither waits for it nor depends on it.
        PlatformServices::instance().secretStore().write(passwordKey(), password);
    }
}

// Adds a station: login, its settings, its current data, then the database. The fields are copied
// first, so typing in the still-open dialog cannot change this attempt.
QCoro::Task<> MultiConnectionScreen::addNewStation()
{
    QPointer<MultiConnectionScreen> self(this);
    const QString ip = m_loginFields->ip;
    const QString username = m_loginFields->username;
    const QString password = m_loginFields->password;
    rememberLogin(username, password);
    // Duplicates are found by ip among every station, not only the shown ones.
    const bool listed = std::any_of(m_stations.cbegin(), m_stations.cend(),
        [&ip](const std::shared_ptr<MCStationOperation> &entry) { return entry->station.ip == ip; });
    if (listed) {
        showInfoPopup(this,
            trEn(QStringLiteral("Bu istasyonu daha önce eklediniz"),
                QStringLiteral("You have already added this station")),
            theme(), attentionTitle());
        co_return;
    }
    const DialogHandle loading = showLoadingDialog(
        this, theme(), trEn(QStringLiteral("İstasyon ekleniyor"), QStringLiteral("Adding a station")));
    // Captures by reference, which holds because the coroutine frame keeps self and loading alive;
    // the popup only appears while the screen exists.
    const auto fail = [&self, &loading](const QString &text) {
        loading.close();
        if (self) {
            showErrorPopup(self, theme(), { .title = errorTitle(), .message = text });
        }
    };

    const QString baseAddress = QStringLiteral("http://") + ip;
    const Result<LoginResponse> login = co_await fetchLogin(baseAddress, username, password);
    // When the screen is gone the message is empty and fail only closes the loading dialog.
    if (!self || !login) {
        fail(login ? QString() : login.error());
        co_return;
    }
    const QString token = login->token;
    const Result<StationSettings> settings = co_await fetchStationSettings(baseAddress, token);
    if (!self || !settings) {
        fail(settings ? QString() : settings.error());
        co_return;
    }
    QCoro::Task<Result<SavedStationValues::CurrentData>> reading
        = SavedStationValues::readCurrentData(baseAddress, token);
    const Result<SavedStationValues::CurrentData> current = co_await std::move(reading);
    if (!self || !current) {
        fail(current ? QString() : current.error());
        co_return;
    }

    // The new station records the login, the settings, the logger's status and the time of adding
    // in UTC.
    const MCStation station = SavedStationValues::newStation(
        ip, username, password, *settings, current->status, QDateTime::currentDateTimeUtc());
    // The current values are tagged with the new station's uuid before they are saved.
    const QList<MCInstantValue> saved = SavedStationValues::instantValues(current->instantValues, station.uuid);
    QCoro::Task<Result<MultiConnectionDBManager::InsertedStation>> inserting = m_dbManager->insertDBStations(station);
    const Result<MultiConnectionDBManager::InsertedStation> inserted = co_await std::move(inserting);
    if (!self) {
        // The screen is gone: only the dialog is closed, with no popup.
        loading.close();
        co_return;
    }
    if (!inserted) {
        fail(notSavedText(trEn(QStringLiteral("İstasyon eklenmedi."), QStringLiteral("The station was not added.")),
            trEn(QStringLiteral("Kayıtlı istasyonlar olduğu gibi kalıyor; yazdıklarınız formda duruyor."),
                QStringLiteral("The saved stations are kept as they were; what you typed stays in the form.")),
            inserted.error()));
        co_return;
    }
    // A station reached again under another address keeps one set of values: the newest.
    const Result<void> valuesWritten = m_dbManager->updateMCInstantValue(saved, station.uuid);
    // An entry already listed under this uuid is left as it is, so one station never has two
    // cards.
    if (!entryOf(station.uuid)) {
        // The station is saved, its values or not: it is listed as the next opening will show it.
        auto entry = std::make_shared<MCStationOperation>(
            MCStationOperation::fromStation(station, valuesWritten ? saved : QList<MCInstantValue>()));
        // Shown switched off with a "just added" line, as the toolbar's help text says.
        entry->isActive = false;
        entry->statusMessage = trEn(QStringLiteral("Yeni eklendi"), QStringLiteral("Just added"));
        m_stations.append(entry);
        m_filteredStations = m_stations;
        rebuildGrid();
    }
    loading.close();
    // Only an added station closes "New Station": after a failure it stays with what was typed.
    m_addStationDialog.close();
    // Only one popup: failed values are told before a password that was not kept.
    if (!valuesWritten) {
        showErrorPopup(this, theme(),
            { .title = errorTitle(),
                .message
                = notSavedText(trEn(QStringLiteral("İstasyon eklendi, anlık değerleri kaydedilemedi."),
                                   QStringLiteral("The station was added; its current values could not be saved.")),
                    trEn(QStringLiteral("İstasyon, anlık değerleri olmadan kayıtlı."),
                        QStringLiteral("The station is saved without them.")),
                    valuesWritten.error()) });
    } else if (!inserted->passwordKept) {
        showInfoPopup(this,
            trEn(QStringLiteral("İstasyonun şifresi korumalı depoya kaydedilemedi; istasyon şifresiz kaydedildi."),
                QStringLiteral("The station's password could not be kept in protected storage; the station was saved "
                               "without it.")),
            theme(), attentionTitle());
    }
}

// Refreshes the current data of every switched-on station at once and saves the results.
QCoro::Task<> MultiConnectionScreen::getStationSituation()
{
    if (m_stations.isEmpty()) {
        showInfoPopup(this, noStationText(), theme(), attentionTitle());
        co_return;
    }
    // Reads the bool, while the loop below reads the stored 1 or 0; setActive keeps the two alike.
    const bool anyActive = std::any_of(m_stations.cbegin(), m_stations.cend(),
        [](const std::shared_ptr<MCStationOperation> &entry) { return entry->isActive; });
    if (!anyActive) {
        showInfoPopup(this,
            trEn(QStringLiteral("Listedeki tüm istasyonlar şu anda pasif durumda.\nAnlık verilerini güncellemek "
                                "istediğiniz istasyonları lütfen aktif hale getirin."),
                QStringLiteral("All stations in the list are currently inactive.\nPlease activate the stations you "
                               "wish to update with real-time data.")),
            theme(), attentionTitle());
        co_return;
    }
    QPointer<MultiConnectionScreen> self(this);
    // One commit for the whole list: hundreds of them would hold the window.
    const Result<void> written = m_dbManager->transaction([this]() -> Result<void> {
        for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_stations)) {
            if (const Result<qint64> station = m_dbManager->updateMCStation(entry->station); !station) {
                qWarning().noquote() << "A saved station was not written:" << station.error();
            }
        }
        return {};
    });
    if (!written) {
        qWarning().noquote() << "The saved stations were not written:" << written.error();
    }
    // The toolbar is disabled until every station has ended and its card shows it.
    setProcessing(true);
    std::vector<QCoro::Task<>> tasks;
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_stations)) {
        if (entry->station.isActive != 0) {
            // The uuid is passed, not the entry, so each run finds its station again and leaves it
            // alone if deleted.
            tasks.push_back(handleStation(entry->station.uuid));
        }
    }
    // Each handleStation call has already started and runs up to its first wait, so the requests
    // overlap; awaiting them in order only waits for all of them.
    for (QCoro::Task<> &task : tasks) {
        co_await std::move(task);
    }
    // A screen destroyed meanwhile has written the results in its destructor.
    if (self) {
        // Every result is saved by the time the toolbar comes back.
        writeRefreshed();
        setProcessing(false);
    }
}

// Queues a station's write once however often it changes. The timer is not restarted by later
// calls, so a steady stream of answers still writes every 16 ms: fifty stations answering within
// one frame make one transaction.
void MultiConnectionScreen::keepRefreshed(const MCStationOperation &entry)
{
    if (!m_unwritten.contains(entry.station.uuid)) {
        m_unwritten.append(entry.station.uuid);
    }
    if (!m_writeTimer->isActive()) {
        m_writeTimer->start();
    }
}

// Writes every queued station and its values in one transaction, and each on its own when that
// fails.
void MultiConnectionScreen::writeRefreshed()
{
    // Stopped first, so a write called directly is not followed by a second, empty one.
    m_writeTimer->stop();
    Entries unwritten;
    // A station deleted since it was refreshed is not written again.
    for (const QString &uuid : std::as_const(m_unwritten)) {
        if (std::shared_ptr<MCStationOperation> entry = entryOf(uuid)) {
            unwritten.append(std::move(entry));
        }
    }
    m_unwritten.clear();
    if (unwritten.isEmpty()) {
        return;
    }
    // Returns at the first failure, so the transaction undoes the whole batch.
    const Result<void> together = m_dbManager->transaction([this, &unwritten]() -> Result<void> {
        for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(unwritten)) {
            if (const Result<qint64> station = m_dbManager->updateMCStation(entry->station); !station) {
                return failure(station.error());
            }
            if (const Result<void> values
                = m_dbManager->updateMCInstantValue(entry->instantValues, entry->station.uuid);
                !values) {
                return values;
            }
        }
        return {};
    });
    if (together) {
        return;
    }
    // One failed write undoes them all: each is then written on its own, as far as it goes. A
    // failed write is not the station's failure: the card shows what the logger said, and the
    // next refresh writes again.
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(unwritten)) {
        if (const Result<qint64> written = m_dbManager->updateMCStation(entry->station); !written) {
            qWarning().noquote() << "A refreshed station was not written:" << written.error();
        }
        if (const Result<void> written = m_dbManager->updateMCInstantValue(entry->instantValues, entry->station.uuid);
            !written) {
            qWarning().noquote() << "The values of a refreshed station were not written:" << written.error();
        }
    }
}

// Collects the records of every switched-on station through the shared collection.
QCoro::Task<> MultiConnectionScreen::downloadRecordFromDevice()
{
    // Every selection is cleared before any check, even when nothing is collected.
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_stations)) {
        entry->isSelected = false;
    }
    refreshCards();
    if (m_stations.isEmpty()) {
        showInfoPopup(this, noStationText(), theme(), attentionTitle());
        co_return;
    }
    const bool anyActive = std::any_of(m_stations.cbegin(), m_stations.cend(),
        [](const std::shared_ptr<MCStationOperation> &entry) { return entry->isActive; });
    if (!anyActive) {
        showInfoPopup(this,
            trEn(QStringLiteral("Listedeki tüm istasyonlar şu anda pasif durumda.\nVerilerini indirmek istediğiniz "
                                "istasyonları lütfen aktif hale getirin."),
                QStringLiteral("All stations in the list are currently inactive.\nPlease activate the stations you "
                               "wish to download data from.")),
            theme(), attentionTitle());
        co_return;
    }
    QPointer<MultiConnectionScreen> self(this);
    setProcessing(true);
    // A copy of the pointers: the collection keeps its entries even if stations are deleted from
    // m_stations meanwhile.
    const Entries stations = m_stations;
    co_await m_collection->downloadRecordFromDevice(stations);
    if (self) {
        setProcessing(false);
    }
}

// Refreshes one station. The uuid is taken by value, so it lives in the coroutine frame across
// every wait.
QCoro::Task<> MultiConnectionScreen::handleStation(QString uuid)
{
    QPointer<MultiConnectionScreen> self(this);
    std::shared_ptr<MCStationOperation> entry = entryOf(uuid);
    if (!entry) {
        co_return;
    }
    entry->statusMessage = trEn(QStringLiteral("Bağlantı kuruluyor.."), QStringLiteral("Connecting .."));
    entry->hasError = false;
    scheduleCardRefresh(entry.get());
    const MCStation station = entry->station;
    // The pointer is dropped before waiting, so a station deleted meanwhile is freed and entryOf
    // no longer finds it.
    entry.reset();

    // Every step looks its station up again: one deleted meanwhile is left alone, never written back.
    const auto fail = [&self, &uuid](const QString &text) {
        if (!self) {
            return;
        }
        if (const std::shared_ptr<MCStationOperation> listed = self->entryOf(uuid)) {
            listed->statusMessage = text;
            listed->hasError = true;
            self->scheduleCardRefresh(listed.get());
        }
    };
    // The login and the two reads go out from the request thread and are read there: a few
    // hundred stations answering at once would otherwise hold up the window.
    QFuture<Result<SavedStationValues::Visit>> visiting
        = SavedStationValues::visit(
            QStringLiteral("http://") + station.ip, station.username, station.password, m_refreshCanceller);
    // The canceller is the one the destructor cancels, so a visit still running ends with the
    // screen.
    const Result<SavedStationValues::Visit> visit = co_await visiting;
    if (!self) {
        co_return;
    }
    if (!visit) {
        fail(visit.error());
        co_return;
    }
    const SavedStationValues::CurrentData &current = visit->current;
    entry = entryOf(uuid);
    if (!entry) {
        co_return;
    }
    // Stamped with the time the answer arrived, in UTC.
    entry->station.lastConnectionTime = QDateTime::currentDateTimeUtc();
    // The new values replace the old ones as a whole.
    entry->instantValues = SavedStationValues::instantValues(current.instantValues, uuid);
    // A visit without a status leaves the station's stored status as it was.
    if (current.status) {
        SavedStationValues::applyStatus(entry->station, *current.status);
    }
    keepRefreshed(*entry);
    const QString updating = trEn(
        QStringLiteral("Bağlantı kuruldu, güncelleniyor.."), QStringLiteral("Connection established, updating.."));
    entry->statusMessage = updating;
    scheduleCardRefresh(entry.get());
    // The timer has the screen as context, so Qt never fires it after the screen is gone; the text
    // is compared so a newer status is not wiped.
    QTimer::singleShot(TimerIntervals::interval(TimerInterval::RefreshStatusClear), this, [this, uuid, updating] {
        // Unless a later run or connection has put a status of its own there meanwhile.
        const std::shared_ptr<MCStationOperation> listed = entryOf(uuid);
        if (listed && listed->statusMessage == updating) {
            listed->statusMessage.clear();
            scheduleCardRefresh(listed.get());
        }
    });
}

// Disables or enables the three toolbar actions. Starting always takes effect at once; ending
// waits while cards are still scheduled, and refreshScheduledCards finishes it once they are all
// shown.
void MultiConnectionScreen::setProcessing(bool processing)
{
    // The toolbar comes back once every card shows how its station's run ended: the changes still
    // waiting for a frame are shown first, frame by frame.
    m_endWaitsForCards = !processing && !m_scheduledCards.isEmpty();
    if (m_endWaitsForCards) {
        return;
    }
    m_processing = processing;
    for (QAbstractButton *button : { m_collectButton, m_refreshButton, m_addButton }) {
        button->setEnabled(!processing);
    }
}

void MultiConnectionScreen::openNotifications()
{
    if (Navigator *navigator = Navigator::of(this)) {
        // Notifications get every station, whatever the filter shows.
        navigator->push(new NotificationsScreen(m_stations));
    }
}

// The map gets copies of the shown entries, so later changes here do not reach it.
void MultiConnectionScreen::openMap()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    // The map shows the stations the list shows now, as they are now.
    QList<MCStationOperation> shown;
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_filteredStations)) {
        shown.append(*entry);
    }
    navigator->push(new MapScreen(shown));
}

// Linear search of every station by uuid; nullptr when none matches. Filtered-out stations are
// found too.
std::shared_ptr<MCStationOperation> MultiConnectionScreen::entryOf(const QString &uuid) const
{
    const auto found = std::find_if(m_stations.cbegin(), m_stations.cend(),
        [&uuid](const std::shared_ptr<MCStationOperation> &entry) { return entry->station.uuid == uuid; });
    return found == m_stations.cend() ? nullptr : *found;
}

void MultiConnectionScreen::rebuildGrid()
{
    // Built afresh; the old cards go when control returns to the event loop, since one of them may
    // be the sender of the signal that brought us here.
    if (m_grid) {
        m_grid->hide();
        m_grid->deleteLater();
    }
    // Cleared so refreshes for the old cards, which are waiting for deletion, find no card.
    m_cards.clear();
    m_cardOf.clear();
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("stationGrid"));
    auto *row = new ResponsiveRow(m_grid);
    row->setSpacing(cardGap);
    // Before the closing stretch.
    m_bodyLayout->insertWidget(m_bodyLayout->count() - 1, m_grid);
    // Every action works on the entries, not on the cards: a card made later shows its entry as it
    // is then, whatever was done to it meanwhile.
    m_gridEntries = m_filteredStations;
    m_madeCards = 0;
    // The first cards are made now, the rest in later turns of the event loop.
    makeCards(firstCards);
}

// Makes at least atLeast cards, then more while the budget lasts. With atLeast 4, a budget of 10
// ms and 1 ms a card, the elapsed time is checked before each card, so ten cards are made; at 5 ms
// a card the four are made anyway, taking 20 ms.
void MultiConnectionScreen::makeCards(qsizetype atLeast)
{
    // The grid's layout is the ResponsiveRow made with it in rebuildGrid.
    auto *row = m_grid ? qobject_cast<ResponsiveRow *>(m_grid->layout()) : nullptr;
    if (!row) {
        return;
    }
    QElapsedTimer spent;
    spent.start();
    const qsizetype first = m_madeCards;
    while (hasCardsToMake()
        && (m_madeCards - first < atLeast || spent.nsecsElapsed() < cardMakingBudget.count())) {
        addCard(row, m_gridEntries.at(m_madeCards));
        ++m_madeCards;
    }
    // The rest at the next turn of the event loop, once this frame is laid out and drawn.
    if (hasCardsToMake()) {
        // The single-shot timer calls back with atLeast 1 at the next turn.
        m_cardMaker->start();
    } else {
        m_cardMaker->stop();
        // Done: the snapshot is dropped so it holds no entries.
        m_gridEntries.clear();
        m_madeCards = 0;
    }
}

// Makes one card and wires its actions to its entry. The lambdas hold the shared_ptr, so an action
// still works on its entry after the lists have changed; the tasks they start are dropped and run
// by themselves.
void MultiConnectionScreen::addCard(ResponsiveRow *row, const std::shared_ptr<MCStationOperation> &entry)
{
    auto *card = new StationCard(entry);
    connect(card, &StationCard::activeToggled, this, [this, entry](bool active) { setActive(entry, active); });
    connect(card, &StationCard::tapped, this, [this, entry] { selectStation(entry); });
    connect(card, &StationCard::connectRequested, this, [this, entry] { connectToStation(entry); });
    connect(card, &StationCard::deleteRequested, this, [this, entry] { askToDelete(entry); });
    // Half a gap on either side of every card keeps the cards of a line apart.
    row->addWidget(new StationCardCell(card, cardGap / 2), cardSpans);
    m_cards.append(card);
    // Keyed by the entry's raw address; the entry is kept alive by the lists and the card's
    // lambdas.
    m_cardOf.insert(entry.get(), card);
}

// Synchronous redraw of every card made so far; cards still to be made show their entries when
// made.
void MultiConnectionScreen::refreshCards()
{
    for (StationCard *card : std::as_const(m_cards)) {
        card->refresh();
    }
}

// Redraws one card at once, outside the frame budget, and drops any scheduled redraw of it, which
// would only repeat this one.
void MultiConnectionScreen::refreshCard(const MCStationOperation *entry)
{
    m_scheduledCards.remove(entry);
    if (StationCard *card = m_cardOf.value(entry)) {
        card->refresh();
    }
}

// Shows a change at once when the frame still has budget and the card has not been redrawn in it;
// otherwise the card waits for the timer. The first call of a new frame starts the timer and
// resets the time spent.
void MultiConnectionScreen::scheduleCardRefresh(const MCStationOperation *entry)
{
    if (!m_cardTimer->isActive()) {
        m_cardTimer->start();
        m_frameSpent = 0;
    }
    // With 5.9 ms spent one more card is still shown, possibly past 6 ms; from then on every
    // change waits.
    if (m_refreshedThisFrame.contains(entry) || m_frameSpent >= cardFrameBudgetNanoseconds) {
        m_scheduledCards.insert(entry);
        return;
    }
    m_refreshedThisFrame.insert(entry);
    QElapsedTimer spent;
    spent.start();
    m_scheduledCards.remove(entry);
    showOnCard(entry);
    m_frameSpent += spent.nsecsElapsed();
}

// Redraws a card and lays it out at once, so its cost is timed in full.
void MultiConnectionScreen::showOnCard(const MCStationOperation *entry)
{
    // A card filtered out or deleted meanwhile is not there to refresh.
    StationCard *card = m_cardOf.value(entry);
    if (!card) {
        return;
    }
    card->refresh();
    // Laid out at once, so that the frame's time counts what the change costs: a new text is cheap
    // to set and dear to lay out.
    if (QLayout *layout = card->layout()) {
        layout->activate();
    }
}

// Called at each frame: clears the record of cards redrawn, then shows waiting cards while the
// frame has budget. At least one card is shown whenever any wait, as the time starts near zero.
void MultiConnectionScreen::refreshScheduledCards()
{
    m_refreshedThisFrame.clear();
    QElapsedTimer spent;
    spent.start();
    while (!m_scheduledCards.isEmpty() && spent.nsecsElapsed() < cardFrameBudgetNanoseconds) {
        const MCStationOperation *entry = *m_scheduledCards.cbegin();
        m_scheduledCards.erase(m_scheduledCards.cbegin());
        m_refreshedThisFrame.insert(entry);
        showOnCard(entry);
    }
    // The time spent carries into this frame's budget for changes that come before the timer fires
    // again.
    m_frameSpent = spent.nsecsElapsed();
    // A new frame, in which these cards have had their refresh; those left wait for it.
    if (!m_refreshedThisFrame.isEmpty()) {
        // When nothing was shown the timer stays stopped, and the next change starts a new frame.
        m_cardTimer->start();
    }
    if (m_endWaitsForCards && m_scheduledCards.isEmpty()) {
        // The end of a run, held back by setProcessing, happens once the last waiting card is
        // shown.
        setProcessing(false);
    }
}

void MultiConnectionScreen::openDrawer()
{
    // The drawer is made with the screen as parent and is not kept here.
    auto *drawer = new SideDrawer(this, new AllStationDrawer);
    // Takes the menu button's name, so screen readers name the drawer as the button that opens it.
    drawer->setAccessibleName(m_menuButton->accessibleName());
}

void MultiConnectionScreen::exit()
{
    // Without a navigator nothing happens.
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// Recolours every icon and the toolbar styles from the current theme; run in the constructor and
// at each theme change.
void MultiConnectionScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_menuButton->setIcon(AppIcons::menu(ink, iconSize));
    m_notificationsButton->setIcon(StationListIcons::bell(ink, iconSize));
    m_mapButton->setIcon(StationListIcons::map(ink, iconSize));
    m_collectButton->setIcon(StationListIcons::play(ink, 20));
    m_refreshButton->setIcon(AppIcons::refresh(ink, 20));
    m_addButton->setIcon(StationListIcons::addNote(ink, 20));
    // Text and focus border in the main colour, border and disabled text in the secondary one.
    const QString toolbarStyle
        = QStringLiteral("QToolButton { color: %1; border: 1px solid %2; border-radius: 8px; padding: 6px 10px; }"
                         "QToolButton:disabled { color: %2; }"
                         "QToolButton:focus { border: 1px solid %1; }")
              .arg(StyleSheet::color(ink), StyleSheet::color(colors.textcolore2()));
    m_collectButton->setStyleSheet(toolbarStyle);
    m_refreshButton->setStyleSheet(toolbarStyle);
    m_addButton->setStyleSheet(toolbarStyle);
    // The exit icon is red in every theme.
    m_exitButton->setIcon(AppIcons::logout(QColor::fromRgba(exitRed), iconSize));
    AppBarStyle::apply(this, m_appBar, colors);
    m_scroll->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
    m_toolbarScroll->horizontalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
}
