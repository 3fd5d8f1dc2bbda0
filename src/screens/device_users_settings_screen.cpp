/*
 * Builds the device user list: a bordered panel with a heading, an Add User button and a table
 * rebuilt from m_users after every change. The list is read from the logger after the first frame,
 * leaving out the logged-in account and keeping rows added here that the logger does not yet list.
 * Adding appends a blank row; deleting drops an unsaved row at once, and for a saved one asks for
 * confirmation, sends the delete request and removes the row on success. Each row expands to an
 * EditForm, and accepting it writes the row back and, for a new row, reads the list again.
 */
#include "screens/device_users_settings_screen.h"

#include "api/device_manager/system_user_requests.h"
#include "apimodels/json_variant.h"
#include "components/app_icons.h"
#include "components/device_users/account_requests.h"
#include "components/device_users/edit_form.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "constants/system_log_names_manager.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed to the table as the width at which it switches between its two layouts.
constexpr int tableBreakpoint = 768;
constexpr int iconSize = 24;
// ARGB colours for the add and delete icons.
constexpr QRgb addGreen = 0xFF4CAF50;
constexpr QRgb deleteRed = 0xFFF44336;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &device()
{
    return AppContext::instance()->deviceManagerNotifier();
}

QString usernameTitle()
{
    return trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username"));
}

// A new row: no id (the logger does not know it yet) and no user type chosen.
SystemUser newRow()
{
    SystemUser user;
    user.canLogin = true;
    // Whole seconds in UTC, so the sub-second part of the current time is dropped.
    user.createdAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    user.userType = -1;
    return user;
}

// What a cell shows for its key of the row.
QString cellTextFor(const QString &rowKey, const QVariantMap &row)
{
    const QVariant value = row.value(rowKey);
    if (rowKey == QLatin1String("username")) {
        // An empty user name or e-mail shows the column title as a placeholder.
        return value.toString().isEmpty() ? usernameTitle() : value.toString();
    }
    if (rowKey == QLatin1String("email")) {
        return value.toString().isEmpty() ? QStringLiteral("E-mail") : value.toString();
    }
    if (rowKey == QLatin1String("user_type")) {
        const QString name = SystemLogNamesManager::systemUserTypeNames().value(value.toInt());
        // Only a null name, one missing from the names table, brings the prompt; a name that is
        // present but empty is shown as it is.
        return name.isNull() ? trEn(QStringLiteral("Lütfen Seçim Yapınız!"), QStringLiteral("Please Make a Choice!"))
                             : name;
    }
    // The login status reads the same in both languages.
    return value.toBool() ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
}

} // namespace

DeviceUsersSettingsScreen::DeviceUsersSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Cihaz Kullanıcı Ayarları"), QStringLiteral("Device User Settings")), parent)
    , m_panel(new QFrame)
    , m_heading(plainLabel(trEn(QStringLiteral("Kullanıcı Listesi"), QStringLiteral("User List")), 18, true))
    , m_addButton(new QPushButton(trEn(QStringLiteral("Kullanıcı Ekle"), QStringLiteral("Add User"))))
    , m_panelLayout(new QVBoxLayout(m_panel))
{
    setObjectName(QStringLiteral("deviceUsersSettingsScreen"));
    m_panel->setObjectName(QStringLiteral("usersPanel"));
    m_heading->setObjectName(QStringLiteral("userListHeading"));
    m_heading->setWordWrap(true);
    m_addButton->setObjectName(QStringLiteral("addUserButton"));
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setFlat(true);
    // The text first, then the icon.
    m_addButton->setLayoutDirection(Qt::RightToLeft);
    m_addButton->setIcon(AppIcons::addCircle(QColor::fromRgba(addGreen), iconSize));
    m_addButton->setIconSize(QSize(iconSize, iconSize));

    auto *headingLine = new QHBoxLayout;
    headingLine->setSpacing(8);
    headingLine->addWidget(m_heading, 1);
    headingLine->addWidget(m_addButton);
    m_panelLayout->setContentsMargins(16, 16, 16, 16);
    m_panelLayout->setSpacing(16);
    m_panelLayout->addLayout(headingLine);
    addContent(m_panel);

    connect(m_addButton, &QPushButton::clicked, this, &DeviceUsersSettingsScreen::addUser);
    connect(&theme(), &ColorNotifire::changed, this, &DeviceUsersSettingsScreen::applyTheme);
    applyTheme();
    rebuild();
    // The read starts after the first frame, which shows the empty table.
    QTimer::singleShot(0, this, &DeviceUsersSettingsScreen::getUsersList);
}

