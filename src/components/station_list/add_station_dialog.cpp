/*
 * Builds the add-station dialog on the shared titled popup and puts an address field, a user name
 * field and a password field on its card. Each field starts from the shared StationLoginFields and
 * writes each of its edits back into it. Every lambda holds its own copy of the shared_ptr, so the
 * struct lives as long as any of those connections. The Add button only calls onAdd. Closing is
 * left to whoever holds the returned handle.
 */
#include "components/station_list/add_station_dialog.h"

#include "components/dialogs.h"
#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int cardWidth = 500;
} // namespace

DialogHandle showAddStationDialog(
    QWidget *context, ColorNotifire &theme, std::shared_ptr<StationLoginFields> fields, std::function<void()> onAdd)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(context, theme, QStringLiteral("addStationDialog"),
        trEn(QStringLiteral("Yeni İstasyon"), QStringLiteral("New Station")));
    dialog->setCardWidth(cardWidth);

    auto *ip = new LuvoTextFieldDefault(QStringLiteral("IP"));
    auto *username = new LuvoTextFieldDefault(trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username")));
    auto *password = new LuvoTextFieldPassword(trEn(QStringLiteral("Şifre"), QStringLiteral("Password")),
        trEn(QStringLiteral("şifre"), QStringLiteral("password")));
    // The password field converts to its LuvoTextFieldDefault base here, so all three fields can
    // be named and added in one loop.
    const QList<std::pair<LuvoTextFieldDefault *, QString>> named {
        { ip, QStringLiteral("ipField") },
        { username, QStringLiteral("usernameField") },
        { password, QStringLiteral("passwordField") },
    };
    for (const auto &[field, name] : named) {
        field->controller()->setObjectName(name);
        // The inner line edit takes the field's label as its accessible name, so a screen reader
        // names what it is typing into.
        field->controller()->setAccessibleName(field->label());
        dialog->cardLayout()->addWidget(field);
    }
    // The texts are set before the handlers below are connected, so this seeding does not pass
    // through them: a stored address is shown as it is.
    ip->controller()->setText(fields->ip);
    username->controller()->setText(fields->username);
    password->controller()->setText(fields->password);

    QLineEdit *ipLine = ip->controller();
    // The line edit itself is the context, so this handler ends with it. Example: typing "10.0. 1"
    // sets "10.0.1", which comes back here with no blank and is stored.
    QObject::connect(ipLine, &QLineEdit::textChanged, ipLine, [ipLine, fields](const QString &text) {
        if (text.contains(QLatin1Char(' '))) {
            QString compact = text;
            compact.remove(QLatin1Char(' '));
            // Comes back here once with the text it sets, which holds no blank.
            ipLine->setText(compact);
            // Puts the cursor at the end without selecting; setText would otherwise leave it at
            // the end of the whole text anyway, and this keeps typing going on there.
            ipLine->end(false);
            return;
        }
        fields->ip = text;
    });
    // These connections use the dialog as their context, so they are dropped when the dialog goes.
    QObject::connect(username->controller(), &QLineEdit::textChanged, dialog,
        [fields](const QString &text) { fields->username = text; });
    QObject::connect(password->controller(), &QLineEdit::textChanged, dialog,
        [fields](const QString &text) { fields->password = text; });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *add
        = outlinedDialogButton(QStringLiteral("addButton"), trEn(QStringLiteral("Ekle"), QStringLiteral("Add")));
    buttons->addWidget(add);
    dialog->cardLayout()->addLayout(buttons);
    // onAdd is moved into the lambda. An empty function is skipped rather than called.
    QObject::connect(add, &QPushButton::clicked, dialog, [onAdd = std::move(onAdd)] {
        if (onAdd) {
            onAdd();
        }
    });
    dialog->openOverHost();
    // Focus is given after the dialog is open, when the field is on screen and can take it.
    ipLine->setFocus();
    return DialogHandle(dialog);
}
