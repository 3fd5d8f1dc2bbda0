/*
 * Builds the editable form for one logger account from a row of the users table and sends it to
 * the device when Apply is pressed. The constructor fills the text fields and the two dropdowns
 * from the row, narrows the user types to those the logged-in user may give, and locks every input
 * when the account outranks that user. The dropdowns' activated signals keep m_userType and
 * m_canLogin current. apply reads those members and the fields, checks them, and goes to
 * createSystemUser or editSystemUser depending on whether the row has an id. Both go through
 * AccountRequests::write and reach handBack, which gives the sent user to the callback, only once
 * the device accepted.
 */
#include "components/device_users/edit_form.h"

#include "api/device_manager/system_user_requests.h"
#include "components/device_users/account_requests.h"
#include "components/device_users/new_password_fields.h"
#include "components/device_users/user_form_pieces.h"
#include "components/dialogs.h"
#include "components/dropdown_behavior.h"
#include "components/held_field_text.h"
#include "components/luvo_text_field_default.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "constants/system_log_names_manager.h"
#include "helpers/password_rules.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Stored as the data of the red placeholder entry, so a form whose type still holds this value has
// no type chosen, and apply refuses it.
constexpr int noChoice = -1;
constexpr QRgb choiceRed = 0xFFF44336;
// Two labelled fields a line from the table's breakpoint up, one a line below it.
constexpr ResponsiveSpans halfLine { .xs = 12, .md = 6 };

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &device()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// Falls back to the Turkish word when no localisation is loaded.
QString errorTitle()
{
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? texts->error() : QStringLiteral("Hata");
}

QString noChoiceText()
{
    return trEn(QStringLiteral("Lütfen Seçim Yapınız!"), QStringLiteral("Please Make a Choice!"));
}

// Colours only the entry just added, the last one, in red in the open list; the colour of the
// shown entry is set by showChoiceColours.
void addRedChoice(QComboBox *list, const QString &text, const QVariant &value)
{
    list->addItem(text, value);
    list->setItemData(list->count() - 1, QColor::fromRgba(choiceRed), Qt::ForegroundRole);
}

} // namespace

