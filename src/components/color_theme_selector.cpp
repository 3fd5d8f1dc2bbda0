/*
 * Builds the Light/Dark pill: two equal buttons side by side over a rounded bar painted in the
 * theme's container colour. A press on either button calls toggle, which flips the mode on the
 * shared colour holder. The holder's changed signal runs applyTheme, which gives a highlight fill
 * to the button that matches the current mode and tints the sun and moon icons in the text colour.
 * The constructor runs applyTheme once, so the first paint already matches the mode.
 */
#include "components/color_theme_selector.h"

#include "components/app_icons.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int barHeight = 40;
constexpr int barRadius = 30;
constexpr QRgb lightHighlight = 0xFFF4F5F7;
constexpr QRgb darkHighlight = 0xFF282B37;

QPushButton *half(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}
} // namespace

ColorThemeSelector::ColorThemeSelector(QWidget *parent)
    : QWidget(parent)
    , m_light(half(QStringLiteral("lightThemeButton"), trEn(QStringLiteral("Aydınlık"), QStringLiteral("Light"))))
    , m_dark(half(QStringLiteral("darkThemeButton"), trEn(QStringLiteral("Karanlık"), QStringLiteral("Dark"))))
{
    setObjectName(QStringLiteral("colorThemeSelector"));
    setFixedHeight(barHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_light, 1);
    layout->addWidget(m_dark, 1);

    connect(m_light, &QPushButton::clicked, this, &ColorThemeSelector::toggle);
    connect(m_dark, &QPushButton::clicked, this, &ColorThemeSelector::toggle);
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &ColorThemeSelector::applyTheme);
    applyTheme();
}

void ColorThemeSelector::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppContext::instance()->colorNotifire().darkmaincontain());
    // The radius is capped at half the height so that the ends form semicircles. With the fixed
    // 40-pixel height, the cap is 20 rather than 30.
    const qreal radius = qMin<qreal>(barRadius, height() / 2.0);
    painter.drawRoundedRect(rect(), radius, radius);
}

void ColorThemeSelector::toggle()
{
    ColorNotifire &colors = AppContext::instance()->colorNotifire();
    // The mode is flipped, not set from the button that was pressed, so a press on the already
    // highlighted button also switches the mode.
    colors.isavalable(!colors.isDarkMode());
}

void ColorThemeSelector::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const QColor text = colors.textcolore();
    // Builds one button's style sheet: the text colour in every case, and the given highlight as
    // background only when that button matches the mode, otherwise transparent. A focused button
    // gets a 1-pixel frame in the text colour.
    const auto style = [&text](bool highlighted, QRgb highlight) {
        return QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 15px; }"
                              "QPushButton:focus { border: 1px solid %1; }")
            .arg(StyleSheet::color(text),
                highlighted ? StyleSheet::color(QColor::fromRgba(highlight)) : QStringLiteral("transparent"));
    };
    m_light->setStyleSheet(style(!colors.isDarkMode(), lightHighlight));
    m_dark->setStyleSheet(style(colors.isDarkMode(), darkHighlight));
    m_light->setIcon(AppIcons::tinted(QStringLiteral(":/assets/sun.png"), text, QSize(20, 20)));
    m_dark->setIcon(AppIcons::tinted(QStringLiteral(":/assets/moon.png"), text, QSize(20, 20)));
    // The bar behind the buttons is painted in paintEvent from the holder's colour, so it needs a
    // repaint as well.
    update();
}
