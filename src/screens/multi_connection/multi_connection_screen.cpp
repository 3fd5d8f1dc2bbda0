#include "screens/multi_connection/multi_connection_screen.h"

#include "api/device_manager/authentication_requests.h"
#include "common/app_paths.h"
#include "components/app_bar_style.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/expansion_section.h"
#include "components/info_popup_button.h"
#include "components/luvo_text_field_default.h"
#include "components/navigator.h"
#include "components/responsive_row.h"
#include "components/screen_title.h"
#include "components/side_drawer.h"
#include "components/station_list/all_station_drawer.h"
#include "components/station_list/station_card.h"
#include "components/station_list/station_list_icons.h"
#include "components/station_list/workbook_sheet.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "database/multi_connection_db_manager.h"
#include "helpers/excel_creator.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/device_info_screen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int appBarHeight = 56;
constexpr int iconSize = 24;
constexpr QRgb exitRed = 0xFFF44336;
constexpr int cardGap = 12;
// The toolbar's buttons with room for the scroll bar that shows when they do not fit.
constexpr int toolbarHeight = 58;
// One card a line on narrow windows, then two, three and four.
constexpr ResponsiveSpans cardSpans { .xs = 12, .md = 6, .lg = 4, .xl = 3 };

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

bool matchesFilter(const MCStation &station, const QString &lowerText)
{
    return station.stationCode.toLower().contains(lowerText) || station.stationName.toLower().contains(lowerText)
        || station.qduRbn.toLower().contains(lowerText);
}

} // namespace

