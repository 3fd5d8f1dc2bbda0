#pragma once

#include "components/dashboard/dashboard_card.h"

#include <QPixmap>

class QLabel;
class QVBoxLayout;
class SpreadWrapLayout;

// The frame of the one-line cards of the power and cover states: margin 18, 90 high, three groups
// spread across it (a column of texts, an icon of size 45, the state in words). When the card is too
// narrow the groups wrap and the card grows rather than cut them off.
class StatusLineCard : public DashboardCard
{
    Q_OBJECT

public:
    explicit StatusLineCard(ColorNotifire &notifier, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The first group: texts one under the other.
    QVBoxLayout *leadingGroup() const { return m_leading; }
    void setIcon(const QPixmap &pixmap, const QString &meaning);
    // The last group: "Durum" / "Status" and the state in the given colour.
    void setStatus(const QString &text, const QColor &color);

private:
    SpreadWrapLayout *m_layout;
    QVBoxLayout *m_leading;
    QLabel *m_icon;
    QLabel *m_statusTitle;
    QLabel *m_statusText;
};
