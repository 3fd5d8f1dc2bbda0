#pragma once

#include "apimodels/system_user.h"
#include "components/titled_page.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

class KorvalisResposiveTable;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The accounts of the connected logger, without the logged-in one, in a table whose rows open
// into the account's form (EditForm). An administrator adds rows, defines and changes accounts
// there, and deletes them. Opened without arguments from the single-station menu; the logger and
// the login are those of the connected-device holder.
class DeviceUsersSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit DeviceUsersSettingsScreen(QWidget *parent = nullptr);

    // The accounts shown, in order: the logger's, then the rows added here and not yet created.
    const QList<SystemUser> &users() const { return m_users; }
    // True while the list is being read.
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> getUsersList();
    QCoro::Task<> deleteUser(int id);
    void addUser();
    void askToDelete(int index);
    void acceptForm(int index, const SystemUser &user);
    void rebuild();
    QWidget *deleteButton(int index, const QVariantMap &row);
    void applyTheme();

    QList<SystemUser> m_users;
    bool m_loading = false;

    QFrame *m_panel;
    QLabel *m_heading;
    QPushButton *m_addButton;
    QVBoxLayout *m_panelLayout;
    QPointer<KorvalisResposiveTable> m_table;
};
