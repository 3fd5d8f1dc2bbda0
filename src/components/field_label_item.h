#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidgetItemV2>

#include <memory>

class QObject;

// The place in a layout of a field's label, beside the field on a wide window and above it on a narrow
// one. Beside its field the label is centred on the field where the layout has put it, whatever else
// shares the line: a field shorter than its neighbour is centred in the taller line, and a field with a
// note under it sits at the top of its place. So the label stays level with its field whether or not
// the note shows, and with the labels of the fields beside it. A label taller than its field keeps its
// own height within its cell. Above its field it is laid out as any widget.
class FieldLabelItem : public QWidgetItemV2
{
public:
    FieldLabelItem(QWidget *label, QWidget *field);
    ~FieldLabelItem() override;

    void setGeometry(const QRect &rect) override;

private:
    // Watches the field and whatever holds it up to the label's parent: any of them moving moves
    // the field.
    void watchField();
    // The label's place in its cell by where the field is now.
    QRect placement() const;

    QPointer<QWidget> m_field;
    QRect m_cell;
    // Places the label again when the field, or what holds it within the label's parent, is moved or
    // resized: the layout puts the label before the field, and the field's own place may put it
    // again within that place later still.
    std::unique_ptr<QObject> m_watcher;
    QList<QPointer<QWidget>> m_watched;
};
