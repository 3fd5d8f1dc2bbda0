#pragma once

#include "providers/color_notifire.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QToolButton;

// The frame of the dashboard's cards: a rectangle rounded by 10 in the theme's card colour, an
// inner margin of 20 and a minimum height of 205. A card has no state of its own: it shows the
// inputs it was given and shows them again when they, the theme or the language change.
class DashboardCard : public QFrame
{
    Q_OBJECT

public:
    // The most entries a card lists (network interfaces, storage media): far more than a logger
    // has, few enough that a status listing thousands leaves the dashboard usable. A note under
    // them tells how many the list has.
    static constexpr int maximumListEntries = 32;

    explicit DashboardCard(ColorNotifire &notifier, QWidget *parent = nullptr);

    ColorNotifire &notifier() const { return *m_notifier; }

    // Shows the inputs again in the current theme and language.
    void refresh();

protected:
    // Puts the inputs into the card's texts, colours and drawings.
    virtual void rebuild() = 0;

    // Some cards show a bare text without the frame while they have no data.
    void setFramed(bool framed);
    bool isFramed() const { return m_framed; }

    // A label that shows its text as plain text in the given pixel size.
    static QLabel *makeText(
        int pixelSize, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A thin horizontal line between the parts of a card.
    QWidget *makeDivider();
    // The copy icon without a label, hint "Kopyala" / "Copy". A press puts the given text on the
    // clipboard and shows "Kopyalandı" / "Copied" for 2 seconds. objectName "copyButton".
    QToolButton *makeCopyButton(std::function<QString()> text);
    // The theme's text colour unless a colour is given.
    void setTextColor(QLabel *label, const QColor &color = {}) const;
    // The note under a list cut at its bound, as under a cut table: "Only the first 32 of 2000
    // entries are shown." objectName "listLimitNote".
    QLabel *makeLimitNote(int shown, qsizetype total, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) const;

    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ColorNotifire> m_notifier;
    QList<QWidget *> m_dividers;
    QList<QToolButton *> m_copyButtons;
    bool m_framed = true;
};
