#include "components/breaking_label.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

QTextOption breakingOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAnywhere);
    return option;
}

// A few characters: narrower than that a name is no longer readable.
constexpr int minimumCharacters = 8;

} // namespace

BreakingLabel::BreakingLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize BreakingLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right();
    return { width, heightForWidth(width) };
}

QSize BreakingLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = std::min(sizeHint().width(),
        fontMetrics().averageCharWidth() * minimumCharacters + margins.left() + margins.right());
    return { width, fontMetrics().height() + margins.top() + margins.bottom() };
}

int BreakingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return textHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

int BreakingLabel::textHeight(int width) const
{
    QTextLayout layout(text(), font());
    layout.setTextOption(breakingOption(alignment()));
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    return std::max(fontMetrics().height(), int(std::ceil(height)));
}

void BreakingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(QRectF(contentsRect()), text(), breakingOption(alignment()));
}