MultiConnectionScreen::MultiConnectionScreen(QWidget *parent)
    : QWidget(parent)
    , m_dbManager(std::make_unique<MultiConnectionDBManager>(PlatformServices::instance().secretStore()))
    , m_appBar(new QWidget)
    , m_appBarLayout(new QHBoxLayout(m_appBar))
    , m_menuButton(new QToolButton)
    , m_title(
          new ScreenTitle(trEn(QStringLiteral("Toplu İstasyon Yönetimi"), QStringLiteral("Batch Station Management"))))
    , m_exitButton(nullptr)
    , m_toolbar(new QWidget)
    , m_toolbarLayout(new QHBoxLayout(m_toolbar))
    , m_filterSection(new ExpansionSection(
          trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")), StationListIcons::filter, false))
    , m_filterField(new LuvoTextFieldDefault(trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")), {}, {},
          [this](const QString &text) { filterStationNameCodeList(text); }))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
    , m_scroll(nullptr)
{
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
    m_appBarLayout->setContentsMargins(8, 0, 12, 0);
    m_appBarLayout->setSpacing(4);
    m_appBarLayout->addWidget(m_menuButton);
    m_appBarLayout->addWidget(m_title, 1);
    m_exitButton = addAppBarAction(QStringLiteral("exitButton"), trEn(QStringLiteral("Çıkış"), QStringLiteral("Exit")));

    m_toolbar->setObjectName(QStringLiteral("stationToolbar"));
    m_toolbarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolbarLayout->setSpacing(8);
    auto *help = new InfoPopupButton(
        trEn(QStringLiteral("Yeni eklenen istasyonlar pasif olarak gelir.\nVerileri almak için istasyonu aktif hale "
                            "getirin."),
            QStringLiteral("Newly added stations come as passive.\nTo retrieve data, activate the station.")));
    help->setObjectName(QStringLiteral("toolbarInfoButton"));
    m_toolbarLayout->addWidget(help);
    m_toolbarLayout->addStretch();
    // The toolbar is one line that scrolls sideways when the window is narrow.
    auto *toolbarScroll = new QScrollArea;
    toolbarScroll->setObjectName(QStringLiteral("toolbarScroll"));
    toolbarScroll->setWidget(m_toolbar);
    toolbarScroll->setWidgetResizable(true);
    toolbarScroll->setFrameShape(QFrame::NoFrame);
    toolbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolbarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    toolbarScroll->setFocusPolicy(Qt::NoFocus);
    toolbarScroll->setFixedHeight(toolbarHeight);
    toolbarScroll->viewport()->setAutoFillBackground(false);
    m_toolbar->setAutoFillBackground(false);

    m_filterSection->setObjectName(QStringLiteral("filterSection"));
    m_filterField->setObjectName(QStringLiteral("filterField"));
    m_filterField->controller()->setObjectName(QStringLiteral("filterText"));
    m_filterField->controller()->setAccessibleName(trEn(QStringLiteral("Filtre"), QStringLiteral("Filter")));
    m_filterSection->contentLayout()->addWidget(m_filterField);

    m_body->setObjectName(QStringLiteral("multiConnectionBody"));
    m_bodyLayout->setContentsMargins(16, 12, 16, 16);
    m_bodyLayout->setSpacing(12);
    m_bodyLayout->addWidget(toolbarScroll);
    m_bodyLayout->addWidget(m_filterSection);
    m_bodyLayout->addStretch();
    m_scroll = verticalScrollArea(QStringLiteral("multiConnectionScroll"), m_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(m_scroll, 1);

    connect(m_menuButton, &QToolButton::clicked, this, &MultiConnectionScreen::openDrawer);
    connect(m_exitButton, &QToolButton::clicked, this, &MultiConnectionScreen::exit);
    connect(m_filterSection->header(), &QAbstractButton::toggled, this, &MultiConnectionScreen::setFilterExpanded);
    connect(&theme(), &ColorNotifire::changed, this, &MultiConnectionScreen::applyTheme);
    applyTheme();
    rebuildGrid();
    QTimer::singleShot(0, this, &MultiConnectionScreen::loadData);
}

MultiConnectionScreen::~MultiConnectionScreen() = default;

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

QCoro::Task<> MultiConnectionScreen::loadData()
{
    if (AppPaths::subFolder(QStringLiteral("databases/multi_connection")).isEmpty() || !m_dbManager->connectDB()) {
        m_loading = false;
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = errorTitle(), .message = texts ? texts->error_file_creation_check_permission() : QString() });
        co_return;
    }
    co_await getDBStations();
}

QCoro::Task<> MultiConnectionScreen::getDBStations()
{
    QPointer<MultiConnectionScreen> self(this);
    m_loading = true;
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));
    const Result<QList<MCInstantValue>> values = m_dbManager->getMCInstantValue();
    QCoro::Task<Result<QList<MCStation>>> reading = m_dbManager->getDBStations();
    const Result<QList<MCStation>> rows = co_await std::move(reading);
    loading.close();
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (!values || !rows) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = texts ? texts->error_reading_database_files() : QString(),
                .message = !values ? values.error() : rows.error() });
        co_return;
    }
    Entries entries;
    for (const MCStation &row : *rows) {
        QList<MCInstantValue> saved;
        for (const MCInstantValue &value : *values) {
            if (value.uuid == row.uuid) {
                saved.append(value);
            }
        }
        entries.append(std::make_shared<MCStationOperation>(MCStationOperation::fromStation(row, saved)));
    }
    m_stations = entries;
    // A reload shows every station, whatever the filter field holds.
    m_filteredStations = m_stations;
    rebuildGrid();
}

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

void MultiConnectionScreen::setFilterExpanded(bool expanded)
{
    if (!expanded) {
        m_filterField->controller()->clear();
    }
    m_filteredStations = m_stations;
    rebuildGrid();
}

void MultiConnectionScreen::setActive(const std::shared_ptr<MCStationOperation> &entry, bool active)
{
    entry->isActive = active;
    entry->station.isActive = active ? 1 : 0;
    if (const Result<qint64> written = m_dbManager->updateMCStation(entry->station); !written) {
        qWarning().noquote() << "The active switch of a saved station was not written:" << written.error();
    }
    refreshCards();
}

void MultiConnectionScreen::selectStation(const std::shared_ptr<MCStationOperation> &entry)
{
    const MCStation &station = entry->station;
    m_selectedStation = entry;
    m_selectedExcelFile = ExcelCreator::workbookPath(AppPaths::documents(),
        StationSettings {
            .code = station.stationCode, .qduRbn = station.qduRbn, .name = station.stationName, .uuid = station.uuid });
    for (const std::shared_ptr<MCStationOperation> &shown : std::as_const(m_filteredStations)) {
        shown->isSelected = false;
    }
    entry->isSelected = true;
    refreshCards();
    QPointer<MultiConnectionScreen> self(this);
    showWorkbookSheet(this, theme(), m_selectedExcelFile, [self, path = m_selectedExcelFile] {
        if (self) {
            self->openFileByName(path);
        }
    });
}

