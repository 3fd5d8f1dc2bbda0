#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// A field that holds a text longer than it shows (HeldFieldText) as assistive technology reads and
// edits it: as the toolkit's own line edit, except that while the field shows the cut copy of a
// text it holds whole, an edit of a part of the cut copy (an insert, or a deletion or replacement of
// less than all of it) is refused, as a key typed into it is. Setting the whole text, replacing all
// of it or deleting all of it is taken, and the field becomes an ordinary one. The toolkit's own
// interface edits a part by setting the whole field's text anew, which the field's keeper could not
// tell from the form giving it a text.
class AccessibleHeldField : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleHeldField(QLineEdit *field);

    // Drops an interface the toolkit made for the field before it held a text, so that the next one
    // asked for is of this class.
    static void takeOver(QLineEdit *field);

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *field() const;
    // A masked field (a password) tells nothing of its text.
    bool showsText() const;
    // The text with the characters from `startOffset` to `endOffset` replaced, unless that edits a part of
    // a cut copy.
    void edit(int startOffset, int endOffset, const QString &text);
};
