/*
 * Builds the single-station side menu from a fixed table of entries and groups, filtered by the
 * user type that the device-manager notifier reports. rebuild() replaces the whole column of tiles
 * and records each tile as a Line. applyTheme() reads those Lines to fill the tile whose number
 * matches the InboxController's selected index, and any group header that holds it. toggleGroup()
 * uses the same Lines to show or hide a group's body, and keeps the names of open groups in
 * m_openGroups across rebuilds. Clicking an entry calls choose(), which passes on the number,
 * closes the drawer and pushes a newly made screen.
 */
#include "components/drawer_single_station.h"

#include "components/app_icons.h"
#include "components/color_theme_selector.h"
#include "components/drawer_tile.h"
#include "components/logo_image.h"
#include "components/navigator.h"
#include "components/side_drawer.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "providers/inbox_controller.h"
#include "screens/alarm_setting_screen.h"
#include "screens/automation_screen.h"
#include "screens/camera_stream_screen.h"
#include "screens/device_users_settings_screen.h"
#include "screens/downloaded_records_screen.h"
#include "screens/image_gallery_screen.h"
#include "screens/key_value_table_screen.h"
#include "screens/profile_settings.h"
#include "screens/ravnet_settings_screen.h"
#include "screens/setup_list_screen.h"
#include "screens/software_update_screen.h"
#include "screens/station_settings_screen.h"
#include "screens/system_logs_screen.h"
#include "screens/system_settings_screen.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

namespace {

// Pixel height that applyTheme() scales the logo pixmap to.
constexpr int logoHeight = 44;
// Extra left offset in pixels for entry tiles inside a group, passed to DrawerTile as its indent.
constexpr int groupIndent = 16;

// Who sees an entry or a group, by the user type of the login.
enum class Audience {
    Everyone,
    // System administrators (1) and administrators (2).
    Admins,
    // System administrators (1) only.
    SystemAdmin,
};

// An empty optional never equals an int, so with no known user type only Everyone items pass; a
// type such as 3 also sees only Everyone items.
bool sees(Audience audience, std::optional<int> userType)
{
    switch (audience) {
    case Audience::Everyone:
        return true;
    case Audience::Admins:
        return userType == 1 || userType == 2;
    case Audience::SystemAdmin:
        return userType == 1;
    }
    // Reached only by a value outside the enumerators, which then hides the item.
    return false;
}

using ScreenMaker = QWidget *(*)();

// Instantiated once per screen type so that each menu entry can hold a plain function pointer that
// creates its screen on demand.
template <typename Screen> QWidget *make()
{
    return new Screen;
}

// One selectable function. number names the tile ("menuEntry<number>") and is what applyTheme()
// compares with the selected index; it is not a position, so 2, 5 and 18 appear in that order.
struct MenuEntry
{
    int number;
    QString turkish;
    QString english;
    DrawerTile::IconPainter icon;
    Audience audience;
    ScreenMaker makeScreen;
};

struct MenuGroup
{
    // The last part of the header's objectName.
    QString name;
    QString turkish;
    QString english;
    DrawerTile::IconPainter icon;
    Audience audience;
    QList<MenuEntry> entries;
};

// A line of the menu: a single entry or a group of entries.
struct MenuItem
{
    // Exactly one of the two is set in each item built below; rebuild() tests entry first and
    // otherwise dereferences group.
    std::optional<MenuEntry> entry;
    std::optional<MenuGroup> group;
};

// Every function for one logger, in menu order.
QList<MenuItem> menuItems()
{
    // Shortcut for entries with the gear icon; the texts are converted from UTF-8 because several
    // Turkish titles use non-ASCII letters.
    const auto gearEntry
        = [](int number, const char *turkish, const char *english, Audience audience, ScreenMaker maker) {
              return MenuEntry { number, QString::fromUtf8(turkish), QString::fromUtf8(english), AppIcons::gear,
                  audience, maker };
          };
    // Built anew on every call; rebuild() walks it once per pass, so the order here is the order
    // on screen.
    return {
        { MenuEntry { 2, QStringLiteral("Veri ve Grafik"), QStringLiteral("Data and Graphics"), AppIcons::lineChart,
              Audience::Everyone, &make<DownloadedRecordsScreen> },
            std::nullopt },
        { MenuEntry { 5, QStringLiteral("Canlı Yayın"), QStringLiteral("Live Streaming"), AppIcons::camera,
              Audience::Everyone, &make<CameraStreamScreen> },
            std::nullopt },
        { MenuEntry { 18, QStringLiteral("Galeri"), QStringLiteral("Gallery"), AppIcons::photoLibrary,
              Audience::Everyone, &make<ImageGalleryScreen> },
            std::nullopt },
        { std::nullopt,
            MenuGroup { QStringLiteral("Station"), QStringLiteral("İstasyon"), QStringLiteral("Station"),
                AppIcons::gear, Audience::Admins,
                {
                    gearEntry(
                        0, "İstasyon Ayarları", "Station Settings", Audience::Admins, &make<StationSettingsScreen>),
                    gearEntry(1, "Ravnet Ayarları", "Ravnet Settings", Audience::Admins, &make<RavnetSettingsScreen>),
                    gearEntry(6, "Kurulum Seçenekleri", "Setup Parameters", Audience::Admins, &make<Setup_List_Screen>),
                    gearEntry(7, "Alarm Ayarları", "Alarm Settings", Audience::Admins, &make<AlarmSettingScreen>),
                    gearEntry(9, "Anahtar / Değer tabloları", "Key / Value tables", Audience::Admins,
                        &make<KeyValueTableScreen>),
                } } },
        { std::nullopt,
            MenuGroup { QStringLiteral("System"), QStringLiteral("Sistem"), QStringLiteral("System"), AppIcons::gear,
                Audience::Admins,
                {
                    gearEntry(8, "Sistem Ayarları", "System Settings", Audience::Admins, &make<SystemSettingsScreen>),
                    gearEntry(10, "Yazılım Güncelleme", "Software Update", Audience::SystemAdmin,
                        &make<SoftwareUpdateScreen>),
                } } },
        { std::nullopt,
            MenuGroup { QStringLiteral("Profile"), QStringLiteral("Profil"), QStringLiteral("Profile"),
                AppIcons::person, Audience::Everyone,
                {
                    gearEntry(13, "Profil ayarları", "Profile Settings", Audience::Everyone, &make<ProfileSettings>),
                    gearEntry(
                        12, "Kullanıcı ayarları", "User Settings", Audience::Admins, &make<DeviceUsersSettingsScreen>),
                } } },
        { std::nullopt,
            MenuGroup { QStringLiteral("DeviceInteractions"), QStringLiteral("Cihaz Etkileşimleri"),
                QStringLiteral("Device Interactions"), AppIcons::layers, Audience::Admins,
                {
                    MenuEntry { 14, QStringLiteral("Sistem Girişleri"), QStringLiteral("System Logins"),
                        AppIcons::login, Audience::Admins, &make<SystemLogsScreen> },
                } } },
        { MenuEntry { 16, QStringLiteral("Otomasyonlar"), QStringLiteral("Automations"), AppIcons::robotArm,
              Audience::Admins, &make<AutomationScreen> },
            std::nullopt },
    };
}

} // namespace

