/*
 * Builds the logger clock row: a label, the shown time with its refresh button, and the sync
 * button, laid out by a ResponsiveRow. The two buttons only re-emit their clicks as
 * refreshRequested and syncRequested, so the screen that owns the row does the reading or setting
 * and then calls setDeviceDatetime with the result. That call replaces the text with the local
 * time or with a could-not-read message. applyTheme repaints the icons and the sync button's text
 * colour once at construction and again each time the ColorNotifire reports a change.
 */
#include "components/system_settings/device_clock_row.h"

#include "components/app_icons.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The application context's one ColorNotifire; the theme connection and every colour read in this
// file go through it.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

// The three members are made in the initializer list so that the constructor body can configure
// them before the layouts take them in.
DeviceClockRow::DeviceClockRow(QWidget *parent)
    : QWidget(parent)
    , m_time(plainLabel(QString(), 15, true))
    , m_refreshButton(new QToolButton)
    , m_syncButton(new QPushButton(
          trEn(QStringLiteral("Bilgisayar Saatini Senkronize Et"), QStringLiteral("Sync Computer Clock"))))
{
    setObjectName(QStringLiteral("deviceClockRow"));
    const QString title = trEn(QStringLiteral("Saat Ayarı"), QStringLiteral("Clock Setting"));
    QLabel *label = plainLabel(title, 15);
    label->setObjectName(QStringLiteral("rowLabel"));
    m_time->setObjectName(QStringLiteral("deviceClockText"));
    m_time->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_time->setWordWrap(true);
    // The time label is announced under the row's title, since its text alone is a bare date and
    // time.
    m_time->setAccessibleName(title);

    const QString refresh = trEn(QStringLiteral("Saati yeniden oku"), QStringLiteral("Read the clock again"));
    m_refreshButton->setObjectName(QStringLiteral("refreshClockButton"));
    m_refreshButton->setToolTip(refresh);
    m_refreshButton->setAccessibleName(refresh);
    m_refreshButton->setIconSize(QSize(24, 24));
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    m_syncButton->setObjectName(QStringLiteral("syncClockButton"));
    // The accessible name is the button's own text, so it is in the same language as the visible
    // label.
    m_syncButton->setAccessibleName(m_syncButton->text());
    m_syncButton->setIconSize(QSize(20, 20));
    m_syncButton->setCursor(Qt::PointingHandCursor);
    m_syncButton->setMinimumHeight(40);

    // The time and the refresh button share one cell of the responsive row, so the button stays
    // beside the time even when the row stacks.
    auto *time = new QWidget;
    auto *timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(8);
    timeRow->addWidget(m_time, 1);
    timeRow->addWidget(m_refreshButton);

    // Label, time and the sync button side by side on a wide window, one under the other on a narrow one.
    auto *layout = new ResponsiveRow(this);
    layout->setSpacing(8);
    // From md up the spans 3 + 4 + 5 fill the twelve columns, so the three pieces share one line;
    // below md each takes all 12 and they stack.
    layout->addWidget(label, { .xs = 12, .md = 3 });
    layout->addWidget(time, { .xs = 12, .md = 4 });
    layout->addWidget(m_syncButton, { .xs = 12, .md = 5 });

    connect(m_refreshButton, &QToolButton::clicked, this, &DeviceClockRow::refreshRequested);
    connect(m_syncButton, &QPushButton::clicked, this, &DeviceClockRow::syncRequested);
    // The icons are rendered in a fixed colour, so they must be redrawn when the theme changes.
    connect(&theme(), &ColorNotifire::changed, this, &DeviceClockRow::applyTheme);
    // Starts on the could-not-read text until the screen reports a reading, so the label is never
    // empty.
    setDeviceDatetime(std::nullopt);
    applyTheme();
}

void DeviceClockRow::setDeviceDatetime(const std::optional<QDateTime> &utc)
{
    // Example: a UTC time of 12:00:00 shows as 15:00:00 on a computer three hours ahead of UTC.
    m_time->setText(utc ? localText(*utc)
                        : trEn(QStringLiteral("Saat bilgisi okunamadı"),
                            QStringLiteral("The time information could not be read.")));
}

QString DeviceClockRow::shownText() const
{
    return m_time->text();
}

QString DeviceClockRow::localText(const QDateTime &utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void DeviceClockRow::applyTheme()
{
    const ColorNotifire &colors = theme();
    m_refreshButton->setIcon(AppIcons::refresh(colors.textcolore(), 24));
    m_syncButton->setIcon(AppIcons::scheduleSend(colors.textcolore(), 20));
    // The colour is written into the style sheet string, so it is rebuilt from the theme on each
    // call.
    m_syncButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                               " padding: 6px 8px; text-align: left; }")
                                    .arg(StyleSheet::color(colors.textcolore())));
}
