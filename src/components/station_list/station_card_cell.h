#pragma once

#include <QMargins>
#include <QWidget>

class StationCard;

// The place of one card in the station list's grid: the card with half a gap on either side.
//
// A card's texts change often while its station is brought or collected, and each change has the
// card laid out again. Through an ordinary layout every such change would have the whole grid, a
// list of hundreds of cards, laid out again as well; the cell passes a change on to the grid only
// when the room the card needs has changed.
class StationCardCell : public QWidget
{
    Q_OBJECT

public:
    StationCardCell(StationCard *card, int sideMargin, QWidget *parent = nullptr);

    StationCard *card() const { return m_card; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the grid last learnt of the card's needs.
    struct Needs
    {
        QSize hint;
        QSize minimum;
        int height = 0;

        bool operator==(const Needs &) const = default;
    };

    Needs needsNow() const;
    void placeCard();

    StationCard *m_card;
    QMargins m_margins;
    Needs m_told;
};
