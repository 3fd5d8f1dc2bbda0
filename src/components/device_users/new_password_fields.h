#pragma once

#include "components/responsive_row.h"

#include <QWidget>

class LuvoTextFieldDefault;
class LuvoTextFieldPassword;
class QLabel;
class QLineEdit;

// A new password typed twice: "Password" and "Confirm Password", each under its label with the
// label as hint, both hidden until the eye at the end of the confirmation shows them both. Under
// the confirmation, a red line that the owner sets (the password rules it checks).
class NewPasswordFields : public QWidget
{
    Q_OBJECT

public:
    // Each field takes these spans of the row the two share.
    explicit NewPasswordFields(const ResponsiveSpans &fieldSpans, QWidget *parent = nullptr);

    QLineEdit *password() const;
    QLineEdit *confirmation() const;
    // A null text hides the line.
    void setErrorText(const QString &text);
    QString errorText() const { return m_errorText; }
    bool isTextShown() const;

Q_SIGNALS:
    // The text of that field changed: typed, pasted or set by assistive technology (the program
    // never sets these fields).
    void passwordEdited();
    void confirmationEdited();

private:
    void followConfirmationVisibility();

    LuvoTextFieldDefault *m_password;
    LuvoTextFieldPassword *m_confirmation;
    QLabel *m_errorLine;
    QString m_errorText;
};
