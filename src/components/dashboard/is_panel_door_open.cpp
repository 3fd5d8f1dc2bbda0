/*
 * Fills a status-line card for the panel cover: a heading, plus the last-opening heading and time,
 * in the leading group, then an icon and a status text. The setters store the open flag and the
 * time, then refresh. rebuild() picks the time text from three cases, and the icon, status text
 * and colour from the three states of the optional flag.
 */
#include "components/dashboard/is_panel_door_open.h"

#include "components/app_icons.h"
#include "components/dashboard/status_colors.h"
#include "components/dashboard/status_icons.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QVBoxLayout>

IsPanelDoorOpen::IsPanelDoorOpen(ColorNotifire &notifier, QWidget *parent)
    : StatusLineCard(notifier, parent)
    , m_title(makeText(16, true))
    , m_timeTitle(makeText(14, true))
    , m_timeText(makeText(14, true))
{
    for (QLabel *label : { m_title, m_timeTitle, m_timeText }) {
        // makeText turns word wrap on; it is turned off here so each text stays on one line.
        label->setWordWrap(false);
        leadingGroup()->addWidget(label);
    }
    m_timeText->setObjectName(QStringLiteral("timeText"));
    refresh();
}

void IsPanelDoorOpen::setOpen(std::optional<bool> isOpen)
{
    m_isOpen = isOpen;
    refresh();
}

void IsPanelDoorOpen::setLastOpening(const std::optional<QDateTime> &lastOpening)
{
    m_lastOpening = lastOpening;
    refresh();
}

void IsPanelDoorOpen::rebuild()
{
    const QString unread = trEn(QStringLiteral("Veri Okunamadı"), QStringLiteral("Unread Data"));
    m_title->setText(trEn(QStringLiteral("Pano Kapağı"), QStringLiteral("Panel Cover")));
    m_timeTitle->setText(trEn(QStringLiteral("Son Açılma Zamanı"), QStringLiteral("Last Opening Time")));
    // An invalid QDateTime is shown the same as a missing one.
    if (!m_lastOpening || !m_lastOpening->isValid()) {
        m_timeText->setText(unread);
    } else if (m_lastOpening->toUTC().date().year() == 1970) {
        // The logger counts from 1970: a time in that year is its way of saying "never".
        m_timeText->setText(trEn(QStringLiteral("Henüz açılmadı"), QStringLiteral("Not opened yet")));
    } else {
        // The time is converted to local time only for display, while the 1970 test above reads
        // the UTC date, so the local offset cannot move a never-opened mark into another year.
        m_timeText->setText(m_lastOpening->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    for (QLabel *label : { m_title, m_timeTitle, m_timeText }) {
        setTextColor(label);
    }

    const QColor ink = notifier().textcolore();
    // No flag means the status has not been read: the card shows a question mark in the no-data
    // colour. An open cover takes the bad colour, and a closed one the good colour.
    if (!m_isOpen) {
        setIcon(AppIcons::questionMark(ink, 45), unread);
        setStatus(unread, QColor::fromRgba(StatusColors::noData));
    } else if (*m_isOpen) {
        const QString open = trEn(QStringLiteral("Açık"), QStringLiteral("Open"));
        setIcon(StatusIcons::door(ink, 45, true), open);
        setStatus(open, QColor::fromRgba(StatusColors::bad));
    } else {
        const QString closed = trEn(QStringLiteral("Kapalı"), QStringLiteral("Close"));
        setIcon(StatusIcons::door(ink, 45, false), closed);
        setStatus(closed, QColor::fromRgba(StatusColors::good));
    }
}
