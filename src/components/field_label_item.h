#pragma once

#include <QPointer>
#include <QWidgetItemV2>

// The place in a layout of a field's label, beside the field on a wide window and above it on a narrow
// one. Beside a field whose line is taller than the field (a note under it), the label keeps the
// field's height at the line's top, so it stays level with its field whether or not the note shows; a
// label taller than the field keeps its own height. Elsewhere it is laid out as any widget.
class FieldLabelItem : public QWidgetItemV2
{
public:
    FieldLabelItem(QWidget *label, QWidget *field);

    void setGeometry(const QRect &rect) override;

private:
    QPointer<QWidget> m_field;
};
