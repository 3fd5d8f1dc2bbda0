/*
 * Picks, for each text, whether lines break only between words or anywhere, then lays the text out
 * with QTextLayout to measure it (heightForWidth, textHeight) and to list its lines (lines), and
 * paints with the same option so the painted breaks match the measured height. The preferred size
 * is the whole text on one line; the minimum width is about eight average characters, so layouts
 * may narrow the label and then ask heightForWidth for the taller height.
 */
#include "components/breaking_label.h"

#include "helpers/tools.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace {

// Between words when each of them fits a line (a date apart from its time); anywhere when one of them
// is wider than the line (a long file name or id).
QTextOption breakingOption(const QString &text, const QFontMetrics &metrics, int width, Qt::Alignment alignment)
{
    QTextOption option(alignment);
    // Starting true keeps WordWrap for an empty or all-blank text; one word too wide switches the
    // whole text: words of 40 and 120 pixels at width 100 give WrapAnywhere.
    bool wordsFit = true;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        wordsFit = wordsFit && metrics.horizontalAdvance(word) <= width;
    }
    option.setWrapMode(wordsFit ? QTextOption::WordWrap : QTextOption::WrapAnywhere);
    return option;
}

struct Line
{
    QString text;
    qreal height = 0;
};

QList<Line> layOut(const QString &text, const QFont &font, const QTextOption &option, int width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<Line> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Keeps the line width positive when the margins are wider than the label itself.
        line.setLineWidth(std::max(1, width));
        // The slice keeps the blank the line broke at; lines() trims it off.
        lines.append({ text.mid(line.textStart(), line.textLength()), line.height() });
    }
    layout.endLayout();
    return lines;
}

// A few characters: narrower than that a name is no longer readable.
constexpr int minimumCharacters = 8;

} // namespace

BreakingLabel::BreakingLabel(const QString &text, QWidget *parent)
    : QLabel(Tools::shortened(text), parent)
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
    // Capped by sizeHint so a short text never asks for more width than it needs: with a 7-pixel
    // average character the cap is 56 pixels plus margins.
    const int width = std::min(sizeHint().width(),
        fontMetrics().averageCharWidth() * minimumCharacters + margins.left() + margins.right());
    // One line high only; the real height comes from heightForWidth, since the size policy has
    // height-for-width set.
    return { width, fontMetrics().height() + margins.top() + margins.bottom() };
}

int BreakingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return textHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

int BreakingLabel::textHeight(int width) const
{
    qreal height = 0;
    for (const Line &line : layOut(text(), font(), breakingOption(text(), fontMetrics(), width, alignment()), width)) {
        height += line.height;
    }
    // At least one font line, so an empty text keeps a line's room; line heights of 16.5 + 16.5 +
    // 16.5 = 49.5 round up to 50.
    return std::max(fontMetrics().height(), int(std::ceil(height)));
}

QStringList BreakingLabel::lines() const
{
    // The contents width, the same one paintEvent uses, so the listed lines are the ones on
    // screen.
    const int width = contentsRect().width();
    QStringList texts;
    for (const Line &line : layOut(text(), font(), breakingOption(text(), fontMetrics(), width, alignment()), width)) {
        texts.append(line.text.trimmed());
    }
    return texts;
}

void BreakingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(
        QRectF(contentsRect()), text(), breakingOption(text(), fontMetrics(), contentsRect().width(), alignment()));
}
