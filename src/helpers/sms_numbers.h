#pragma once

#include <QString>
#include <QStringList>

// The phone numbers of an alarm: kept on the logger as one text, the numbers joined by ",".
namespace SmsNumbers {

// The numbers of the stored text; an empty text has none.
QStringList split(const QString &stored);
QString join(const QStringList &numbers);

// The list with the numbers of a pasted text added: the text is split at ","; each piece loses its
// blanks and surrounding white space and is added when it is "+" and digits, at most 15 characters
// long, and not in the list yet. Pieces that do not pass are left out without a word.
QStringList withPasted(const QStringList &numbers, const QString &pasted);

} // namespace SmsNumbers
