#pragma once

#include <QString>

class QLineEdit;

// A text from outside (a logger's station name, a user's e-mail) put into a one-line field that
// holds less of it (a line edit keeps 32,767 characters, and one laid out whole at megabytes would
// hold the window for seconds): the field shows the text cut to what it holds, and while the field
// still shows exactly that, the text a form sends back is the whole one. Any other text in the
// field, however it got there, is what the form sends.
namespace HeldFieldText {

// Puts the text into the field.
void set(QLineEdit *field, const QString &text);
// The text the field stands for: the whole one it was given while it shows what it was given,
// else its own.
QString of(const QLineEdit *field);

} // namespace HeldFieldText
