#pragma once

#include <QCoroTask>
#include <QFrame>
#include <QString>

class LuvoTextFieldDefault;
class LuvoTextFieldPassword;
class QLineEdit;
class QPushButton;

// Where a login screen remembers what was last typed: two preferences keys and a secret store key.
// An empty address key: the address is not remembered.
struct RememberedLogin
{
    QString addressKey;
    QString usernameKey;
    QString passwordKey;
};

// The login card of the two login screens: the device address, user name and password fields and
// "Cihaza Bağlan" / "Connect to Device". Blanks typed or pasted into the address are removed at once.
// A press remembers the non-empty fields, logs in to "http://" + address and, on success, fills the
// connected-device holder and opens the dashboard; a failure shows the error dialog with the given
// title and the failure text.
class DeviceLoginCard : public QFrame
{
    Q_OBJECT

public:
    DeviceLoginCard(RememberedLogin remembered, QString failureTitle, QWidget *parent = nullptr);

    QLineEdit *address() const;
    QLineEdit *username() const;
    QLineEdit *password() const;
    QPushButton *connectButton() const { return m_connect; }

    // Sets the fields to the remembered values, empty where one is missing; the password, read from
    // protected storage, only if its field has not changed meanwhile.
    QCoro::Task<> fillRemembered();

private:
    void removeBlanksFromAddress(const QString &text);
    void remember() const;
    QCoro::Task<> connectToDevice();
    void applyTheme();

    RememberedLogin m_remembered;
    QString m_failureTitle;
    LuvoTextFieldDefault *m_address;
    LuvoTextFieldDefault *m_username;
    LuvoTextFieldPassword *m_password;
    QPushButton *m_connect;
};
