#pragma once

#include <QValidator>

// An input filter that turns Turkish letters (and a few accented ones) into plain ASCII letters
// as they are typed. Each letter maps to exactly one letter, so the text keeps its length and
// the cursor and selection stay where they were.
class TurkishCharacterFormatter : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    static QString formatEditUpdate(const QString &newValue);

    State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
};
