/*
 * Builds the station list's side menu: the logo at the top, a stretch, and the theme selector at
 * the bottom. applyTheme paints the menu's background with the drawer colour and picks the dark or
 * light logo at 44 pixels high. It runs once at construction and again on each change signalled by
 * the process-wide ColorNotifire.
 */
#include "components/station_list/all_station_drawer.h"

#include "components/color_theme_selector.h"
#include "components/logo_image.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/inbox_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int logoHeight = 44;
} // namespace

AllStationDrawer::AllStationDrawer(QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel)
    , m_themeSelector(new ColorThemeSelector)
{
    setObjectName(QStringLiteral("allStationDrawer"));
    // Without auto-fill the Window colour that applyTheme puts into the palette would not be
    // painted behind the children.
    setAutoFillBackground(true);
    m_logo->setObjectName(QStringLiteral("drawerLogo"));
    m_logo->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 20, 8, 16);
    layout->setSpacing(12);
    layout->addWidget(m_logo);
    // The stretch takes all spare height, pushing the theme selector to the bottom edge.
    layout->addStretch(1);
    layout->addWidget(m_themeSelector);

    AppContext *application = AppContext::instance();
    // The single-station menu marks its entries through this holder; it is made here when the
    // station list's menu is the first menu of the run.
    application->holder<InboxController>();
    // The drawer is the connection's context, so no call reaches a deleted drawer. The direct call
    // gives the first colours.
    connect(&application->colorNotifire(), &ColorNotifire::changed, this, &AllStationDrawer::applyTheme);
    applyTheme();
}

void AllStationDrawer::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.getdrwer());
    setPalette(palette);
    m_logo->setPixmap(
        LogoImage::atHeight(colors.isDarkMode() ? LogoImage::darkLogo : LogoImage::lightLogo, logoHeight));
}
