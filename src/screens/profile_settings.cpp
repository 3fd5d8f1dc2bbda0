/*
 * Lets the logged-in user change their own account on the connected logger: the user name and,
 * optionally, the password. After the constructor returns, the logger's user list is read and the
 * account whose user name equals the login's is kept in m_user. Until then, or if the read or the
 * match fails, a "could not be read" text is shown in place of the form. Change checks the fields,
 * asks for confirmation, and writes back a copy of the kept account with the new name and any new
 * password.
 */
#include "screens/profile_settings.h"

#include "api/device_manager/system_user_requests.h"
#include "components/device_users/account_requests.h"
#include "components/device_users/new_password_fields.h"
#include "components/device_users/user_form_pieces.h"
#include "components/dialogs.h"
#include "components/held_field_text.h"
#include "components/info_popup_button.h"
#include "components/luvo_text_field_default.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "helpers/password_rules.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Half the width from medium windows up, the whole width below.
constexpr ResponsiveSpans sideSpace { .xs = 0, .md = 3 };
// From md up, the row is 3 + 6 + 3 = 12 columns with the form in the middle. Below md the spacings
// take 0 columns and the form takes all 12.
constexpr ResponsiveSpans column { .xs = 12, .md = 6 };

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &device()
{
    return AppContext::instance()->deviceManagerNotifier();
}

QString errorTitle()
{
    const AppLocalizations *texts = AppLocalizations::of();
    // Without localizations, the title falls back to a fixed literal.
    return texts ? texts->error() : QStringLiteral("Hata");
}

} // namespace

