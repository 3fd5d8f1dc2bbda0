/*
 * Shows "title : value" as a rounded, coloured label with white text. setValue stores the value
 * and colour for the getters and rebuilds the text and the style sheet together.
 */
#include "components/gate_automation/status_chip.h"

#include "components/style_sheet.h"

StatusChip::StatusChip(const QString &title, QWidget *parent)
    : QLabel(parent)
    , m_title(title)
{
    // Plain text format keeps a value containing markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    // The chip starts with an empty value on grey.
    setValue({}, Qt::gray);
}

void StatusChip::setValue(const QString &value, const QColor &color)
{
    m_value = value;
    m_color = color;
    setText(m_title + QStringLiteral(" : ") + value);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 6px; padding: 6px 10px; }")
                      .arg(StyleSheet::color(color)));
}
