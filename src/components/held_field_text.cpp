#include "components/held_field_text.h"

#include "components/accessible_held_field.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int noteSize = 12;

} // namespace

HeldFieldText::HeldFieldText(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    field->installEventFilter(this);
    // Whatever changed the text (an edit, an undo, the form) tells whether the whole text is held.
    connect(field, &QLineEdit::textChanged, this, &HeldFieldText::follow);
    if (AppContext *context = AppContext::instance()) {
        connect(&context->colorNotifire(), &ColorNotifire::changed, this, &HeldFieldText::applyTheme);
    }
    AccessibleHeldField::takeOver(field);
}

const HeldFieldText *HeldFieldText::existingKeeperOf(const QLineEdit *field)
{
    return field->findChild<HeldFieldText *>(QString(), Qt::FindDirectChildrenOnly);
}

HeldFieldText *HeldFieldText::keeperOf(QLineEdit *field)
{
    if (auto *keeper = field->findChild<HeldFieldText *>(QString(), Qt::FindDirectChildrenOnly)) {
        return keeper;
    }
    return new HeldFieldText(field);
}

void HeldFieldText::set(QLineEdit *field, const QString &text)
{
    HeldFieldText *keeper = keeperOf(field);
    const int room = field->maxLength();
    const bool fits = text.size() <= room;
    keeper->m_whole = fits ? QString() : text;
    keeper->m_shown = fits ? QString() : Tools::shortened(text, room);
    field->setText(fits ? text : keeper->m_shown);
    if (!fits) {
        // The beginning of the text, not the end of the cut copy, where the cursor would be.
        field->setCursorPosition(0);
    }
    // A new text of the same cut copy changes no text, and its length may differ.
    keeper->refresh();
}

QString HeldFieldText::of(const QLineEdit *field)
{
    const HeldFieldText *keeper = existingKeeperOf(field);
    return keeper && keeper->isHolding() ? keeper->m_whole : field->text();
}

bool HeldFieldText::holds(const QLineEdit *field)
{
    const HeldFieldText *keeper = existingKeeperOf(field);
    return keeper && keeper->isHolding();
}

bool HeldFieldText::keeps(const QLineEdit *field)
{
    return existingKeeperOf(field) != nullptr;
}

QWidget *HeldFieldText::withNote(QLineEdit *field, QWidget *box)
{
    auto *place = new QWidget;
    place->setObjectName(field->objectName() + QStringLiteral("Place"));
    auto *column = new QVBoxLayout(place);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(box ? box : field);
    HeldFieldText *keeper = keeperOf(field);
    column->addWidget(keeper->note());
    place->setFocusProxy(field);
    keeper->refresh();
    return place;
}

QString HeldFieldText::noteText(qsizetype length, bool readOnly)
{
    const QString kept = trEn(QStringLiteral("Bu metin %1 karakter uzunluğunda, alanın gösterebileceğinden uzun; "
                                             "bütün olarak korunuyor."),
        QStringLiteral("This text is %1 characters long, more than the field can show; it is kept whole."))
                             .arg(length);
    if (readOnly) {
        return kept;
    }
    return kept + QLatin1Char(' ')
        + trEn(QStringLiteral("Değiştirmek için tümünü seçin (Ctrl+A) ve yeni metni yazın ya da yapıştırın; "
                              "silmek için tümünü seçip Delete tuşuna basın."),
            QStringLiteral("To replace it, select all of it (Ctrl+A) and type or paste the new text; to clear it, "
                           "select all and press Delete."));
}

bool HeldFieldText::isHolding() const
{
    return !m_whole.isEmpty() && m_field->text() == m_shown;
}

bool HeldFieldText::isWholeSelected() const
{
    return m_field->hasSelectedText() && m_field->selectionStart() == 0
        && m_field->selectionLength() == m_field->text().size();
}

bool HeldFieldText::editsText(const QKeyEvent *event)
{
    // An undo can only come back to the cut copy, and a redo from it only redoes what replaced it.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        return false;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        return true;
    }
    for (const QKeySequence::StandardKey edit : { QKeySequence::Paste, QKeySequence::Cut, QKeySequence::DeleteEndOfWord,
             QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine }) {
        if (event->matches(edit)) {
            return true;
        }
    }
    // The text a line edit inserts: what it takes as typed, leaving a Control chord (Ctrl+A) to its
    // shortcut.
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
    if (chord == Qt::ControlModifier || chord == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isHighSurrogate();
}

bool HeldFieldText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!isHolding()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A drop goes in where it lands, into the cut copy, whatever is selected.
        event->ignore();
        return true;
    case QEvent::MouseButtonRelease:
        // Where the window system has a primary selection (X11), the middle button pastes it where
        // it was pressed, having dropped whatever was selected: always into the cut copy.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    default:
        break;
    }
    if (isWholeSelected()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return editsText(static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod: {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        return !input->commitString().isEmpty() || !input->preeditString().isEmpty() || input->replacementLength() != 0;
    }
    case QEvent::ContextMenu:
        showCopyMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    default:
        return false;
    }
}

void HeldFieldText::showCopyMenu(const QContextMenuEvent *event)
{
    // The field's own menu, with its edits of a part of the text turned off.
    QMenu *menu = m_field->createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        const bool keeps = name == QLatin1String("edit-copy") || name == QLatin1String("select-all")
            || name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo");
        if (!keeps && !action->isSeparator()) {
            action->setEnabled(false);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QLabel *HeldFieldText::note()
{
    if (!m_note) {
        m_note = plainLabel(QString(), noteSize);
        m_note->setObjectName(QStringLiteral("heldTextNote"));
        m_note->setWordWrap(true);
        m_note->hide();
        applyTheme();
    }
    return m_note;
}

void HeldFieldText::follow()
{
    if (isHolding() != m_noteShown) {
        refresh();
    }
}

void HeldFieldText::refresh()
{
    const bool holding = isHolding();
    const bool held = m_noteShown;
    m_noteShown = holding;
    const QString text = holding ? noteText(m_whole.size(), m_field->isReadOnly()) : QString();
    if (holding && !held) {
        m_ownDescription = m_field->accessibleDescription();
    }
    if (holding) {
        m_field->setAccessibleDescription(text);
    } else if (held) {
        m_field->setAccessibleDescription(m_ownDescription);
    }
    if (m_note) {
        m_note->setText(text);
        m_note->setAccessibleName(text);
        // A note not yet in its form would be a window of its own.
        if (m_note->parentWidget()) {
            m_note->setVisible(holding);
        }
    }
}

void HeldFieldText::applyTheme()
{
    if (!m_note) {
        return;
    }
    if (AppContext *context = AppContext::instance()) {
        m_note->setStyleSheet(
            QStringLiteral("QLabel { color: %1; }").arg(StyleSheet::color(context->colorNotifire().secondaryText())));
    }
}
