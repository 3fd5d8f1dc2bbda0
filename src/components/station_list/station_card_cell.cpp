/*
 * Holds one StationCard inside side margins and reports the card's size needs, grown by those
 * margins, as its own. When the card asks for a new layout, event() works out the hint, the
 * minimum and the height at the current width. It calls updateGeometry only when these differ from
 * m_told, the set last passed on, and it places the card again either way. A resize stores the
 * needs at the new width, so the next comparison starts from them.
 */
#include "components/station_list/station_card_cell.h"

#include "components/station_list/station_card.h"

#include <QEvent>

StationCardCell::StationCardCell(StationCard *card, int sideMargin, QWidget *parent)
    : QWidget(parent)
    , m_card(card)
    , m_margins(sideMargin, 0, sideMargin, 0)
{
    setSizePolicy(card->sizePolicy());
    m_card->setParent(this);
    // Without this starting value, the first layout request would always look like a change.
    m_told = needsNow();
    placeCard();
}

QSize StationCardCell::sizeHint() const
{
    return m_card->sizeHint().grownBy(m_margins);
}

QSize StationCardCell::minimumSizeHint() const
{
    return m_card->minimumSizeHint().grownBy(m_margins);
}

bool StationCardCell::hasHeightForWidth() const
{
    return m_card->hasHeightForWidth();
}

int StationCardCell::heightForWidth(int width) const
{
    // With a side margin of 10 and a width of 500, the card is asked about 480 and the zero top
    // and bottom margins add nothing.
    return m_card->heightForWidth(width - m_margins.left() - m_margins.right()) + m_margins.top() + m_margins.bottom();
}

bool StationCardCell::event(QEvent *event)
{
    // The card asks for room again after a change: the grid hears of it only when the card's
    // needs at this width have changed.
    if (event->type() == QEvent::LayoutRequest) {
        const Needs now = needsNow();
        if (now != m_told) {

            m_told = now;
            updateGeometry();
        }
        placeCard();
        // The event is handled here, so QWidget never gets it.
        return true;
    }
    return QWidget::event(event);
}

void StationCardCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_told = needsNow();
    placeCard();
}

StationCardCell::Needs StationCardCell::needsNow() const
{
    return {
        .hint = sizeHint(), .minimum = minimumSizeHint(), .height = hasHeightForWidth() ? heightForWidth(width()) : 0
    };
}

void StationCardCell::placeCard()
{
    m_card->setGeometry(rect().marginsRemoved(m_margins));
}
