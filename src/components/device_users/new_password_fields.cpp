/*
 * Builds the two new-password fields side by side in a responsive row, with a red error line under
 * the confirmation that stays hidden until the owner sets a text. Text changes in either field are
 * passed on as passwordEdited and confirmationEdited. The confirmation's eye action sets the echo
 * mode of the first field, so both show or hide together.
 */
#include "components/device_users/new_password_fields.h"

#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/plain_label.h"
#include "l10n/app_localizations.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr QRgb errorRed = 0xFFF44336;
} // namespace

NewPasswordFields::NewPasswordFields(const ResponsiveSpans &fieldSpans, QWidget *parent)
    : QWidget(parent)
{
    const QString passwordText = trEn(QStringLiteral("Şifre"), QStringLiteral("Password"));
    m_password = new LuvoTextFieldDefault(passwordText, passwordText);
    m_password->setObjectName(QStringLiteral("newPasswordField"));
    // The first field is a default text field, so hiding its text takes this echo mode.
    m_password->controller()->setEchoMode(QLineEdit::Password);
    const QString confirmText = trEn(QStringLiteral("Şifreyi Onayla"), QStringLiteral("Confirm Password"));
    m_confirmation = new LuvoTextFieldPassword(confirmText, confirmText);
    m_confirmation->setObjectName(QStringLiteral("confirmPasswordField"));
    m_errorLine = plainLabel(QString());
    m_errorLine->setObjectName(QStringLiteral("passwordErrorLine"));
    m_errorLine->setWordWrap(true);
    m_errorLine->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(errorRed).name()));
    // Hidden at first; from then on setErrorText decides whether it shows.
    m_errorLine->hide();

    auto *confirmationCell = new QWidget;
    auto *confirmationColumn = new QVBoxLayout(confirmationCell);
    confirmationColumn->setContentsMargins(0, 0, 0, 0);
    confirmationColumn->setSpacing(4);
    confirmationColumn->addWidget(m_confirmation);
    confirmationColumn->addWidget(m_errorLine);

    auto *row = new ResponsiveRow(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The row leaves no room between its columns: each keeps half of the gap on either side.
    for (QWidget *cell : { static_cast<QWidget *>(m_password), confirmationCell }) {
        cell->setContentsMargins(8, 0, 8, 0);
        row->addWidget(cell, fieldSpans);
    }

    connect(m_password->controller(), &QLineEdit::textChanged, this, &NewPasswordFields::passwordEdited);
    connect(m_confirmation->controller(), &QLineEdit::textChanged, this, &NewPasswordFields::confirmationEdited);
    connect(m_confirmation->visibilityToggle(), &QAction::triggered, this,
        &NewPasswordFields::followConfirmationVisibility);
}

QLineEdit *NewPasswordFields::password() const
{
    return m_password->controller();
}

QLineEdit *NewPasswordFields::confirmation() const
{
    return m_confirmation->controller();
}

void NewPasswordFields::setErrorText(const QString &text)
{
    m_errorText = text;
    m_errorLine->setText(text);
    // Only a null string hides the line: an empty but non-null string keeps it shown with no text.
    m_errorLine->setVisible(!text.isNull());
    // Read with the field by assistive technology, as the line is shown with it.
    confirmation()->setAccessibleDescription(text);
}

bool NewPasswordFields::isTextShown() const
{
    // Reads the confirmation's state, which the first field follows.
    return !m_confirmation->isTextHidden();
}

// Reads the confirmation's hidden state at the moment the eye's action fires and copies it to the
// first field's echo mode.
void NewPasswordFields::followConfirmationVisibility()
{
    // The one eye shows and hides both fields.
    password()->setEchoMode(m_confirmation->isTextHidden() ? QLineEdit::Password : QLineEdit::Normal);
}
