#pragma once

#include "apimodels/system_user.h"

#include <QCoroTask>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class LuvoTextFieldDefault;
class NewPasswordFields;
class QComboBox;
class QLabel;
class QPushButton;

// The form of one logger account in an expanded row of the device users table: user name,
// e-mail, user type, login status and a new password. Apply checks the input and sends a creation
// (a row without an "id") or a change; once the logger has accepted it, onApply receives the user
// that was sent. An account that ranks above the logged-in user is shown but cannot be changed.
class EditForm : public QWidget
{
    Q_OBJECT

public:
    using ApplyCallback = std::function<void(const SystemUser &user)>;

    // The row is the account's JSON form (SystemUser::toJson) with its "index" in the table.
    EditForm(const QVariantMap &row, ApplyCallback onApply, QWidget *parent = nullptr);

    // The user types a user of the given type may give, in the order of the user-type names.
    static QList<int> userTypeChoices(int loggedInUserType);
    // Whether a user of the given type may change or delete an account of the other type: not one
    // that ranks above them (type 1 is the highest). A type the logger does not know changes nothing;
    // an account without a type yet (a new row) is anyone's to define.
    static bool mayChange(int accountUserType, int loggedInUserType);

private:
    void validateClientPasswords();
    void apply();
    QCoro::Task<> createSystemUser(SystemUser user);
    QCoro::Task<> editSystemUser(SystemUser user, int id);
    void handBack(const SystemUser &user);
    void refuse(const QString &message);

    void showChoiceColours();
    void applyTheme();

    QVariantMap m_row;
    ApplyCallback m_onApply;
    int m_userType = -1;
    bool m_canLogin = false;

    LuvoTextFieldDefault *m_username;
    LuvoTextFieldDefault *m_email;
    QComboBox *m_userTypeList;
    QComboBox *m_statusList;
    NewPasswordFields *m_passwords;
    QPushButton *m_applyButton;
    QList<QLabel *> m_labels;
};