QCoro::Task<> DeviceUsersSettingsScreen::getUsersList()
{
    m_loading = true;
    const std::optional<Result<QList<SystemUser>>> read = co_await AccountRequests::readUsers(this);
    // An empty optional ends the read with nothing changed.
    if (!read) {
        co_return;
    }
    m_loading = false;
    const Result<QList<SystemUser>> &reply = *read;
    if (!reply) {
        showErrorPopup(this, theme(), { .message = reply.error() });
        co_return;
    }
    // The logged-in account is left out by its exact name, and so is any other of that name.
    const QString own = device().username().value_or(QString());
    QList<SystemUser> users;
    for (const SystemUser &user : *reply) {
        if (user.username != own) {
            users.append(user);
        }
    }
    // Rows added here stay below the logger's, unless the logger now has their account.
    QSet<QString> stored;
    for (const SystemUser &listed : *reply) {
        stored.insert(listed.username);
    }
    for (const SystemUser &user : std::as_const(m_users)) {
        if (!user.id && !stored.contains(user.username)) {
            users.append(user);
        }
    }
    m_users = users;
    rebuild();
}

QCoro::Task<> DeviceUsersSettingsScreen::deleteUser(int id)
{
    QPointer<DeviceUsersSettingsScreen> self(this);
    // Made before it is awaited: GCC 12 destroys twice a function object built inside co_await.
    QCoro::Task<bool> deleting = AccountRequests::write(
        this, [id] { return fetchSystemUserDelete(ConnectedDevice::baseAddress(), ConnectedDevice::token(), id); },
        trEn(QStringLiteral("Siliniyor"), QStringLiteral("Deletion")),
        trEn(QStringLiteral("Silme işlemi tamamlandı"), QStringLiteral("Deletion complete")));
    const bool deleted = co_await std::move(deleting);
    // The screen may have gone during the request; every row with that id is then removed.
    if (self && deleted) {
        m_users.removeIf([id](const SystemUser &user) { return user.id == id; });
        rebuild();
    }
}

void DeviceUsersSettingsScreen::addUser()
{
    m_users.append(newRow());
    rebuild();
}

void DeviceUsersSettingsScreen::askToDelete(int index)
{
    // Indexes come from buttons of a table that may be older than m_users, so out-of-range ones
    // are ignored.
    if (index < 0 || index >= m_users.size()) {
        return;
    }
    const std::optional<int> id = m_users.at(index).id;
    if (!id) {
        // Only this screen knows the row: it goes without a question or a request.
        m_users.removeAt(index);
        rebuild();
        return;
    }
    // The popup's action may run after the screen has gone, so it holds a guarded pointer and only
    // the id.
    QPointer<DeviceUsersSettingsScreen> self(this);
    showQuestionPopup(
        [self, id = *id] {
            if (self) {
                self->deleteUser(id);
            }
        },
        this,
        trEn(QStringLiteral("Silinen kullanıcılar geri alınamaz"), QStringLiteral("Deleted users cannot be recovered")),
        theme(), trEn(QStringLiteral("Emin misiniz"), QStringLiteral("Are you sure")));
}

void DeviceUsersSettingsScreen::acceptForm(int index, const SystemUser &user)
{
    if (index < 0 || index >= m_users.size()) {
        return;
    }
    // Taken before the row is overwritten: a row that had no id counts as created.
    const bool created = !m_users.at(index).id;
    m_users[index] = user;
    rebuild();
    if (created) {
        // The logger gives the new account its id; read the list again so that the row can be
        // changed and deleted on the logger.
        getUsersList();
    }
}

