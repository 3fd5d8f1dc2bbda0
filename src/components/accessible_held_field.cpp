/*
 * Gives a line edit an accessible interface that reads, edits and selects its text for assistive
 * tools while hiding what a password field holds. Value, range and boundary reads give the text
 * only in Normal echo mode; a masked field reads as one star per character and a no-echo field as
 * nothing. Every partial edit goes through edit, which clamps the offsets and refuses part of a
 * text HeldFieldText holds, while setting the whole value goes through the field's validator.
 * takeOver deletes any interface already made for the field that is not of this class.
 */
#include "components/accessible_held_field.h"

#include "components/held_field_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

AccessibleHeldField::AccessibleHeldField(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void AccessibleHeldField::takeOver(QLineEdit *field)
{
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(field);
    // An interface of this class is kept; any other is deleted, since the toolkit would go on
    // handing it out for the field.
    if (made && !dynamic_cast<AccessibleHeldField *>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

QLineEdit *AccessibleHeldField::field() const
{
    return qobject_cast<QLineEdit *>(object());
}

bool AccessibleHeldField::showsText() const
{
    return field()->echoMode() == QLineEdit::Normal;
}

QString AccessibleHeldField::text(QAccessible::Text kind) const
{
    QString text;
    if (kind == QAccessible::Value) {
        if (showsText()) {
            text = field()->text();
        } else if (field()->echoMode() != QLineEdit::NoEcho) {
            // A masked field tells only the length: "abc" in Password mode reads as "***".
            text = QString(field()->text().size(), QLatin1Char('*'));
        }
    }
    // When nothing was found (a no-echo or empty field, or a kind other than Value), the widget's
    // own text is used.
    if (text.isEmpty()) {
        text = QAccessibleWidget::text(kind);
    }
    // A field with no description is described by its placeholder.
    if (text.isEmpty() && kind == QAccessible::Description) {
        text = field()->placeholderText();
    }
    return text;
}

void AccessibleHeldField::setText(QAccessible::Text kind, const QString &text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    // All of the text anew.
    QString given = text;
    int position = 0;
    // A text the validator does not take as Acceptable, an Intermediate one included, is dropped
    // with no change; validate may also rewrite given before it is set.
    if (const QValidator *validator = field()->validator();
        validator && validator->validate(given, position) != QValidator::Acceptable) {
        return;
    }
    field()->setText(given);
}

QAccessible::State AccessibleHeldField::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = field()->isReadOnly();
    // Every echo mode but Normal, NoEcho included, counts as a password edit.
    state.passwordEdit = !showsText();
    state.selectableText = true;
    return state;
}

void *AccessibleHeldField::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void AccessibleHeldField::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // The field has a single selection, so only index 0 is answered; any other reads as the empty
    // range 0 to 0.
    if (selectionIndex == 0 && field()->hasSelectedText()) {
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
}

int AccessibleHeldField::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void AccessibleHeldField::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleHeldField::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void AccessibleHeldField::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int AccessibleHeldField::cursorPosition() const
{
    return field()->cursorPosition();
}

void AccessibleHeldField::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString AccessibleHeldField::text(int startOffset, int endOffset) const
{
    // A hidden field gives nothing for any range; an end past the text is cut short by mid.
    if (startOffset > endOffset || !showsText()) {
        return {};
    }
    return field()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleHeldField::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    // Both offsets are set to -1 along with the empty text.
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // -2 stands for the cursor.
    return QAccessibleTextInterface::textBeforeOffset(
        offset == -2 ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString AccessibleHeldField::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(
        offset == -2 ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

QString AccessibleHeldField::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    if (!showsText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(
        offset == -2 ? cursorPosition() : offset, boundaryType, startOffset, endOffset);
}

int AccessibleHeldField::characterCount() const
{
    // Counts the real characters even of a hidden field, so the count matches the stars of the
    // Value text.
    return int(field()->text().size());
}

QRect AccessibleHeldField::characterRect(int offset) const
{
    // Goes through text(), so a hidden field or an offset past the end gives an empty rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) {
        return {};
    }
    // Measured from the cursor, the one place whose rectangle the field tells: the field scrolls its
    // text, and only it knows by how much.
    const QString whole = field()->text();
    const QFontMetrics metrics(field()->font());
    const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the cursor at 5 and offset 2, x is the cursor's x less the width of characters 2 to 4.
    const int x = cursor.x() + metrics.horizontalAdvance(whole.left(offset))
        - metrics.horizontalAdvance(whole.left(field()->cursorPosition()));
    const QRect rect(x, cursor.y(), metrics.horizontalAdvance(character), metrics.height());
    // The rectangle is in field coordinates until here, where it is mapped to the screen.
    return QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
}

int AccessibleHeldField::offsetAtPoint(const QPoint &point) const
{
    // The point comes in screen coordinates.
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void AccessibleHeldField::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is brought into view first, then the start, so the start stays visible when both do
    // not fit.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

QString AccessibleHeldField::attributes(int offset, int *startOffset, int *endOffset) const
{
    // A line edit's text has no attributes of its own.
    *startOffset = *endOffset = offset;
    return {};
}

void AccessibleHeldField::deleteText(int startOffset, int endOffset)
{
    edit(startOffset, endOffset, QString());
}

void AccessibleHeldField::insertText(int offset, const QString &text)
{
    edit(offset, offset, text);
}

void AccessibleHeldField::replaceText(int startOffset, int endOffset, const QString &text)
{
    edit(startOffset, endOffset, text);
}

void AccessibleHeldField::edit(int startOffset, int endOffset, const QString &text)
{
    QString changed = field()->text();
    // On "abc", a range from -1 to 9 becomes 0 to 3, and an end before the start becomes an empty
    // range at the start.
    const int start = qBound(0, startOffset, int(changed.size()));
    const int end = qBound(start, endOffset, int(changed.size()));
    // The cut copy stands for a text the field does not show: an edit of a part of it would send a
    // text no one chose.
    if (HeldFieldText::holds(field()) && (start > 0 || end < changed.size())) {
        return;
    }
    // Only a replacement of the whole held text gets past the check above; a field holding no cut
    // copy takes any range.
    field()->setText(changed.replace(start, end - start, text));
}
