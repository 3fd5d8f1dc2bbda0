/*
 * Checks a new password and its confirmation against the length and match rules and builds the
 * translated line shown under the confirmation field. Both line builders test length before
 * equality, so only one problem is reported at a time.
 */
#include "helpers/password_rules.h"

#include "l10n/app_localizations.h"

#include <QList>

namespace {

qsizetype characterCount(const QString &text)
{
    // toUcs4 merges each surrogate pair into one unit, so a character outside the Basic
    // Multilingual Plane counts once, not twice.
    return text.toUcs4().size();
}

QString tooShortText()
{
    return trEn(QStringLiteral("Şifre en az 8 karakter uzunluğunda olmalıdır"),
        QStringLiteral("Password must be at least 8 characters long"));
}

QString mismatchText(const QString &password, const QString &confirmation)
{
    if (password == confirmation) {
        // A null string means there is nothing to show.
        return {};
    }
    return trEn(QStringLiteral("Parolalar eşleşmiyor"), QStringLiteral("Passwords do not match"));
}

} // namespace

bool PasswordRules::accepts(const QString &password, const QString &confirmation)
{
    return password == confirmation && characterCount(password) >= minimumLength;
}

QString PasswordRules::userFormLine(const QString &password, const QString &confirmation)
{
    // A seven-character password that also differs from its confirmation shows only the length
    // text.
    if (characterCount(password) < minimumLength) {
        return tooShortText();
    }
    return mismatchText(password, confirmation);
}

QString PasswordRules::profileLine(const QString &password, const QString &confirmation)
{
    // An empty password with an empty confirmation falls through to mismatchText, which returns
    // null.
    if (!password.isEmpty() && characterCount(password) < minimumLength) {
        return tooShortText();
    }
    return mismatchText(password, confirmation);
}

QString PasswordRules::brokenRulesText()
{
    return trEn(QStringLiteral("Girdiniz şifre kurallara uymuyor"),
        QStringLiteral("The password you entered does not match the rules"));
}
