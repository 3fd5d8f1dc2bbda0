#pragma once

#include "apimodels/system_user.h"
#include "components/titled_page.h"

#include <QCoroTask>

#include <optional>

class LuvoTextFieldDefault;
class NewPasswordFields;
class QLabel;
class QPushButton;
class QWidget;

// The logged-in user's own account on the connected logger: its user name and a new password.
// The account is found in the logger's user list by the login's user name when the screen opens;
// the login itself (the connected-device holder) is never changed. Opened without arguments from
// the single-station menu, for every user type.
class ProfileSettings : public TitledPage
{
    Q_OBJECT

public:
    explicit ProfileSettings(QWidget *parent = nullptr);

    // The account as read when the screen opened; none until then or when it was not found.
    const std::optional<SystemUser> &user() const { return m_user; }
    // True while the list is being read.
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> initUserInfo();
    void validateClientPasswords();
    void change();
    void confirmChange();
    QCoro::Task<> editSystemUser(SystemUser user);
    void showState();
    void applyTheme();

    std::optional<SystemUser> m_user;
    bool m_loading = false;

    QLabel *m_unreadText;
    QWidget *m_form;
    LuvoTextFieldDefault *m_username;
    QWidget *m_passwordBox;
    NewPasswordFields *m_passwords;
    QPushButton *m_changeButton;
};
