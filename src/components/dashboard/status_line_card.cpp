/*
 * Builds the shared row of the one-line status cards in a SpreadWrapLayout with three groups. The
 * first is a column widget whose QVBoxLayout subclasses fill through leadingGroup(). The second is
 * a fixed-size icon label, and the third holds "Status" over the state text. Subclasses fill the
 * icon and the state through setIcon and setStatus. The size methods keep the card at least 90
 * high and let the layout's height-for-width grow it when the groups wrap.
 */
#include "components/dashboard/status_line_card.h"

#include "components/spread_wrap_layout.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int cardHeight = 90;
constexpr int iconSize = 45;
} // namespace

StatusLineCard::StatusLineCard(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_layout(new SpreadWrapLayout(this))
    , m_leading(new QVBoxLayout)
    , m_icon(new QLabel)
    , m_statusTitle(makeText(16, true))
    , m_statusText(makeText(16, true))
{
    setMinimumHeight(cardHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With height-for-width set in the policy, parent layouts ask heightForWidth for the card's
    // height at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout->setContentsMargins(18, 18, 18, 18);

    auto *leading = new QWidget;
    m_leading->setContentsMargins(0, 0, 0, 0);
    m_leading->setSpacing(0);
    leading->setLayout(m_leading);
    m_layout->addWidget(leading);

    m_icon->setObjectName(QStringLiteral("stateIcon"));
    m_icon->setFixedSize(iconSize, iconSize);
    m_layout->addWidget(m_icon);

    // Neither status line wraps; when space runs short, the layout wraps whole groups instead.
    m_statusTitle->setWordWrap(false);
    m_statusText->setWordWrap(false);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    auto *trailing = new QWidget;
    auto *trailingLayout = new QVBoxLayout(trailing);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    trailingLayout->setSpacing(4);
    trailingLayout->addWidget(m_statusTitle);
    trailingLayout->addWidget(m_statusText);
    m_layout->addWidget(trailing);
}

bool StatusLineCard::hasHeightForWidth() const
{
    return true;
}

int StatusLineCard::heightForWidth(int width) const
{
    // If the layout needs 60 at a wide width, the card is 90; if wrapping needs 150, the card is
    // 150.
    return std::max(cardHeight, m_layout->heightForWidth(width));
}

QSize StatusLineCard::sizeHint() const
{
    // The hint always reports 90 high; any extra height from wrapping comes through
    // heightForWidth.
    return QSize(m_layout->sizeHint().width(), cardHeight);
}

QSize StatusLineCard::minimumSizeHint() const
{
    return QSize(m_layout->minimumSize().width(), cardHeight);
}

void StatusLineCard::setIcon(const QPixmap &pixmap, const QString &meaning)
{
    m_icon->setPixmap(pixmap);
    m_icon->setAccessibleName(meaning);
}

void StatusLineCard::setStatus(const QString &text, const QColor &color)
{
    // The title is set on every call, so it follows the language in force when the state is set.
    m_statusTitle->setText(trEn(QStringLiteral("Durum"), QStringLiteral("Status")));
    setTextColor(m_statusTitle);
    m_statusText->setText(text);
    setTextColor(m_statusText, color);
}
