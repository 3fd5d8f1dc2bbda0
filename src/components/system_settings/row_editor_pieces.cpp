/*
 * Small helpers the system settings row editors build their controls from. labelled, dropdown,
 * button and buttonRow each return a new widget that the caller puts into a layout. Colours are
 * read from the application's ColorNotifire at the moment of the call, so a piece made before a
 * theme change keeps the colours it was made with. confirm wraps a question popup so that its
 * action runs only while the asking widget still exists.
 */
#include "components/system_settings/row_editor_pieces.h"

#include "components/dialogs.h"
#include "components/plain_label.h"
#include "components/range_text_input_formatter.h"
#include "components/settings_form.h"
#include "components/spread_wrap_layout.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Minimum height of each dropdown made here.
constexpr int controlHeight = 44;

} // namespace

void RowEditorPieces::highlight(QWidget *editor)
{
    // Without an automatically filled background, the Window colour set on the palette would not
    // be painted behind the editor.
    editor->setAutoFillBackground(true);
    QPalette highlighted = editor->palette();
    highlighted.setColor(QPalette::Window, theme().containcolore1());
    editor->setPalette(highlighted);
}

QWidget *RowEditorPieces::labelled(const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *title = plainLabel(label, 14, true);
    title->setObjectName(QStringLiteral("editorLabel"));
    // The buddy ties the label to the control, so a mnemonic in the label text moves focus to the
    // control.
    title->setBuddy(control);
    layout->addWidget(title);
    layout->addWidget(control);
    control->setAccessibleName(label);
    return box;
}

QLineEdit *RowEditorPieces::rangeField(
    const QString &objectName, const QString &hint, int min, int max, const QString &text)
{
    QLineEdit *field = SettingsForm::textField(objectName, hint);
    field->setText(text);
    // The validator is a child of the field and is deleted with it. A validator judges only typed
    // input, which is why the setText above is not filtered.
    field->setValidator(new RangeTextInputFormatter(min, max, field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

ChoiceDropdown *RowEditorPieces::dropdown(
    const QString &objectName, const QList<ChoiceDropdown::Choice> &choices, int value)
{
    auto *box = new ChoiceDropdown;
    box->setObjectName(objectName);
    box->setChoices(choices);
    box->setValue(value);
    box->setMinimumHeight(controlHeight);
    return box;
}

QPushButton *RowEditorPieces::button(const QString &objectName, const QString &text, bool filled)
{
    auto *pressed = new QPushButton(text);
    pressed->setObjectName(objectName);
    pressed->setAccessibleName(text);
    pressed->setCursor(Qt::PointingHandCursor);
    pressed->setMinimumHeight(40);
    const ColorNotifire &colors = theme();
    // The filled button is always white on blue, whatever the theme; the outlined one takes its
    // text and border colours from the theme when it is made.
    if (filled) {
        pressed->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1F58C7; border: none;"
                                              " border-radius: 8px; padding: 8px 20px; }"));
    } else {
        pressed->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent;"
                           " border: 1px solid %2; border-radius: 8px; padding: 8px 16px; }")
                .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.textcolore2())));
    }
    return pressed;
}

QWidget *RowEditorPieces::buttonRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QWidget;
    auto *layout = new SpreadWrapLayout(row);
    // The buttons are packed from the start of each line rather than spread across it.
    layout->setPacking(SpreadWrapLayout::Packing::Start);
    for (QPushButton *button : buttons) {
        layout->addWidget(button);
    }
    return row;
}

void RowEditorPieces::confirm(QWidget *context, const QString &message, std::function<void()> action)
{
    // The guard is a QPointer to context: if the widget is deleted while the popup is open, the
    // guard turns null and the action is dropped. The UART editor's action, for one, captures the
    // editor itself.
    showQuestionPopup(
        [guard = QPointer<QWidget>(context), action = std::move(action)] {
            if (guard) {
                action();
            }
        },
        context, message, theme(), trEn(QStringLiteral("Emin misiniz"), QStringLiteral("Are you sure")));
}

QString RowEditorPieces::defaultsRestoredText()
{
    return trEn(
        QStringLiteral("Varsayılan ayarlara geri dönülecek"), QStringLiteral("Default settings will be restored"));
}