void MultiConnectionScreen::openFileByName(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        showInfoPopup(this,
            trEn(QStringLiteral("İndirilmiş veri bulunamadı, veri indirmeyi deneyin"),
                QStringLiteral("No downloaded data found, try downloading data")),
            theme(), attentionTitle());
        return;
    }
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Dosya açılıyor"), QStringLiteral("File opening")));
    const Result<void> opened = PlatformServices::instance().fileOpener().openFile(path);
    loading.close();
    if (!opened) {
        showErrorPopup(this, theme(), { .title = errorTitle(), .message = opened.error() });
    }
}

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
        if (const std::shared_ptr<MCStationOperation> listed = entryOf(station.uuid)) {
            listed->hasError = true;
            listed->statusMessage = answer.error();
            refreshCards();
        }
        co_return;
    }
    AppContext::instance()->deviceManagerNotifier().makeAuthentication(
        station.ip, answer->token, answer->username, answer->userType);
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new Device_Info_Screen);
    }
}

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

QCoro::Task<> MultiConnectionScreen::deleteSelectedStation(std::shared_ptr<MCStationOperation> entry)
{
    QPointer<MultiConnectionScreen> self(this);
    const MCStation station = entry->station;
    const DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Seçtiğiniz istasyon kaldırlıyor"), QStringLiteral("Removing the station of your choice")));
    if (const std::shared_ptr<MCStationOperation> listed = entryOf(station.uuid)) {
        m_stations.removeOne(listed);
        if (m_selectedStation == listed) {
            m_selectedStation.reset();
            m_selectedExcelFile.clear();
        }
    }
    m_filteredStations = m_stations;
    rebuildGrid();

    QCoro::Task<Result<qint64>> removing = m_dbManager->remove(station);
    Result<qint64> removed = co_await std::move(removing);
    if (removed) {
        MCInstantValue ofStation;
        ofStation.uuid = station.uuid;
        removed = m_dbManager->removeMCInstantValue(ofStation);
    }
    loading.close();
    if (!self) {
        co_return;
    }
    if (!removed) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = errorTitle(), .message = texts ? texts->error_removing_station() : removed.error() });
    }
}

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
    m_cards.clear();
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("stationGrid"));
    auto *row = new ResponsiveRow(m_grid);
    row->setSpacing(cardGap);
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_filteredStations)) {
        auto *card = new StationCard(entry);
        connect(card, &StationCard::activeToggled, this, [this, entry](bool active) { setActive(entry, active); });
        connect(card, &StationCard::tapped, this, [this, entry] { selectStation(entry); });
        connect(card, &StationCard::connectRequested, this, [this, entry] { connectToStation(entry); });
        connect(card, &StationCard::deleteRequested, this, [this, entry] { askToDelete(entry); });
        // Half a gap on either side of every card keeps the cards of a line apart.
        auto *cell = new QWidget;
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(cardGap / 2, 0, cardGap / 2, 0);
        cellLayout->addWidget(card);
        row->addWidget(cell, cardSpans);
        m_cards.append(card);
    }
    // Before the closing stretch.
    m_bodyLayout->insertWidget(m_bodyLayout->count() - 1, m_grid);
}

void MultiConnectionScreen::refreshCards()
{
    for (StationCard *card : std::as_const(m_cards)) {
        card->refresh();
    }
}

void MultiConnectionScreen::openDrawer()
{
    auto *drawer = new SideDrawer(this, new AllStationDrawer);
    drawer->setAccessibleName(m_menuButton->accessibleName());
}

void MultiConnectionScreen::exit()
{
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void MultiConnectionScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_menuButton->setIcon(AppIcons::menu(ink, iconSize));
    m_exitButton->setIcon(AppIcons::logout(QColor::fromRgba(exitRed), iconSize));
    AppBarStyle::apply(this, m_appBar, colors);
    m_scroll->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
}
