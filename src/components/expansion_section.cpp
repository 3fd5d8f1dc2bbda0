/*
 * Builds a header button whose checked state is the group's only open/closed state, with a content
 * widget under it that shows only while the header is checked. isExpanded and setExpanded read and
 * write that state. The toggled handler shows or hides the content and redraws the header icon.
 * applyTheme runs at the start and on every colour change; it sets the header's style and redraws
 * the icon, which is the chevron and the section's icon drawn side by side into one pixmap.
 */
#include "components/expansion_section.h"

#include "components/app_icons.h"
#include "components/style_sheet.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 24;
} // namespace

ExpansionSection::ExpansionSection(const QString &title, IconPainter icon, bool expanded, QWidget *parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_header(new QPushButton)
    , m_content(new QWidget)
    , m_contentLayout(new QVBoxLayout(m_content))
{
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    m_header->setText(title);
    m_header->setAccessibleName(title);
    m_header->setCheckable(true);
    // Set before the toggled connection exists, so no handler runs here; the content's visibility
    // is set by hand below instead.
    m_header->setChecked(expanded);
    m_header->setIconSize(QSize(iconSize, iconSize));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setMinimumHeight(48);
    m_header->setCursor(Qt::PointingHandCursor);
    QFont font = m_header->font();
    font.setPixelSize(18);
    font.setBold(true);
    m_header->setFont(font);

    m_contentLayout->setContentsMargins(8, 8, 8, 8);
    m_contentLayout->setSpacing(12);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    // Only once it has its parent: shown before, the content would open as a window of its own
    // and take the activation from the application's window.
    m_content->setVisible(expanded);

    // Both the content and the chevron follow each change of the checked state, whether it comes
    // from a click or from setExpanded.
    connect(m_header, &QPushButton::toggled, this, [this](bool open) {
        m_content->setVisible(open);
        showIcon();
    });
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &ExpansionSection::applyTheme);
    applyTheme();
}

bool ExpansionSection::isExpanded() const
{
    return m_header->isChecked();
}

void ExpansionSection::setExpanded(bool expanded)
{
    // Setting the state it already has emits no toggled signal, so nothing is redrawn.
    m_header->setChecked(expanded);
}

void ExpansionSection::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const QColor text = colors.textcolore();
    showIcon();
    // The focus border is drawn in the text colour, so a header reached by Tab stays visible in
    // both modes.
    m_header->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 8px;"
                                           " padding: 6px 10px; text-align: left; }"
                                           "QPushButton:focus { border: 1px solid %1; }")
                                .arg(StyleSheet::color(text), StyleSheet::color(colors.containcolore1())));
}

void ExpansionSection::showIcon()
{
    const QColor text = AppContext::instance()->colorNotifire().textcolore();
    // The section's own icon, with the chevron telling whether it is open.
    const QPixmap chevron = AppIcons::chevron(text, iconSize, isExpanded());
    const QPixmap icon = m_icon(text, iconSize);
    const qreal ratio = devicePixelRatioF();
    // The key combines both pixmaps' cache keys and the pixel ratio, so a change of chevron state,
    // icon or screen density gives a different key.
    const QPixmap combined = AppIcons::drawnOnce(
        QStringLiteral("ExpansionSection %1 %2 %3").arg(chevron.cacheKey()).arg(icon.cacheKey()).arg(ratio),
        [&chevron, &icon, ratio] {
            // 24 + 4 + 24 = 52 by 24 logical pixels, scaled to device pixels. At a ratio of 2 the
            // pixmap is 104 by 48, and drawing with the ratio set keeps it sharp.
            QPixmap both(QSize(2 * iconSize + 4, iconSize) * ratio);
            both.setDevicePixelRatio(ratio);
            both.fill(Qt::transparent);
            QPainter painter(&both);
            painter.drawPixmap(0, 0, chevron);
            painter.drawPixmap(iconSize + 4, 0, icon);
            return both;
        });
    // Widened from the 24 x 24 set in the constructor so the joined pixmap is shown whole and not
    // scaled down.
    m_header->setIconSize(QSize(2 * iconSize + 4, iconSize));
    m_header->setIcon(QIcon(combined));
}