ProfileSettings::ProfileSettings(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Profil ayarları"), QStringLiteral("Profile Settings")), parent)
    , m_unreadText(plainLabel(trEn(QStringLiteral("Bilgiler okunamadı tekrar deneyiniz"),
          QStringLiteral("Information could not be read, try again"))))
    , m_form(new QWidget)
    , m_username(new LuvoTextFieldDefault(trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username"))))
    , m_passwordBox(new QFrame)
    , m_passwords(new NewPasswordFields({ .xs = 12 }))
    , m_changeButton(UserFormPieces::greenButton(
          QStringLiteral("changeProfileButton"), trEn(QStringLiteral("Değiştir"), QStringLiteral("Change"))))
{
    setObjectName(QStringLiteral("profileSettings"));
    m_unreadText->setObjectName(QStringLiteral("profileUnreadText"));
    m_unreadText->setAlignment(Qt::AlignCenter);
    m_unreadText->setWordWrap(true);
    m_form->setObjectName(QStringLiteral("profileForm"));
    m_username->setObjectName(QStringLiteral("profileUsernameField"));
    m_passwordBox->setObjectName(QStringLiteral("passwordBox"));

    auto *info = new InfoPopupButton(trEn(QStringLiteral("Burayı boş bırakırsanız mevcut şifreniz değişmez"),
        QStringLiteral("If you leave this blank, your current password will not change")));
    auto *boxColumn = new QVBoxLayout(m_passwordBox);
    boxColumn->setContentsMargins(12, 8, 12, 16);
    boxColumn->setSpacing(8);
    boxColumn->addWidget(info, 0, Qt::AlignRight);
    boxColumn->addWidget(m_passwords);

    auto *formColumn = new QVBoxLayout(m_form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(20);
    // The user-name value is set and read through HeldFieldText::set and ::of, while change checks
    // only the controller's raw text for emptiness.
    formColumn->addWidget(HeldFieldText::withNote(m_username->controller(), m_username));
    formColumn->addWidget(m_passwordBox);
    formColumn->addWidget(m_changeButton, 0, Qt::AlignRight);

    auto *body = new QWidget;
    auto *row = new ResponsiveRow(body);
    row->addSpacing(QSize(0, 0), sideSpace);
    auto *middle = new QWidget;
    auto *middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->addWidget(m_unreadText);
    middleColumn->addWidget(m_form);
    row->addWidget(middle, column);
    row->addSpacing(QSize(0, 0), sideSpace);
    addContent(body);

    // An edit to either field recomputes the error line from both texts, so a later edit to the
    // confirmation can clear an error that the password edit raised.
    connect(m_passwords, &NewPasswordFields::passwordEdited, this, &ProfileSettings::validateClientPasswords);
    connect(m_passwords, &NewPasswordFields::confirmationEdited, this, &ProfileSettings::validateClientPasswords);
    connect(m_changeButton, &QPushButton::clicked, this, &ProfileSettings::change);
    connect(&theme(), &ColorNotifire::changed, this, &ProfileSettings::applyTheme);
    applyTheme();
    // m_user is empty here, so the unread text shows and the form stays hidden until the list
    // arrives.
    showState();
    // The read is deferred to the event loop, so it starts after construction has finished.
    QTimer::singleShot(0, this, &ProfileSettings::initUserInfo);
}

QCoro::Task<> ProfileSettings::initUserInfo()
{
    m_loading = true;
    const std::optional<Result<QList<SystemUser>>> read = co_await AccountRequests::readUsers(this);
    // An empty optional ends the task with no popup and no change to what is shown.
    if (!read) {
        co_return;
    }
    m_loading = false;
    const Result<QList<SystemUser>> &reply = *read;
    if (!reply) {
        showErrorPopup(this, theme(), { .message = reply.error() });
        co_return;
    }
    // The first account of the login's exact name. One without an id could not be changed.
    const QString own = device().username().value_or(QString());
    const auto found
        = std::find_if(reply->cbegin(), reply->cend(), [&own](const SystemUser &user) { return user.username == own; });
    // An account without an id is refused here, so m_user, once set, always has one; the 0
    // fallback in editSystemUser is never reached for it.
    if (found == reply->cend() || !found->id) {
        showErrorPopup(this, theme(),
            { .message = trEn(QStringLiteral("Cihazda bu kullanıcı adına ait bir hesap bulunamadı"),
                  QStringLiteral("The device has no account with this user name")) });
        co_return;
    }
    m_user = *found;
    // Only the name goes into the form. The password fields stay empty, which confirmChange reads
    // as keeping the current password.
    HeldFieldText::set(m_username->controller(), m_user->username);
    showState();
}

void ProfileSettings::validateClientPasswords()
{
    // profileLine gives the error text for the pair; change treats a null result as no error.
    m_passwords->setErrorText(
        PasswordRules::profileLine(m_passwords->password()->text(), m_passwords->confirmation()->text()));
}

void ProfileSettings::change()
{
    // The raw controller text is checked, so an empty name stops here before any password check.
    if (m_username->controller()->text().isEmpty()) {
        showErrorPopup(this, theme(),
            { .title = errorTitle(),
                .message
                = trEn(QStringLiteral("Kullanıcı adı boş olamaz"), QStringLiteral("User name cannot be empty")) });
        return;
    }
    // Any non-null error text blocks the change, an empty one included.
    if (!m_passwords->errorText().isNull()) {
        showErrorPopup(this, theme(), { .message = PasswordRules::brokenRulesText() });
        return;
    }
    // The confirmation runs later; the guard skips it if the screen is gone by then.
    QPointer<ProfileSettings> self(this);
    showQuestionPopup(
        [self] {
            if (self) {
                self->confirmChange();
            }
        },
        this,
        trEn(QStringLiteral("Profil ayarlarınız değişecek emin misiniz?"),
            QStringLiteral("Are you sure your profile setting will change?")),
        theme());
}

void ProfileSettings::confirmChange()
{
    // There is nothing to write while no account has been found.
    if (!m_user) {
        return;
    }
    // Every other key goes back as it was read when the screen opened, the password too unless a
    // new one is typed: the account keeps the one the list gave (empty when it gave none).
    SystemUser user = *m_user;
    user.username = HeldFieldText::of(m_username->controller());
    const QString password = m_passwords->password()->text();
    const QString confirmation = m_passwords->confirmation()->text();
    // Text in either field counts as a change. A password with an empty confirmation is therefore
    // checked and refused, not ignored.
    if (!password.isEmpty() || !confirmation.isEmpty()) {
        // The rules are checked again here against the texts as they stand when the change is
        // confirmed.
        if (!PasswordRules::accepts(password, confirmation)) {
            showErrorPopup(this, theme(), { .title = errorTitle(), .message = PasswordRules::brokenRulesText() });
            return;
        }
        user.password = password;
    }
    // The returned task is not awaited; it runs on after confirmChange returns.
    editSystemUser(user);
}

QCoro::Task<> ProfileSettings::editSystemUser(SystemUser user)
{
    // The screen stays as it is afterwards: the account as read, the fields as typed. The task is
    // made before it is awaited: GCC 12 destroys twice a function object built inside co_await.
    QCoro::Task<bool> writing = AccountRequests::write(
        this,
        [user] {
            // The base address and token are read when the lambda runs, not when it is built.
            return fetchSystemUserEdit(
                ConnectedDevice::baseAddress(), ConnectedDevice::token(), user, user.id.value_or(0));
        },
        trEn(QStringLiteral("Kayıt düzenleniyor"), QStringLiteral("Registration is being organized")),
        trEn(QStringLiteral("Kayıt düzenlendi"), QStringLiteral("Registration edited")));
    co_await std::move(writing);
}

void ProfileSettings::showState()
{
    // Exactly one of the two shows: the unread text without an account, the form with one.
    m_unreadText->setVisible(!m_user);
    m_form->setVisible(m_user.has_value());
}

void ProfileSettings::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Runs at start and on every theme change, recolouring the text and the password box border
    // from the current colours.
    m_unreadText->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore())));
    m_passwordBox->setStyleSheet(QStringLiteral("QFrame#passwordBox { border: 1px solid %1; border-radius: 8px; }")
                                     .arg(StyleSheet::color(colors.textcolore2())));
}
