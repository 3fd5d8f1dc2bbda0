/*
 * Builds the home screen: a fixed-height header with the language menu and a flag label, and a
 * scrolling column with the logo, the box of three operation cards and the theme selector, laid
 * over a background the screen paints itself. Picking a language saves it, sets it on the app
 * context and replaces the whole navigation stack with a fresh home screen, whose constructor
 * reloads the process-wide name tables for that language. Theme changes arrive through the colour
 * notifier's changed signal and restyle the palette, header, operations box and logo, then repaint
 * the background. One event-loop pass after construction the flag of the saved language, if there
 * is one, replaces the initial flag.
 */
#include "screens/choose_function_screen.h"

#include "components/color_theme_selector.h"
#include "components/function_item.h"
#include "components/language_menu.h"
#include "components/logo_image.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "constants/avaiable_sensor_manager.h"
#include "constants/measurement_manager.h"
#include "constants/system_log_names_manager.h"
#include "l10n/app_localizations.h"
#include "l10n/language.h"
#include "l10n/locale_manager.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "screens/connect_via_ip_address_screen.h"
#include "screens/multi_connection/multi_connection_screen.h"
#include "screens/wifi_connection/wifi_connection_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString turkishFlag()
{
    return QStringLiteral("🇹🇷");
}

QString backgroundImage()
{
    return QStringLiteral(":/assets/containimage.png");
}

constexpr int headerHeight = 56;
constexpr int logoHeight = 50;
// Caps both the operations box and the theme selector, each of which is placed by centred().
constexpr int columnMaximumWidth = 500;

// Centres a widget that grows with the window up to its maximum width.
QWidget *centred(QWidget *widget)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    // The 1000:1:1 stretch factors give the widget nearly all the spare width until it reaches its
    // maximum, and the side stretches then share the rest: in a row 800 wide the widget stops at
    // 500 and each side gets 150.
    layout->addWidget(widget, 1000);
    layout->addStretch(1);
    widget->setMaximumWidth(columnMaximumWidth);
    return row;
}

// The object name lets the style sheets match the label by selector, as applyTheme does with
// #operationsHeading.
QLabel *sizedLabel(const QString &objectName, const QString &text, int pixelSize, bool bold)
{
    QLabel *label = plainLabel(text, pixelSize, bold);
    label->setObjectName(objectName);
    return label;
}
} // namespace

Choose_Function_Screen::Choose_Function_Screen(QWidget *parent)
    : QWidget(parent)
    , m_selectedFlag(turkishFlag())
    , m_header(new QWidget(this))
    , m_languageMenu(new LanguageMenu(m_header))
    , m_flag(sizedLabel(QStringLiteral("selectedFlag"), turkishFlag(), 30, false))
    , m_logo(new QLabel)
    , m_topGap(new QWidget)
    , m_operations(new QFrame)
    , m_bottomGap(new QWidget)
    , m_themeSelector(new ColorThemeSelector)
{
    // Every text below goes through trEn, which needs a current language.
    Q_ASSERT_X(AppLocalizations::of(), "Choose_Function_Screen", "a current language is required");
    setObjectName(QStringLiteral("homeScreen"));
    // Runs before any text is built, on every construction, so the name tables match the language
    // this screen is built in.
    refillNameTables();

    m_header->setObjectName(QStringLiteral("homeHeader"));
    m_header->setAutoFillBackground(true);
    m_header->setFixedHeight(headerHeight);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    headerLayout->setSpacing(12);
    headerLayout->addStretch();
    headerLayout->addWidget(m_languageMenu);
    // The label is made without a parent in the initialiser list and only joins the header here.
    m_flag->setParent(m_header);
    m_flag->setAccessibleName(m_selectedFlag);
    headerLayout->addWidget(m_flag);
    connect(m_languageMenu, &LanguageMenu::languagePicked, this, &Choose_Function_Screen::pickLanguage);

    m_logo->setObjectName(QStringLiteral("homeLogo"));
    m_logo->setAccessibleName(QStringLiteral("Stelvane"));

    m_operations->setObjectName(QStringLiteral("operationsBox"));
    auto *operationsLayout = new QVBoxLayout(m_operations);
    operationsLayout->setContentsMargins(20, 20, 20, 20);
    operationsLayout->setSpacing(10);
    // The heading lies inside m_operations, so the style sheet set on the box in applyTheme also
    // colours it through its object name.
    operationsLayout->addWidget(sizedLabel(QStringLiteral("operationsHeading"),
        trEn(QStringLiteral("İŞLEM SEÇİN"), QStringLiteral("CHOOSE OPERATION")), 20, true));
    // Each card's action finds the navigator from this widget and pushes a newly made screen onto
    // it.
    m_cards = {
        new FunctionItem(trEn(QStringLiteral("IP İLE İSTASYON YÖNETİMİ"), QStringLiteral("STATION MANAGEMENT WITH IP")),
            trEn(QStringLiteral("IP adresi bilinen istasyonları uzaktan yönetmenizi sağlar."),
                QStringLiteral("Allows you to remotely manage stations with known IP address.")),
            [this] { Navigator::of(this)->push(new Connect_Via_IP_Address_Screen); }),
        new FunctionItem(trEn(QStringLiteral("İSTASYONLARIM"), QStringLiteral("ALL STATİON VİEW")),
            trEn(QStringLiteral("Eklediğiniz istasyonları görüntülemenizi sağlar."),
                QStringLiteral("Allows you to view the stations you have added.")),
            [this] { Navigator::of(this)->push(new MultiConnectionScreen); }),
        new FunctionItem(trEn(QStringLiteral("WiFi BAĞLANTISI"), QStringLiteral("WiFi CONNECTION")),
            trEn(QStringLiteral("WiFi ile doğrudan cihaza bağlanmanızı sağlar"),
                QStringLiteral("Allows you to connect directly to the device via WiFi")),
            [this] { Navigator::of(this)->push(new WifiConnectionScreen); }),
    };
    // Taken in the same order as m_cards; at() needs one name for each card.
    const QStringList cardNames { QStringLiteral("ipCard"), QStringLiteral("stationsCard"),
        QStringLiteral("wifiCard") };
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        m_cards.at(index)->setObjectName(cardNames.at(index));
        operationsLayout->addWidget(m_cards.at(index));
    }

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("homeColumn"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 16, 16, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_logo, 0, Qt::AlignLeft);
    // Its height and that of m_bottomGap are set by resizeEvent, not here.
    columnLayout->addWidget(m_topGap);
    columnLayout->addWidget(centred(m_operations));
    columnLayout->addWidget(m_bottomGap);
    columnLayout->addWidget(centred(m_themeSelector));
    columnLayout->addSpacing(20);
    columnLayout->addStretch();

    // The screen paints the background; the scrolling column lies over it.
    m_scroll = verticalScrollArea(QStringLiteral("homeScroll"), column);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_scroll);

    applyTheme();
    connect(
        &AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &Choose_Function_Screen::applyTheme);
    // Deferred to the next event-loop pass, so the saved language is read only after construction
    // has finished.
    QTimer::singleShot(0, this, &Choose_Function_Screen::showSavedFlag);
}

