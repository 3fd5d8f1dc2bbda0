/*
 * Paints a gate's opening and tells layouts how much room it needs. The gate is a black panel that
 * fills with blue from the bottom; beside it is a narrow column holding a gauge, a dot and the
 * percentage text. setGate stores the limited percentage and the shortened name, updates the
 * accessible texts, and asks for a new layout and a repaint. The size methods and paintEvent share
 * gaugeColumnWidth and sideBySide. The column therefore sits to the right of the gate when the
 * width holds both, and below it otherwise. A theme change triggers a repaint, since the text
 * colour is read while painting.
 */
#include "components/gate_automation/percentage_rectangle.h"

#include "components/gate_automation/gate_opening.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Gate and gauge sizes, gaps and margins, all in pixels.
constexpr int gateWidth = 200;
constexpr int gateHeight = 250;
constexpr int gaugeGap = 10;
constexpr int gaugeWidth = 10;
constexpr int textGap = 5;
// The dot on the fill is centred on the fill's top edge; at 100 % half of it stands above the
// gauge, so everything is drawn this far down.
constexpr int dotRadius = 5;
constexpr int nameMargin = 8;
// Deep enough to stand at 3:1 against the gauge's light grey (4:1) and at 4.5:1 on the black gate.
const QColor fillBlue = QColor::fromRgb(0x19, 0x76, 0xD2);
const QColor nameGrey = QColor::fromRgb(0x9E, 0x9E, 0x9E);
const QColor gaugeGrey = QColor::fromRgb(0xEE, 0xEE, 0xEE);
const QColor gaugeBorderGrey = QColor::fromRgb(0xE0, 0xE0, 0xE0);

} // namespace

PercentageRectangle::PercentageRectangle(
    const GateControllerModuleDetail &detail, const GateControllerModule &module, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("percentageRectangle"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setGate(detail, module);
    // qOverload picks the argument-free update(), because QWidget::update is overloaded.
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, qOverload<>(&QWidget::update));
}

void PercentageRectangle::setGate(const GateControllerModuleDetail &detail, const GateControllerModule &module)
{
    // This is empty when limitedPercent gives no value; the widget then paints no fill and shows
    // "%-".
    m_percent = GateOpening::limitedPercent(detail);
    m_name = Tools::shortened(module.name);
    setAccessibleName(trEn(QStringLiteral("Açıklık yüzdesi"), QStringLiteral("Percent openness"))
        + QStringLiteral(" : ") + percentText());
    setAccessibleDescription(m_name);
    // The percentage text's width sets the column width, so the size hints may have changed.
    updateGeometry();
    update();
}

QString PercentageRectangle::percentText() const
{
    return QStringLiteral("%") + GateOpening::percentText(m_percent);
}

int PercentageRectangle::gaugeColumnWidth() const
{
    // The column is the widest of the gauge (10), the dot's diameter (10) and the percentage text,
    // so the text usually decides it.
    return std::max({ gaugeWidth, 2 * dotRadius, fontMetrics().horizontalAdvance(percentText()) });
}

int PercentageRectangle::textHeight() const
{
    return fontMetrics().height();
}

bool PercentageRectangle::sideBySide(int width) const
{
    // Example: with a 40-pixel column, the width must be at least 200 + 10 + 40 = 250 for the
    // gauge to stand beside the gate.
    return width >= gateWidth + gaugeGap + gaugeColumnWidth();
}

QSize PercentageRectangle::sizeHint() const
{
    // The column's height is the dot's headroom, the gauge (as tall as the gate), the gap and one
    // line of text.
    const int gaugeColumnHeight = dotRadius + gateHeight + textGap + textHeight();
    return { gateWidth + gaugeGap + gaugeColumnWidth(), std::max(dotRadius + gateHeight, gaugeColumnHeight) };
}

QSize PercentageRectangle::minimumSizeHint() const
{
    // The height at a given width comes from heightForWidth; a minimum as tall as the two parts one
    // above the other would hold every layout around it that tall at any width.
    return { std::max(gateWidth, gaugeColumnWidth()), sizeHint().height() };
}

bool PercentageRectangle::hasHeightForWidth() const
{
    return true;
}

int PercentageRectangle::heightForWidth(int width) const
{
    if (sideBySide(width)) {
        return sizeHint().height();
    }
    // The stacked height is the gate with its dot offset, the gap, then the column. With a text
    // height of 16 that is 5 + 250 + 10 + 5 + 250 + 5 + 16 = 541.
    return dotRadius + gateHeight + gaugeGap + dotRadius + gateHeight + textGap + textHeight();
}

void PercentageRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No percentage paints as 0, with no fill and no dot.
    const double fraction = m_percent.value_or(0.0) / 100.0;

    // The gate starts dotRadius down so it lines up with the gauge, which carries the same offset.
    const QRectF gate(0, dotRadius, gateWidth, gateHeight);
    painter.fillRect(gate, Qt::black);
    painter.setPen(nameGrey);
    const QRectF nameArea = gate.adjusted(nameMargin, nameMargin, -nameMargin, 0);
    painter.drawText(nameArea, Qt::AlignTop | Qt::AlignHCenter,
        fontMetrics().elidedText(m_name, Qt::ElideRight, int(nameArea.width())));
    // Example: at 40 % the fill is 250 × 0.4 = 100 pixels tall, measured up from the bottom.
    const double gateFill = gateHeight * fraction;
    painter.fillRect(QRectF(gate.left(), gate.bottom() - gateFill, gateWidth, gateFill), fillBlue);

    const int columnWidth = gaugeColumnWidth();
    const QPointF columnOrigin
        = sideBySide(width()) ? QPointF(gateWidth + gaugeGap, 0) : QPointF(0, dotRadius + gateHeight + gaugeGap);
    // The gauge is centred horizontally in the column, which may be wider than the gauge because
    // of the text.
    const QRectF gauge(
        columnOrigin.x() + (columnWidth - gaugeWidth) / 2.0, columnOrigin.y() + dotRadius, gaugeWidth, gateHeight);
    painter.setPen(QPen(gaugeBorderGrey, 1));
    painter.setBrush(gaugeGrey);
    // The half-pixel inset puts the antialiased 1-pixel border on pixel centres inside the
    // rectangle, so the line is not spread over two pixels.
    painter.drawRect(gauge.adjusted(0.5, 0.5, -0.5, -0.5));
    const double gaugeFill = gateHeight * fraction;
    painter.fillRect(QRectF(gauge.left(), gauge.bottom() - gaugeFill, gaugeWidth, gaugeFill), fillBlue);
    // At 0 % no dot is drawn.
    if (fraction > 0.0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillBlue);
        // The dot is centred on the top edge of the fill, so at 100 % its upper half rises into
        // the dotRadius headroom.
        painter.drawEllipse(QPointF(gauge.center().x(), gauge.bottom() - gaugeFill), dotRadius, dotRadius);
    }

    // The colour is read at paint time; the constructor's connection to the theme's changed signal
    // triggers the repaint.
    painter.setPen(AppContext::instance()->colorNotifire().textcolore());
    // The percentage sits under the gauge, centred across the whole column width.
    painter.drawText(QRectF(columnOrigin.x(), gauge.bottom() + textGap, columnWidth, textHeight()),
        Qt::AlignHCenter | Qt::AlignTop, percentText());
}