void DeviceUsersSettingsScreen::rebuild()
{
    KorvalisResposiveTable::Options options;
    const TextStyle bold { .bold = true };
    // The table draws the texts itself: a thousand rows of labels would hold the window for seconds.
    const auto column = [&](const QString &title, const char *rowKey) {
        options.columns.append({ .title = title,
            .rowKey = QString::fromLatin1(rowKey),
            .headerStyle = bold,
            .displayText = &cellTextFor });
    };
    column(usernameTitle(), "username");
    column(QStringLiteral("E-mail"), "email");
    column(trEn(QStringLiteral("Kullanıcı Yetkisi"), QStringLiteral("User Authorization")), "user_type");
    column(trEn(QStringLiteral("Durum"), QStringLiteral("Status")), "can_login");
    options.columns.append({ .title = trEn(QStringLiteral("İşlemler"), QStringLiteral("Operation")),
        .rowKey = QStringLiteral("index"),
        .showOnMobile = false,
        .textAlign = Qt::AlignRight,
        .headerStyle = bold,
        .cellBuilder = [this](const QString &, const QVariantMap &row) {
            // The row's "index" entry, added below, leads the button back to its place in m_users.
            return deleteButton(row.value(QStringLiteral("index")).toInt(), row);
        } });

    // Only the rows the table shows are made; it tells how many more there are.
    const qsizetype shown = std::min<qsizetype>(m_users.size(), options.maximumRows);
    for (qsizetype index = 0; index < shown; ++index) {
        QVariantMap row = JsonVariant::toVariantMap(m_users.at(index).toJson());
        // Stored in every row so that cell builders and forms can map a table row back to m_users.
        row.insert(QStringLiteral("index"), int(index));
        options.rows.append(row);
    }
    options.rowCount = m_users.size();
    options.breakpoint = tableBreakpoint;
    options.expandable = true;
    // Each form captures its row index; this holds because any change to m_users goes through
    // rebuild, which makes new forms.
    options.expandedRowBuilder = [this](int rowIndex, const QVariantMap &row) -> QWidget * {
        return new EditForm(row, [this, rowIndex](const SystemUser &user) { acceptForm(rowIndex, user); });
    };
    options.mobileHeaderBuilder = [this](int rowIndex, const QVariantMap &row) -> QWidget * {
        auto *strip = new QWidget;
        auto *line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch();
        line->addWidget(deleteButton(rowIndex, row));
        return strip;
    };
    // A fresh list at every build: each rebuild closes every open row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;

    // The old table is hidden and taken out of the layout at once but deleted later, because
    // rebuild can be reached from a click inside it, as when an unsaved row is deleted, and it has
    // to outlive that handler.
    if (m_table) {
        m_table->hide();
        m_table->setParent(nullptr);
        m_table->deleteLater();
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(QStringLiteral("usersTable"));
    m_panelLayout->addWidget(m_table);
}

QWidget *DeviceUsersSettingsScreen::deleteButton(int index, const QVariantMap &row)
{
    auto *button = new QToolButton;
    // The index in the object name tells the delete buttons apart.
    button->setObjectName(QStringLiteral("deleteUserButton_%1").arg(index));
    const QString username = Tools::shortened(row.value(QStringLiteral("username")).toString());
    const QString action = trEn(QStringLiteral("Kullanıcıyı sil"), QStringLiteral("Delete user"));
    // The shortened user name, when there is one, is appended to the accessible name, so a screen
    // reader can tell which row a button deletes.
    button->setAccessibleName(username.isEmpty() ? action : action + QStringLiteral(": ") + username);
    button->setToolTip(action);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::deleteBin(QColor::fromRgba(deleteRed), iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    // No one deletes an account that ranks above their own.
    button->setEnabled(
        EditForm::mayChange(row.value(QStringLiteral("user_type")).toInt(), device().userType().value_or(0)));
    connect(button, &QToolButton::clicked, this, [this, index] { askToDelete(index); });
    return button;
}

void DeviceUsersSettingsScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    // The selector limits the border to the panel itself, not the frames inside it.
    m_panel->setStyleSheet(QStringLiteral("QFrame#usersPanel { border: 1px solid %1; border-radius: 8px; }")
                               .arg(StyleSheet::color(colors.textcolore2())));
    m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore())));
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px; font-weight: bold; }"
                       "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
            .arg(StyleSheet::color(colors.textcolore())));
}
