#pragma once

#include <QString>

// The rules of a new password for a logger account, shared by the user form and the profile
// screen, with the texts of the line they show under the confirmation field.
namespace PasswordRules {

// Characters, not bytes or UTF-16 units: "ğğğğğğğğ" is long enough.
inline constexpr int minimumLength = 8;

// A new password is at least minimumLength characters long and typed the same twice.
bool accepts(const QString &password, const QString &confirmation);

// The user form's line: the length rule for any password shorter than the minimum (the empty
// one included), else "Passwords do not match" when the two differ. Null when the two are fine.
QString userFormLine(const QString &password, const QString &confirmation);

// The profile's line: as the user form's, but an empty password (keep the current one) gives no
// length rule, only the mismatch when the confirmation holds text.
QString profileLine(const QString &password, const QString &confirmation);

// "The password you entered does not match the rules", in the current language.
QString brokenRulesText();

} // namespace PasswordRules
