#pragma once

#include <QValidator>

// An input filter that removes every character but the digits 0 to 9 from what is typed or
// pasted, so "1a2" becomes "12". Text the program sets is not filtered.
class DigitsOnlyFormatter : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
