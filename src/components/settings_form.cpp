/*
 * Helpers for the logger's settings forms: labelled responsive rows, themed line edits, a password
 * field with a show/hide action, the Cancel/Apply button row, and a coroutine that sends a write
 * behind a loading dialog. Each themed widget connects ColorNotifire::changed with itself as the
 * context object, so it restyles on each theme change and the connection ends when the widget is
 * deleted. cancelApplyButtons wires Cancel only; the caller connects Apply through the returned
 * pointer. write checks the view through a QPointer after the await before touching any dialog.
 */
#include "components/settings_form.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/field_label_item.h"
#include "components/input_decoration.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Opaque ARGB values, turned into colour names by QColor::fromRgba in filledButton.
constexpr QRgb applyGreen = 0xFF2E7D32;
constexpr QRgb cancelGrey = 0xFF757575;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

void styleField(QLineEdit *field)
{
    const ColorNotifire &colors = theme();
    // The padding set next replaces the decoration's default before the style sheet is built from
    // it.
    InputDecoration decoration = getDefaultTextFieldDecoration(colors.secondaryText(), field->placeholderText());
    decoration.contentPadding = QMargins(10, 8, 10, 8);
    field->setStyleSheet(decoration.styleSheet(QStringLiteral("QLineEdit"))
        + QStringLiteral(" QLineEdit { color: %1; }").arg(StyleSheet::color(colors.textcolore())));
    // The style sheet sets only the text colour; the hint's colour comes from the palette.
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, colors.secondaryText());
    field->setPalette(palette);
}

QPushButton *filledButton(const QString &objectName, const QString &text, QRgb color)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 8px; padding: 8px 24px; font-weight: bold; }")
                              .arg(QColor::fromRgba(color).name()));
    return button;
}

} // namespace

QWidget *SettingsForm::labelledRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new ResponsiveRow(row);
    layout->setSpacing(8);
    // A field placed with its note: the label measures itself and lines up with the field alone.
    QWidget *field = control->focusProxy() ? control->focusProxy() : control;
    QLabel *text = plainLabel(label, 15);
    text->setParent(row);
    text->setObjectName(QStringLiteral("rowLabel"));
    text->setWordWrap(true);
    // Qt forwards focus given to the buddy on to its focus proxy, so the label's shortcut reaches
    // the same field.
    text->setBuddy(control);
    // At least as tall as the field, so a one-line label sits level with it.
    text->setMinimumHeight(field->sizeHint().height());
    // From medium windows up the label takes 4 of 12 columns and the control 8; below that each
    // takes the whole line and they stack.
    layout->addItem(new FieldLabelItem(text, field), { .xs = 12, .md = 4 });
    layout->addWidget(control, { .xs = 12, .md = 8 });
    field->setAccessibleName(label);
    return row;
}

QLineEdit *SettingsForm::textField(const QString &objectName, const QString &hint)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    styleField(field);
    QObject::connect(&theme(), &ColorNotifire::changed, field, [field] { styleField(field); });
    return field;
}

QLineEdit *SettingsForm::secretField(const QString &objectName, const QString &hint)
{
    QLineEdit *field = textField(objectName, hint);
    field->setEchoMode(QLineEdit::Password);
    auto *eye = new QAction(field);
    eye->setObjectName(objectName + QStringLiteral("Visibility"));
    field->addAction(eye, QLineEdit::TrailingPosition);
    // Reads the current echo mode: hidden text shows the crossed-out eye and the "Show" text,
    // visible text the open eye and "Hide".
    const auto show = [field, eye] {
        const bool hidden = field->echoMode() == QLineEdit::Password;
        const QColor color = theme().textcolore();
        eye->setIcon(hidden ? AppIcons::visibilityOff(color, 24) : AppIcons::visibility(color, 24));
        eye->setText(hidden ? trEn(QStringLiteral("Göster"), QStringLiteral("Show"))
                            : trEn(QStringLiteral("Gizle"), QStringLiteral("Hide")));
        eye->setToolTip(eye->text());
        // The line edit shows the action through a widget it creates, found among the action's
        // associated objects; the field itself is also associated and is skipped.
        for (QObject *object : eye->associatedObjects()) {
            if (auto *button = qobject_cast<QWidget *>(object); button && button != field) {
                button->setCursor(Qt::PointingHandCursor);
                button->setAccessibleName(eye->text());
            }
        }
    };
    // The mode is flipped first, so show() labels the eye for the new state.
    QObject::connect(eye, &QAction::triggered, field, [field, show] {
        field->setEchoMode(field->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
        show();
    });
    QObject::connect(&theme(), &ColorNotifire::changed, eye, show);
    show();
    return field;
}

QWidget *SettingsForm::cancelApplyButtons(QWidget *view, QPushButton **applyButton)
{
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    row->addStretch();
    QPushButton *cancel = filledButton(
        QStringLiteral("cancelFormButton"), trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")), cancelGrey);
    QPushButton *apply = filledButton(
        QStringLiteral("applyButton"), trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")), applyGreen);
    row->addWidget(cancel);
    row->addWidget(apply);
    // With no navigator above the view, Cancel does nothing.
    QObject::connect(cancel, &QPushButton::clicked, view, [view] {
        if (Navigator *navigator = Navigator::of(view)) {
            navigator->pop();
        }
    });
    *applyButton = apply;
    return buttons;
}

QCoro::Task<> SettingsForm::write(
    QWidget *view, std::function<QCoro::Task<Result<bool>>()> send, WriteTexts texts, std::function<void()> accepted)
{
    // The view may be deleted while the send is awaited; the QPointer becomes null then.
    QPointer<QWidget> self(view);
    const DialogHandle loading = showLoadingDialog(view, theme(), texts.loading);
    // Made before it is awaited: GCC 12 mishandles a task built inside the co_await expression.
    QCoro::Task<Result<bool>> sending = send();
    const Result<bool> answer = co_await std::move(sending);
    // Runs before the view check, so a write the logger accepted is reported to the caller even
    // when the screen has closed.
    if (answer && accepted) {
        accepted();
    }
    // With the view gone, the loading dialog is not closed and no result dialog is shown.
    if (!self) {
        co_return;
    }
    // The loading dialog closes before either result dialog opens.
    loading.close();
    if (!answer) {
        // The failure's own text from the Result is the message of the error dialog.
        showErrorPopup(view, theme(), { .title = texts.failedTitle, .message = answer.error() });
        co_return;
    }
    showInfoPopup(view, texts.doneMessage, theme(), texts.doneTitle);
}