DrawerSingleStation::DrawerSingleStation(QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel)
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
    , m_themeSelector(new ColorThemeSelector)
{
    setObjectName(QStringLiteral("drawerSingleStation"));
    setAutoFillBackground(true);
    m_logo->setObjectName(QStringLiteral("drawerLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);

    // The list shows the menu's own background.
    m_scroll = verticalScrollArea(QStringLiteral("drawerScroll"), m_list);
    // Tab goes from line to line; the list scrolls to the line that has the focus.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    // Logo on top, the scrollable list taking all spare height (stretch 1), and the theme selector
    // at the bottom.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 20, 8, 16);
    layout->setSpacing(12);
    layout->addWidget(m_logo);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_themeSelector);

    AppContext *application = AppContext::instance();
    // The first menu of the run makes the selection holder; every later one finds it.
    auto &inbox = application->holder<InboxController>();
    // A new selection changes which tiles are marked, so only the colours are reapplied and
    // nothing is rebuilt.
    connect(&inbox, &InboxController::changed, this, &DrawerSingleStation::applyTheme);
    connect(&application->colorNotifire(), &ColorNotifire::changed, this, &DrawerSingleStation::applyTheme);
    // A new login may bring another user type.
    connect(
        &application->deviceManagerNotifier(), &DeviceManagerNotifier::changed, this, &DrawerSingleStation::rebuild);
    // Builds and colours the first set of lines; later rebuilds come only from device-manager
    // changes.
    rebuild();
}

void DrawerSingleStation::rebuild()
{
    // Built afresh into a new column; the old one goes when control returns to the event loop.
    if (m_content) {
        // Hidden at once so the old column does not show beside the new one until deleteLater()
        // removes it; m_content is a QPointer, so it reads null if the column is already gone.
        m_content->hide();
        m_content->deleteLater();
    }
    // The Lines point at tiles in the old column, so they are dropped before applyTheme() or
    // toggleGroup() could reach them.
    m_lines.clear();
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("drawerEntries"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_listLayout->addWidget(m_content);

    // Read once, so every audience check in this pass uses the same value.
    const std::optional<int> userType = AppContext::instance()->deviceManagerNotifier().userType();
    const auto entryTile = [this](const MenuEntry &entry, int indent) {
        auto *tile = new DrawerTile(trEn(entry.turkish, entry.english), entry.icon, indent);
        tile->setObjectName(QStringLiteral("menuEntry%1").arg(entry.number));
        // The number and the maker are copied into the slot, because the table returned by
        // menuItems() is a temporary.
        connect(tile, &DrawerTile::clicked, this,
            [this, number = entry.number, maker = entry.makeScreen] { choose(number, maker); });
        return tile;
    };

    for (const MenuItem &item : menuItems()) {
        if (item.entry) {
            if (!sees(item.entry->audience, userType)) {
                continue;
            }
            DrawerTile *tile = entryTile(*item.entry, 0);
            column->addWidget(tile);
            // A single entry marks only itself and has no group name or body, so toggleGroup()
            // never matches it.
            m_lines.append({ tile, { item.entry->number }, {}, nullptr });
            continue;
        }
        const MenuGroup &group = *item.group;
        // A hidden group skips its header and all of its entries, even those whose own audience
        // would pass.
        if (!sees(group.audience, userType)) {
            continue;
        }
        auto *header = new DrawerTile(trEn(group.turkish, group.english), group.icon, 0);
        header->setObjectName(QStringLiteral("menuGroup%1").arg(group.name));
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("menuGroupBody%1").arg(group.name));
        auto *bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        bodyLayout->setSpacing(0);
        // The header's numbers hold only the entries this user sees. Example: user type 2 sees
        // System Settings (8) but not Software Update (10), so the System header holds {8} and
        // stays unmarked when 10 is selected.
        Line line { header, {}, group.name, body };
        for (const MenuEntry &entry : group.entries) {
            if (sees(entry.audience, userType)) {
                DrawerTile *tile = entryTile(entry, groupIndent);
                bodyLayout->addWidget(tile);
                m_lines.append({ tile, { entry.number }, {}, nullptr });
                line.numbers.append(entry.number);
            }
        }
        // The open state comes from m_openGroups, which lives as long as this widget, so a rebuild
        // after a new login keeps groups open; a new menu starts with the set empty.
        const bool open = m_openGroups.contains(group.name);
        header->setGroupOpen(open);
        body->setVisible(open);
        connect(header, &DrawerTile::clicked, this, [this, name = group.name] { toggleGroup(name); });
        column->addWidget(header);
        column->addWidget(body);
        // Appended after its entries' lines; applyTheme() and toggleGroup() check every line, so
        // the order does not matter to them.
        m_lines.append(line);
    }
    // Keeps the lines at the top when they are shorter than the scroll area.
    column->addStretch();
    // New tiles have no colours yet, so they get them here.
    applyTheme();
}

void DrawerSingleStation::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const bool dark = colors.isDarkMode();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.getdrwer());
    setPalette(palette);
    // Chooses the logo for the current mode and scales it to logoHeight.
    m_logo->setPixmap(LogoImage::atHeight(dark ? LogoImage::darkLogo : LogoImage::lightLogo, logoHeight));
    m_scroll->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));

    const int selected = AppContext::instance()->holder<InboxController>().selectedIndex();
    const QColor markedInk = dark ? QColor(Qt::white) : QColor(Qt::black);
    // Unmarked text is white at alpha 179 of 255 in dark mode and black at 138 of 255 in light
    // mode; marked text is fully opaque.
    const QColor plainInk = dark ? QColor(255, 255, 255, 179) : QColor(0, 0, 0, 138);
    for (const Line &line : std::as_const(m_lines)) {
        // A group header is marked when its group holds the marked entry, open or not.
        const bool marked = line.numbers.contains(selected);
        // Marked lines get the highlight fill; the others get no fill and show the menu's
        // background.
        line.tile->setColors(
            marked ? std::optional<QColor>(colors.deercolore()) : std::nullopt, marked ? markedInk : plainInk);
    }
}

void DrawerSingleStation::toggleGroup(const QString &name)
{
    // A name not yet in the set opens its group; a name already in it closes the group.
    const bool open = !m_openGroups.contains(name);
    if (open) {
        m_openGroups.insert(name);
    } else {
        m_openGroups.remove(name);
    }
    for (const Line &line : std::as_const(m_lines)) {
        // Only header lines carry a group name, so this updates just that group's chevron and
        // body.
        if (line.groupName == name) {
            line.tile->setGroupOpen(open);
            line.groupBody->setVisible(open);
        }
    }
}

void DrawerSingleStation::choose(int number, QWidget *(*makeScreen)())
{
    // Found before the menu goes: the menu lives inside the screen of that navigator.
    Navigator *navigator = Navigator::of(this);
    // Passed to the shared InboxController before the drawer is closed and the screen is pushed.
    AppContext::instance()->holder<InboxController>().setTextIsTrue(number);
    if (SideDrawer *drawer = SideDrawer::of(this)) {
        drawer->closeDrawer();
    }
    if (navigator) {
        // The screen is created only when a navigator was found, so no widget is made without a
        // place to go.
        navigator->push(makeScreen());
    }
}
