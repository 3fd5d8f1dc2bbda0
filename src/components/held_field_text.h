#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

// A text from outside (a logger's station name, a user's e-mail) put into a one-line field that
// holds less of it (a line edit keeps 32,767 characters, and one laid out whole at megabytes would
// hold the window for seconds): the field shows the text cut to what it holds, and while the field
// still shows exactly that, the text a form sends back is the whole one.
//
// An edit of the cut copy would send a text no one chose: the characters the user deleted and all
// those the field never showed. So while the field shows the cut copy, only an edit of the whole
// text is taken (typing, pasting or deleting over all of it selected); any other is refused, and a
// note under the field says how long the text is, that it is kept whole and how to replace it.
// Replaced or cleared, the field is an ordinary one whose text is what the form sends; an undo that
// brings the cut copy back stands for the whole text again. Assistive technology edits the field
// through an interface of its own (AccessibleHeldField) that takes the same edits.
class HeldFieldText : public QObject
{
    Q_OBJECT

public:
    // Puts the text into the field.
    static void set(QLineEdit *field, const QString &text);
    // The text the field stands for: the whole one it was given while it shows what it was given,
    // else its own.
    static QString of(const QLineEdit *field);
    // True while the field shows the cut copy of a text it holds whole.
    static bool holds(const QLineEdit *field);
    // True once the field has been given a text by set() or placed withNote(): from then on it holds
    // any text longer than it shows.
    static bool keeps(const QLineEdit *field);
    // The field's place in a form: `box` (the field, or the control that holds it with its label)
    // with the field's note under it. The note shows only while the field holds a text longer than
    // it shows. Focus given to the place goes to the field.
    static QWidget *withNote(QLineEdit *field, QWidget *box = nullptr);
    // The note for a text of that length; a read-only field's says nothing of replacing it.
    static QString noteText(qsizetype length, bool readOnly);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HeldFieldText(QLineEdit *field);

    static HeldFieldText *keeperOf(QLineEdit *field);
    static const HeldFieldText *existingKeeperOf(const QLineEdit *field);
    bool isHolding() const;
    bool isWholeSelected() const;
    static bool editsText(const QKeyEvent *event);
    void showCopyMenu(const QContextMenuEvent *event);
    QLabel *note();
    // Shows the note, and gives it to assistive technology as the field's description, while the
    // field holds the whole text; follow() only when that changed.
    void follow();
    void refresh();
    void applyTheme();

    QLineEdit *m_field;
    // The text given and the cut copy the field shows; both empty when the text fits.
    QString m_whole;
    QString m_shown;
    QPointer<QLabel> m_note;
    // What the form itself gave the field as its accessible description, told again once nothing is held.
    QString m_ownDescription;
    bool m_noteShown = false;
};
