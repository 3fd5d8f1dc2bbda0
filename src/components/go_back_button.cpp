/*
 * Makes a fixed 40-pixel borderless back button. Its arrow takes the theme's text colour unless a
 * colour of its own was set through setIconColor. A click pops the nearest navigator.
 */
#include "components/go_back_button.h"

#include "components/app_icons.h"
#include "components/navigator.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

GoBackButton::GoBackButton(QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("goBackButton"));
    setAccessibleName(trEn(QStringLiteral("Geri"), QStringLiteral("Back")));
    setToolTip(accessibleName());
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    setFixedSize(40, 40);
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    applyTheme();
    // The arrow is redrawn on every theme change; a colour set through setIconColor survives
    // because applyTheme prefers it.
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &GoBackButton::applyTheme);
    connect(this, &QToolButton::clicked, this, [this] {
        // When Navigator::of finds no navigator, the click does nothing.
        if (Navigator *navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
}

void GoBackButton::setIconColor(const QColor &color)
{
    m_iconColor = color;
    applyTheme();
}

void GoBackButton::applyTheme()
{
    // The theme's colour is used only while no colour of its own has been set.
    setIcon(AppIcons::backArrow(m_iconColor.value_or(AppContext::instance()->colorNotifire().textcolore()), 24));
}
