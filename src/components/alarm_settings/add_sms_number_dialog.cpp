/*
 * Builds the add-SMS-number dialog on a titled popup: a phone-number field, then a right-aligned
 * row of Cancel and Add. Add checks the field before handing its number on, and Cancel only
 * closes. The dialog opens over its host, the focus goes into the field, and the caller gets a
 * DialogHandle wrapping the dialog.
 */
#include "components/alarm_settings/add_sms_number_dialog.h"

#include "components/dialogs.h"
#include "components/phone_number_field.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 500;
} // namespace

DialogHandle showAddSmsNumberDialog(
    QWidget *context, ColorNotifire &theme, std::function<void(const QString &number)> onAdd)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(context, theme, QStringLiteral("addSmsNumberDialog"),
        trEn(QStringLiteral("Lütfen Telefon Numarası Girin"), QStringLiteral("Please Enter Phone Number")));
    dialog->setCardWidth(cardWidth);
    auto *field = new PhoneNumberField(QStringLiteral("TR"));
    dialog->cardLayout()->addWidget(field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel
        = outlinedDialogButton(QStringLiteral("cancelButton"), trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")));
    QPushButton *add
        = outlinedDialogButton(QStringLiteral("addButton"), trEn(QStringLiteral("Ekle"), QStringLiteral("Add")));
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    dialog->cardLayout()->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, dialog, &PopupDialog::closeDialog);
    // The callback is moved into the lambda and lives with the connection; a number of invalid
    // length leaves the dialog open with nothing sent.
    QObject::connect(add, &QPushButton::clicked, dialog, [dialog, field, onAdd = std::move(onAdd)] {
        if (!field->isValid()) {
            return;
        }
        const QString number = field->completeNumber();
        // The number is read first, then the dialog is asked to close, and only then does onAdd
        // run; an empty onAdd is skipped.
        dialog->closeDialog();
        if (onAdd) {
            onAdd(number);
        }
    });
    dialog->openOverHost();
    // The user comes to type the number.
    field->setFocus();
    return DialogHandle(dialog);
}
