/*
 * A layout item for a label that remembers the cell the layout gives it but places the label level
 * with its field's actual place. A private event filter is installed on the field and on each
 * widget between the field and the label's parent. Any move or resize among them places the label
 * again within the cell it last got.
 */
#include "components/field_label_item.h"

#include <QEvent>
#include <QWidget>

#include <functional>

namespace {

class FieldWatcher : public QObject
{
public:
    explicit FieldWatcher(std::function<void()> moved)
        : m_moved(std::move(moved))
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            m_moved();
        }
        // The event is only observed, never consumed, so the watched widgets still handle it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_moved;
};

} // namespace

FieldLabelItem::FieldLabelItem(QWidget *label, QWidget *field)
    : QWidgetItemV2(label)
    , m_field(field)
    , m_watcher(std::make_unique<FieldWatcher>([this] {
        // The cell stays invalid until the layout's first setGeometry; until then there is nothing
        // to place the label in.
        if (m_cell.isValid()) {
            QWidgetItemV2::setGeometry(placement());
        }
    }))
{ }

FieldLabelItem::~FieldLabelItem() = default;

void FieldLabelItem::setGeometry(const QRect &rect)
{
    m_cell = rect;
    watchField();
    QWidgetItemV2::setGeometry(placement());
}

void FieldLabelItem::watchField()
{
    QList<QPointer<QWidget>> chain;
    const QWidget *holder = widget() ? widget()->parentWidget() : nullptr;
    // The list runs from the field up to the label's parent, leaving that parent out. It is empty
    // when the field is gone or the label has no parent.
    for (QWidget *part = m_field; part && holder && part != holder; part = part->parentWidget()) {
        chain.append(part);
    }
    // Layouts call setGeometry often, and an unchanged chain is left alone, so a filter is never
    // installed twice.
    if (chain == m_watched) {
        return;
    }
    for (const QPointer<QWidget> &part : std::as_const(m_watched)) {
        // A widget destroyed since it was watched reads as null here and is skipped.
        if (part) {
            part->removeEventFilter(m_watcher.get());
        }
    }
    m_watched = chain;
    for (const QPointer<QWidget> &part : std::as_const(m_watched)) {
        part->installEventFilter(m_watcher.get());
    }
}

QRect FieldLabelItem::placement() const
{
    const QWidget *holder = widget() ? widget()->parentWidget() : nullptr;
    // When the field cannot be measured from the label's parent, the label simply fills its cell.
    if (isEmpty() || !m_field || !holder || !holder->isAncestorOf(m_field) || !m_field->isVisibleTo(holder)) {
        return m_cell;
    }
    const QRect field(m_field->mapTo(holder, QPoint(0, 0)), m_field->size());
    // Not beside its field but above it, on a line of its own.
    if (field.top() > m_cell.bottom() || field.bottom() < m_cell.top()) {
        return m_cell;
    }
    const int ownHeight = hasHeightForWidth() ? heightForWidth(m_cell.width()) : sizeHint().height();
    // Example: cell top 100, height 60; field top 110, height 30; the label's own height is 20.
    // The height is min(60, max(30, 20)) = 30 and the label sits at 110 + 0 = 110, inside
    // 100..130. With an own height of 40, the label is 40 high and sits at 110 + (30 - 40) / 2 =
    // 105.
    const int height = qMin(m_cell.height(), qMax(field.height(), ownHeight));
    const int centred = field.top() + (field.height() - height) / 2;
    return { m_cell.left(), qBound(m_cell.top(), centred, m_cell.bottom() + 1 - height), m_cell.width(), height };
}
