#pragma once

#include "helpers/number_field_rule.h"

#include <QLineEdit>

// A number field of the setup and sensor forms: a one-line text field that applies its rule to every
// edit of the user and when the user leaves it (a click elsewhere, Tab), and asks for a number
// keyboard. Its text is what the form holds; the form reads it with readRealText or parseInteger
// only on Apply. Text the form sets itself is not filtered. Decorate it like the forms' other fields
// (getDefaultTextFieldDecoration).
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberField(const NumberFieldRule &rule, QWidget *parent = nullptr);

    const NumberFieldRule &rule() const { return m_rule; }

Q_SIGNALS:
    // After an edit of the user or a correction on leaving, with the text as the rule left it.
    void edited(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void correctEdit(const QString &text);
    void show(const NumberFieldRule::Outcome &outcome);

    NumberFieldRule m_rule;
    // The text before the edit being corrected.
    QString m_shownText;
};
