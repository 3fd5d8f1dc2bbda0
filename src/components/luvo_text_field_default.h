#pragma once

#include "components/decorated_line_edit.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// A labelled single-line text field of the login forms: the label, and 10 below it a field 53 high
// with an optional hint, an optional icon at its end (drawn in the theme's text colour) and an
// optional action called with the new text after every change of it, whatever made it. The field's
// text is read and set through controller().
class LuvoTextFieldDefault : public QWidget
{
    Q_OBJECT

public:
    explicit LuvoTextFieldDefault(const QString &label, const QString &hint = {},
        DecoratedLineEdit::IconDrawing suffixIcon = {}, std::function<void(const QString &text)> onChanged = {},
        QWidget *parent = nullptr);

    QLineEdit *controller() const { return m_field; }
    QString label() const;
    QString hint() const;

protected:
    virtual void applyTheme();

private:
    QLabel *m_label;
    DecoratedLineEdit *m_field;
};
