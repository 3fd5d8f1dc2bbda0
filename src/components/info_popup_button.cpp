/*
 * Shows a help text in a popup frame that opens and closes with taps on this tool button. Each tap
 * that finds no popup open builds a new one, sizes and places it inside the window, and stores it
 * in m_box. The popup deletes itself when it closes, so m_box becomes null again. applyTheme draws
 * the icon and the focus frame in the current theme's text colour, once at construction and again
 * on every theme change.
 */
#include "components/info_popup_button.h"

#include "components/app_icons.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int infoIconSize = 20;
constexpr int narrowestBox = 200;
constexpr int windowMargin = 8;
} // namespace

InfoPopupButton::InfoPopupButton(const QString &helpText, QWidget *parent)
    : QToolButton(parent)
    , m_helpText(helpText)
{
    setObjectName(QStringLiteral("infoButton"));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setIconSize(QSize(infoIconSize, infoIconSize));
    setAccessibleName(trEn(QStringLiteral("Bilgi"), QStringLiteral("Information")));
    setAccessibleDescription(helpText);
    // Clicks lead only to toggleHelp. The popup's own mouse handling ends a visible box, so a tap
    // here normally finds no box and opens one.
    connect(this, &QToolButton::clicked, this, &InfoPopupButton::toggleHelp);
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &InfoPopupButton::applyTheme);
    // The theme signal only fires on later changes, so the first look is set here.
    applyTheme();
}

bool InfoPopupButton::isHelpShown() const
{
    // m_box is a QPointer, so it is null once the popup has deleted itself on close. The
    // visibility test covers a popup that still exists but is hidden.
    return m_box && m_box->isVisible();
}

void InfoPopupButton::toggleHelp()
{
    if (isHelpShown()) {
        m_box->close();
        return;
    }
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    // Qt::Popup makes the frame close on a press outside it. With WA_DeleteOnClose, closing also
    // deletes it. Parenting it to the button deletes it with the button at the latest.
    auto *box = new QFrame(this, Qt::Popup);
    box->setObjectName(QStringLiteral("infoPopup"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The tap that closes the box is not handed on: tapping this icon again only closes it.
    box->setAttribute(Qt::WA_NoMouseReplay);
    box->setAccessibleName(accessibleName());
    box->setStyleSheet(QStringLiteral("QFrame#infoPopup { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(StyleSheet::color(colors.containcolore1()), StyleSheet::color(colors.textcolore2())));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    QLabel *text = plainLabel(m_helpText);
    text->setObjectName(QStringLiteral("infoPopupText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore())));
    layout->addWidget(text);

    // A quarter of the window wide (at least 200), as tall as its text needs there, and inside the
    // window with a small margin: under the icon, or above it where the window ends below.
    const QWidget *window = this->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect inside = area.marginsRemoved(QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
    // A quarter of the window, raised to 200 and capped by the room inside the margins. For
    // example, a 1000-wide window gives 250, a 600-wide window gives 150 raised to 200, and a
    // 180-wide window gives inside width 164, so the box is 164 wide.
    const int width = std::min(std::max(window->width() / 4, narrowestBox), inside.width());
    // Polishing first applies the style sheet's border and margins, so the height worked out on
    // the next line includes them.
    box->ensurePolished();
    // A fixed size keeps the word-wrapped label from changing the box's height after it is shown.
    box->setFixedSize(width, layout->totalHeightForWidth(width));
    QPoint position = mapToGlobal(QPoint(0, height()));
    // QRect's bottom() is inclusive, so bottom() + 1 is the first row past the inside area.
    if (position.y() + box->height() > inside.bottom() + 1) {
        // Above the icon means the box's bottom meets the icon's top. It is never pushed above the
        // inner top margin, even if it then covers the icon.
        position.setY(std::max(inside.top(), mapToGlobal(QPoint(0, 0)).y() - box->height()));
    }
    // The upper bound is kept at least inside.left(), so the clamp's range stays valid when the
    // box is as wide as the inside area.
    position.setX(std::clamp(position.x(), inside.left(), std::max(inside.left(), inside.right() + 1 - width)));
    box->move(position);
    // The pointer is stored before show(), so isHelpShown() is already true while the popup opens.
    m_box = box;
    box->show();
}

void InfoPopupButton::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    setIcon(AppIcons::infoOutline(colors.textcolore(), infoIconSize));
    setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"
                                 "QToolButton:focus { border: 1px solid %1; border-radius: 4px; }")
                      .arg(StyleSheet::color(colors.textcolore())));
}