void Choose_Function_Screen::refillNameTables()
{
    // The language can only change here, and every change builds this screen anew: the process-wide
    // name tables always follow the current language.
    MeasurementManager::loadMeasurement();
    SystemLogNamesManager::loadActionType();
    AvaiableSensorManager::loadMeasurement();
}

// With no saved locale, or a saved code that matches no language in the list, the flag stays as it
// was; otherwise the first matching language sets both the text and the accessible name.
void Choose_Function_Screen::showSavedFlag()
{
    const auto saved = LocaleManager::getSavedLocale();
    if (!saved) {
        return;
    }
    for (const Language &language : Language::languageList()) {
        if (language.languageCode == *saved) {
            m_selectedFlag = language.flag;
            m_flag->setText(m_selectedFlag);
            m_flag->setAccessibleName(m_selectedFlag);
            return;
        }
    }
}

// The locale is saved and set on the app context before the new screen is made, so that screen's
// constructor already builds its texts and name tables in the new language; replaceAll then leaves
// it as the only screen.
void Choose_Function_Screen::pickLanguage(const QString &languageCode)
{
    LocaleManager::saveLocale(languageCode);
    AppContext::instance()->setLocale(languageCode);
    Navigator::of(this)->replaceAll(new Choose_Function_Screen);
}

// The header fills its own background with autoFillBackground, so it takes the Window colour from
// its palette, while the rest of the screen gets only the text colour.
void Choose_Function_Screen::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colors.textcolore());
    setPalette(palette);

    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::Window, colors.bgcolore());
    m_header->setPalette(headerPalette);

    m_operations->setStyleSheet(
        QStringLiteral("#operationsBox { background: %1; border-radius: 10px; }"
                       "#operationsHeading { color: %2; }")
            .arg(StyleSheet::color(colors.getsecoundcontain()), StyleSheet::color(colors.textcolore())));
    m_logo->setPixmap(
        LogoImage::atHeight(colors.isDarkMode() ? LogoImage::darkLogo : LogoImage::lightLogo, logoHeight));
    // The background in paintEvent depends on dark mode, so a theme change needs a repaint as
    // well.
    update();
}

// Fills the whole widget with the drawer colour; in dark mode that fill is all there is, and in
// light mode the image is drawn over it.
void Choose_Function_Screen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    QPainter painter(this);
    painter.fillRect(rect(), colors.getdrwer());
    if (colors.isDarkMode()) {
        return;
    }
    // The light background image covers the whole window, cut to its shape rather than stretched.
    const QPixmap image(backgroundImage());
    if (image.isNull()) {
        return;
    }
    // Scaled to the smallest size that covers the window while keeping the aspect ratio, then
    // centred, so the overflow is cut equally from both sides: a 1000×500 image in an 800×800
    // window becomes 1600×800 and is drawn from x = -400.
    const QSize covered = image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image);
}

void Choose_Function_Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each gap is 5% of the screen's height, rounded: 35 pixels at a height of 700.
    const int gap = qRound(height() * 0.05);
    m_topGap->setFixedHeight(gap);
    m_bottomGap->setFixedHeight(gap);
}