EditForm::EditForm(const QVariantMap &row, ApplyCallback onApply, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_onApply(std::move(onApply))
{
    setAutoFillBackground(true);

    const QString usernameText = trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username"));
    m_username = new LuvoTextFieldDefault(usernameText, usernameText);
    m_username->setObjectName(QStringLiteral("usernameField"));
    // The text goes in through HeldFieldText rather than straight onto the line edit, and apply
    // reads it back the same way.
    HeldFieldText::set(m_username->controller(), row.value(QStringLiteral("username")).toString());
    const QString emailText = QStringLiteral("E-mail");
    m_email = new LuvoTextFieldDefault(emailText, emailText);
    m_email->setObjectName(QStringLiteral("emailField"));
    HeldFieldText::set(m_email->controller(), row.value(QStringLiteral("email")).toString());

    // Without a known logged-in type the value 0 falls outside 1 to 3, so userTypeChoices gives
    // nothing and mayChange locks the form.
    const int loggedInType = device().userType().value_or(0);
    m_userTypeList = new QComboBox;
    m_userTypeList->setObjectName(QStringLiteral("userTypeDropdown"));
    StyleSheet::makeInnerPiecesStylable(m_userTypeList);
    DropdownBehavior::applyFormBehavior(m_userTypeList);
    // The placeholder is always entry 0, ahead of the named types.
    addRedChoice(m_userTypeList, noChoiceText(), noChoice);
    m_userType = row.value(QStringLiteral("user_type")).toInt();
    const QList<int> choices = userTypeChoices(loggedInType);
    // Named types are listed in the order of the names, each one either grantable by the logged-in
    // user or the account's current type. For example, a type-2 user editing a type-1 account sees
    // 1, 2 and 3 if those are named, with 1 there only to show the current type.
    for (const auto &[type, name] : SystemLogNamesManager::systemUserTypeNames()) {
        if (choices.contains(type) || type == m_userType) {
            m_userTypeList->addItem(name, type);
        }
    }
    if (m_userTypeList->findData(m_userType) < 0) {
        // A type without a name says its number rather than show an empty field.
        m_userTypeList->addItem(QString::number(m_userType), m_userType);
    }
    // The account's own type shows even where the logged-in user may not give it; it stays unless
    // another is chosen, and cannot be chosen again once left.
    const int ownIndex = m_userTypeList->findData(m_userType);
    // The placeholder is never disabled. The flag change needs the default QStandardItemModel;
    // with any other model the qobject_cast fails and the entry stays enabled.
    if (!choices.contains(m_userType) && m_userType != noChoice) {
        if (auto *model = qobject_cast<QStandardItemModel *>(m_userTypeList->model())) {
            QStandardItem *own = model->item(ownIndex);
            own->setFlags(own->flags() & ~Qt::ItemIsEnabled);
        }
    }
    m_userTypeList->setCurrentIndex(ownIndex);

    m_statusList = new QComboBox;
    m_statusList->setObjectName(QStringLiteral("statusDropdown"));
    StyleSheet::makeInnerPiecesStylable(m_statusList);
    DropdownBehavior::applyFormBehavior(m_statusList);
    // Passive carries false and is red, Active carries true; the findData below matches the row's
    // can_login to one of them.
    addRedChoice(m_statusList, trEn(QStringLiteral("Pasif"), QStringLiteral("Passive")), false);
    m_statusList->addItem(trEn(QStringLiteral("Aktif"), QStringLiteral("Active")), true);
    m_canLogin = row.value(QStringLiteral("can_login")).toBool();
    m_statusList->setCurrentIndex(m_statusList->findData(m_canLogin));

    auto *passwords = new NewPasswordFields(halfLine);
    m_passwords = passwords;
    m_applyButton = UserFormPieces::greenButton(
        QStringLiteral("applyUserButton"), trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")));

    auto *fields = new ResponsiveRow;
    fields->setSpacing(16);
    const QList<QWidget *> cells { HeldFieldText::withNote(m_username->controller(), m_username),
        HeldFieldText::withNote(m_email->controller(), m_email),
        UserFormPieces::labelledDropdown(
            trEn(QStringLiteral("Kullanıcı Yetkisi"), QStringLiteral("User Authorization")), m_userTypeList),
        UserFormPieces::labelledDropdown(trEn(QStringLiteral("Durum"), QStringLiteral("Status")), m_statusList) };
    for (QWidget *cell : cells) {
        // The row leaves no room between its columns: each keeps half of the gap on either side.
        cell->setContentsMargins(8, 0, 8, 0);
        fields->addWidget(cell, halfLine);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 16);
    layout->setSpacing(16);
    layout->addLayout(fields);
    layout->addWidget(passwords);
    const int rowUserType = m_userType;
    // Checked against the type stored in the row, before any dropdown change, so the lock reflects
    // the account as it is stored.
    if (!mayChange(rowUserType, loggedInType)) {
        QLabel *note = plainLabel(trEn(QStringLiteral("Bu hesabın yetkisi sizinkinden yüksek; değiştiremezsiniz."),
            QStringLiteral("This account ranks above yours; you cannot change it.")));
        note->setObjectName(QStringLiteral("outrankedNote"));
        note->setWordWrap(true);
        note->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(note);
        m_labels.append(note);
        // The password pair is disabled as one widget, and Apply with it, so nothing can be sent
        // from a locked form.
        for (QWidget *input : { static_cast<QWidget *>(m_username), static_cast<QWidget *>(m_email),
                 static_cast<QWidget *>(m_userTypeList), static_cast<QWidget *>(m_statusList),
                 static_cast<QWidget *>(passwords), static_cast<QWidget *>(m_applyButton) }) {
            input->setEnabled(false);
        }
    }
    auto *applyLine = new QHBoxLayout;
    applyLine->setContentsMargins(8, 0, 8, 0);
    applyLine->addStretch();
    applyLine->addWidget(m_applyButton);
    layout->addLayout(applyLine);

    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor's own
    // selections leave both members as read from the row.
    connect(m_userTypeList, &QComboBox::activated, this, [this] {
        m_userType = m_userTypeList->currentData().toInt();
        showChoiceColours();
    });
    connect(m_statusList, &QComboBox::activated, this, [this] {
        m_canLogin = m_statusList->currentData().toBool();
        showChoiceColours();
    });
    // The rules line is refreshed as the confirmation changes; edits to the first field alone do
    // not refresh it.
    connect(passwords, &NewPasswordFields::confirmationEdited, this, &EditForm::validateClientPasswords);
    connect(m_applyButton, &QPushButton::clicked, this, &EditForm::apply);
    connect(&theme(), &ColorNotifire::changed, this, &EditForm::applyTheme);
    // Run once so the background, label colour and dropdown colours are set before the form is
    // first shown.
    applyTheme();
}

// Only a logged-in user of type 1 to 3 may give any type. Each named type whose number is at least
// the user's own is offered; for example, logged-in type 2 gives 2, 3 and any higher named type,
// but not 1.
QList<int> EditForm::userTypeChoices(int loggedInUserType)
{
    QList<int> choices;
    if (loggedInUserType < 1 || loggedInUserType > 3) {
        return choices;
    }
    for (const auto &[type, name] : SystemLogNamesManager::systemUserTypeNames()) {
        if (type >= loggedInUserType) {
            choices.append(type);
        }
    }
    return choices;
}

// For example, a logged-in type 2 may change accounts of type 2 or 3 but not 1. An account of type
// 0 or 5, outside 1 to 3, is changeable by any logged-in type from 1 to 3.
bool EditForm::mayChange(int accountUserType, int loggedInUserType)
{
    if (loggedInUserType < 1 || loggedInUserType > 3) {
        return false;
    }
    const bool ranked = accountUserType >= 1 && accountUserType <= 3;
    return !ranked || accountUserType >= loggedInUserType;
}

// Whatever PasswordRules::userFormLine returns goes straight to the line; a null string hides it.
void EditForm::validateClientPasswords()
{
    m_passwords->setErrorText(
        PasswordRules::userFormLine(m_passwords->password()->text(), m_passwords->confirmation()->text()));
}

void EditForm::apply()
{
    // Taken as typed: no trimming, and any e-mail text.
    const QString username = HeldFieldText::of(m_username->controller());
    const QString email = HeldFieldText::of(m_email->controller());
    const QString password = m_passwords->password()->text();
    const QString confirmation = m_passwords->confirmation()->text();
    // The checks run in this order and stop at the first failure, each with its own error dialog.
    if (username.isEmpty()) {
        refuse(trEn(QStringLiteral("Kullanıcı adı boş olamaz"), QStringLiteral("User name cannot be empty")));
        return;
    }
    if (email.isEmpty()) {
        refuse(trEn(QStringLiteral("E-mail boş olamaz"), QStringLiteral("E-mail cannot be empty")));
        return;
    }
    if (m_userType == noChoice) {
        refuse(trEn(QStringLiteral("Kullanıcı tipi seçilmelidir"), QStringLiteral("User type should be selected")));
        return;
    }

    SystemUser user;
    user.canLogin = m_canLogin;
    // created_at is read as seconds since the epoch in UTC; a missing value gives 0, the epoch
    // itself.
    user.createdAt = QDateTime::fromSecsSinceEpoch(m_row.value(QStringLiteral("created_at")).toLongLong(), Qt::UTC);
    user.email = email;
    user.userType = m_userType;
    user.username = username;

    // An id that is present and non-null marks an existing account; a new row has none and is
    // created instead.
    const QVariant id = m_row.value(QStringLiteral("id"));
    if (id.isValid() && !id.isNull()) {
        // Both fields empty send back the password the list gave for the account (empty when it
        // gave none), so the account keeps it.
        if (password.isEmpty() && confirmation.isEmpty()) {
            user.password = m_row.value(QStringLiteral("password")).toString();
        } else if (PasswordRules::accepts(password, confirmation)) {
            user.password = password;
        } else {
            refuse(PasswordRules::brokenRulesText());
            return;
        }
        user.id = id.toInt();
        editSystemUser(user, id.toInt());
        return;
    }
    // A new account has no stored password to fall back on, so both fields are required.
    if (password.isEmpty() || confirmation.isEmpty()) {
        refuse(trEn(QStringLiteral("Yeni kullanıcı tanımlandığında şifre girilmesi zorunludur"),
            QStringLiteral("It is mandatory to enter a password when a new user is defined")));
        return;
    }
    if (!PasswordRules::accepts(password, confirmation)) {
        refuse(PasswordRules::brokenRulesText());
        return;
    }
    user.password = password;
    createSystemUser(user);
}

QCoro::Task<> EditForm::createSystemUser(SystemUser user)
{
    // The form may be destroyed while the request runs; self tells that apart after the await.
    QPointer<EditForm> self(this);
    // Made before it is awaited: GCC 12 destroys twice a function object built inside co_await.
    QCoro::Task<bool> writing = AccountRequests::write(
        this, [user] { return fetchSystemUserCreate(ConnectedDevice::baseAddress(), ConnectedDevice::token(), user); },
        trEn(QStringLiteral("Yeni kayıt ekleniyor"), QStringLiteral("Adding new registration")),
        trEn(QStringLiteral("Yeni kayıt eklendi"), QStringLiteral("New registration added")));
    // write returns false both on a refusal and when the form went away, so handBack runs only
    // when the form still exists and the device accepted.
    const bool accepted = co_await std::move(writing);
    if (self && accepted) {
        handBack(user);
    }
}

QCoro::Task<> EditForm::editSystemUser(SystemUser user, int id)
{
    QPointer<EditForm> self(this);
    // Made before it is awaited, as above.
    QCoro::Task<bool> writing = AccountRequests::write(
        this,
        [user, id] { return fetchSystemUserEdit(ConnectedDevice::baseAddress(), ConnectedDevice::token(), user, id); },
        trEn(QStringLiteral("Kayıt düzenleniyor"), QStringLiteral("Registration is being organized")),
        trEn(QStringLiteral("Kayıt düzenlendi"), QStringLiteral("Registration edited")));
    // The user handed back carries the id set in apply along with the fields that were sent.
    const bool accepted = co_await std::move(writing);
    if (self && accepted) {
        handBack(user);
    }
}

void EditForm::handBack(const SystemUser &user)
{
    // The screen rebuilds and drops this form: nothing of it is touched afterwards.
    if (m_onApply) {
        // Copied first: calling the callback can destroy this form and with it m_onApply, while
        // the local copy stays alive until the call returns.
        const ApplyCallback onApply = m_onApply;
        onApply(user);
    }
}

void EditForm::refuse(const QString &message)
{
    showErrorPopup(this, theme(), { .title = errorTitle(), .message = message });
}

// The type list warns while the placeholder is shown; the status list warns while the account is
// passive.
void EditForm::showChoiceColours()
{
    UserFormPieces::styleDropdown(m_userTypeList, m_userTypeList->currentData().toInt() == noChoice);
    UserFormPieces::styleDropdown(m_statusList, !m_canLogin);
}

void EditForm::applyTheme()
{
    // Window is the role that auto-filled backgrounds paint, so the form takes the colour of the
    // expanded row.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme().ColoreExpandedTable());
    setPalette(palette);
    // m_labels holds only the outranked note, and only when the form is locked.
    for (QLabel *label : std::as_const(m_labels)) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore())));
    }
    // The dropdown stylesheets carry theme colours too, so they are rebuilt on every theme change.
    showChoiceColours();
}
