/*
 * A login card with address, username and password fields and a connect button. fillRemembered
 * fills the address and username from QSettings and the password from the platform's secret store.
 * connectToDevice saves the entries through remember, awaits fetchLogin, and on success records
 * the authentication with the device manager notifier and pushes the device info screen. Both
 * coroutines hold a QPointer and stop if the card is destroyed during a co_await. An empty
 * addressKey means the address is neither read nor written.
 */
#include "components/device_login_card.h"

#include "api/device_manager/authentication_requests.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/luvo_text_field_password.h"
#include "components/navigator.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/device_info_screen.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

DeviceLoginCard::DeviceLoginCard(RememberedLogin remembered, QString failureTitle, QWidget *parent)
    : QFrame(parent)
    , m_remembered(std::move(remembered))
    , m_failureTitle(std::move(failureTitle))
{
    setObjectName(QStringLiteral("deviceLoginCard"));
    const QString addressText
        = trEn(QStringLiteral("Cihaz IP & Host Adresi"), QStringLiteral("Device IP & Host Address"));
    // removeBlanksFromAddress is the field's callback and receives its text.
    m_address = new LuvoTextFieldDefault(
        addressText, addressText, AppIcons::language, [this](const QString &text) { removeBlanksFromAddress(text); });
    m_address->setObjectName(QStringLiteral("addressField"));
    const QString usernameText = trEn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Username"));
    m_username = new LuvoTextFieldDefault(usernameText, usernameText, AppIcons::account);
    m_username->setObjectName(QStringLiteral("usernameField"));
    const QString passwordText = trEn(QStringLiteral("Şifre"), QStringLiteral("Password"));
    m_password = new LuvoTextFieldPassword(passwordText, passwordText);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_connect = outlinedDialogButton(
        QStringLiteral("connectButton"), trEn(QStringLiteral("Cihaza Bağlan"), QStringLiteral("Connect to Device")));
    connect(m_connect, &QPushButton::clicked, this, [this] { connectToDevice(); });
    // Enter after the password is how people finish a login form.
    connect(m_password->controller(), &QLineEdit::returnPressed, m_connect, &QPushButton::click);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addWidget(m_address);
    layout->addWidget(m_username);
    layout->addWidget(m_password);
    layout->addWidget(m_connect, 0, Qt::AlignRight);

    // Styled now, and again on each theme change.
    applyTheme();
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &DeviceLoginCard::applyTheme);
}

QLineEdit *DeviceLoginCard::address() const
{
    return m_address->controller();
}

QLineEdit *DeviceLoginCard::username() const
{
    return m_username->controller();
}

QLineEdit *DeviceLoginCard::password() const
{
    return m_password->controller();
}

QCoro::Task<> DeviceLoginCard::fillRemembered()
{
    // Checked after the co_await: the card may be destroyed while the secret is read.
    QPointer<DeviceLoginCard> self(this);
    // The preferences are read at once, before the user can type anything.
    const QSettings settings;
    if (!m_remembered.addressKey.isEmpty()) {
        m_address->controller()->setText(settings.value(m_remembered.addressKey).toString());
    }
    m_username->controller()->setText(settings.value(m_remembered.usernameKey).toString());
    // Protected storage may take a while (a keyring can ask to be unlocked) while the user already
    // types: the remembered password fills the field only while nothing has changed its text.
    QLineEdit *field = m_password->controller();
    // Shared so that the lambda and the coroutine see the same flag.
    auto typed = std::make_shared<bool>(false);
    const QMetaObject::Connection watch
        = connect(field, &QLineEdit::textChanged, this, [typed] { *typed = true; });
    const std::optional<QString> password
        = co_await PlatformServices::instance().secretStore().read(m_remembered.passwordKey);
    // If the card is gone, no field is touched.
    if (!self) {
        co_return;
    }
    // Disconnected before the card's own setText, which would otherwise count as typing.
    disconnect(watch);
    if (!*typed) {
        // A missing secret empties the field.
        field->setText(password.value_or(QString()));
    }
}

void DeviceLoginCard::removeBlanksFromAddress(const QString &text)
{
    // A text without spaces is left alone; a second call made for this method's own setText, if
    // the field reports it, ends here.
    if (!text.contains(QLatin1Char(' '))) {
        return;
    }
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    m_address->controller()->setText(compact);
    // Puts the cursor at the end without selecting, after setText has replaced the text.
    m_address->controller()->end(false);
}

void DeviceLoginCard::remember() const
{
    QSettings settings;
    const QString address = m_address->controller()->text();
    // Empty fields are not saved, so a blank entry keeps the remembered value.
    if (!m_remembered.addressKey.isEmpty() && !address.isEmpty()) {
        settings.setValue(m_remembered.addressKey, address);
    }
    const QString username = m_username->controller()->text();
    if (!username.isEmpty()) {
        settings.setValue(m_remembered.usernameKey, username);
    }
    const QString password = m_password->controller()->text();
    if (!password.isEmpty()) {
        // Not awaited: the login neither waits for it nor depends on it.
        PlatformServices::instance().secretStore().write(m_remembered.passwordKey, password);
    }
}

QCoro::Task<> DeviceLoginCard::connectToDevice()
{
    QPointer<DeviceLoginCard> self(this);
    ColorNotifire &theme = AppContext::instance()->colorNotifire();
    const QString address = m_address->controller()->text();
    const QString username = m_username->controller()->text();
    const QString password = m_password->controller()->text();
    // Saved before the attempt, so the entries are kept even when the login fails.
    remember();

    const DialogHandle loading
        = showLoadingDialog(this, theme, trEn(QStringLiteral("Giriş yapılıyor.."), QStringLiteral("Login..")));
    const Result<LoginResponse> answer = co_await fetchLogin(QStringLiteral("http://") + address, username, password);
    // Closed before the self check, so the loading dialog goes even if the card is gone.
    loading.close();
    if (!self) {
        co_return;
    }
    if (!answer) {
        // The popup shows this card's failure title with the error text.
        showErrorPopup(this, theme, { m_failureTitle, answer.error() });
        co_return;
    }
    AppContext::instance()->deviceManagerNotifier().makeAuthentication(
        address, answer->token, answer->username, answer->userType);
    // Without a Navigator above the card, nothing is pushed.
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new Device_Info_Screen);
    }
}

void DeviceLoginCard::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    // The object-name selector keeps the background and radius to the card and off its child
    // frames.
    setStyleSheet(QStringLiteral("QFrame#deviceLoginCard { background: %1; border-radius: 12px; }")
                      .arg(StyleSheet::color(colors.containcolore1())));
}
