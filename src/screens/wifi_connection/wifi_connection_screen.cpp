/*
 * Shows which step of finding a logger on the current WiFi the screen is at, with one body per
 * step in a stacked widget: a waiting column, directions for joining the logger's network, the
 * login card, and an error column. check runs once after construction: it fills the card's
 * remembered values, asks the platform for the wireless gateway and probes that address over HTTP.
 * Each outcome goes through setStatus, which picks the body from the status text and emits
 * statusChanged.
 */
#include "screens/wifi_connection/wifi_connection_screen.h"

#include "api/device_manager/authentication_requests.h"
#include "components/app_icons.h"
#include "components/device_login_card.h"
#include "components/dialogs.h"
#include "components/loading_indicator.h"
#include "components/plain_label.h"
#include "l10n/app_localizations.h"
#include "platform/logger_access_point.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The status texts. The three fixed ones name the steps, and setStatus treats every other text as
// an error message.
QString start()
{
    return QStringLiteral("start");
}

QString noLogger()
{
    return QStringLiteral("false");
}

QString loggerFound()
{
    return QStringLiteral("true");
}

// Opaque ARGB colour of the bold line telling the user that this WiFi is not a logger's.
constexpr QRgb warningRed = 0xFFF44336;

QLabel *centredLabel(const QString &objectName, const QString &text)
{
    // Word wrap with centred alignment makes long translated sentences break into centred lines
    // within the column's width.
    QLabel *label = plainLabel(text, 16);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A column of widgets centred on the page.
QWidget *centredColumn(const QString &objectName, std::initializer_list<QWidget *> widgets)
{
    auto *column = new QWidget;
    column->setObjectName(objectName);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(16);
    for (QWidget *widget : widgets) {
        // Texts take the whole width, so that they wrap at its end, and centre their lines.
        layout->addWidget(widget, 0, qobject_cast<QLabel *>(widget) ? Qt::Alignment() : Qt::AlignHCenter);
    }
    // The stretch after the widgets keeps them together at the top instead of spreading them down
    // the page.
    layout->addStretch();
    return column;
}

} // namespace

WifiConnectionScreen::WifiConnectionScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("WiFi BAĞLANTISI"), QStringLiteral("WiFi CONNECTION")), parent)
    , m_status(start())
    , m_bodies(new QStackedWidget)
{
    setObjectName(QStringLiteral("wifiConnectionScreen"));

    // Each body is built once here; setStatus only switches between them and changes the texts of
    // m_accessPoint and m_error.
    m_checking = centredColumn(QStringLiteral("checkingBody"),
        { centredLabel(QStringLiteral("checkingText"),
              trEn(QStringLiteral("Bağlantı durumu kontrol ediliyor, lütfen bekleyiniz."),
                  QStringLiteral("Checking connection status, please wait."))),
            new LoadingIndicator });

    QLabel *notLogger = centredLabel(QStringLiteral("notLoggerText"),
        trEn(QStringLiteral("Bağlı olduğunuz WiFi, Vantrel cihazına ait değil."),
            QStringLiteral("The WiFi you are connected to does not belong to the Vantrel device.")));
    QFont bold = notLogger->font();
    bold.setBold(true);
    notLogger->setFont(bold);
    notLogger->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(warningRed).name()));
    m_accessPoint = centredLabel(QStringLiteral("accessPointText"), QString());
    QFont italic = m_accessPoint->font();
    italic.setItalic(true);
    m_accessPoint->setFont(italic);
    QPushButton *openSettings = outlinedDialogButton(QStringLiteral("openWifiSettingsButton"),
        trEn(QStringLiteral("WiFi Ayarlarını Aç"), QStringLiteral("Open WiFi Setting")));
    openSettings->setIcon(AppIcons::wifi(QColor::fromRgba(AppColors::outlinedButtonBlue), 24));
    // Opens the system's WiFi settings; joining a network there does not run check again on this
    // screen.
    connect(openSettings, &QPushButton::clicked, this,
        [] { PlatformServices::instance().wifiSettingsOpener().openWifiSettings(); });
    m_notLogger = centredColumn(QStringLiteral("notLoggerBody"),
        { notLogger,
            centredLabel(QStringLiteral("joinText"),
                trEn(QStringLiteral("Vantrel cihazına bağlanmak için WiFi ayarlarına gidiniz."),
                    QStringLiteral("Go to WiFi settings to connect to the Vantrel device."))),
            m_accessPoint, openSettings });

    m_card = new DeviceLoginCard({ QString(), QStringLiteral("wifi_username"), QStringLiteral("wifi_password") },
        trEn(QStringLiteral("Giriş Yapılamadı."), QStringLiteral("Failed to Login.")));

    m_error = centredLabel(QStringLiteral("errorText"), QString());
    m_unexpected = centredColumn(QStringLiteral("unexpectedErrorBody"),
        { centredLabel(QStringLiteral("unexpectedErrorTitle"),
              trEn(QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz"),
                  QStringLiteral("Unexpected error\nPlease try again"))),
            m_error });

    for (QWidget *body : { m_checking, m_notLogger, static_cast<QWidget *>(m_card), m_unexpected }) {
        m_bodies->addWidget(body);
    }
    m_bodies->setObjectName(QStringLiteral("statusBodies"));
    addContent(m_bodies);
    // Shows the checking body and reports the first status before check starts.
    setStatus(start());

    // Runs after the constructor returns, once the event loop turns, so construction finishes
    // before anything is awaited.
    QTimer::singleShot(0, this, [this] { check(); });
}

QCoro::Task<> WifiConnectionScreen::check()
{
    QPointer<WifiConnectionScreen> self(this);
    // The remembered login values are filled first; the guard then covers a screen that was closed
    // while they were read.
    co_await m_card->fillRemembered();
    if (!self) {
        co_return;
    }
    const Result<std::optional<QString>> gateway = PlatformServices::instance().wifiGateway().gatewayAddress();
    // A failure of the platform lookup becomes the status itself, so its text shows in the
    // unexpected-error body.
    if (!gateway) {
        setStatus(gateway.error());
        co_return;
    }
    // A missing gateway and a gateway that does not answer as a logger both lead to the joining
    // directions.
    if (!gateway->has_value()) {
        setStatus(noLogger());
        co_return;
    }
    const QString address = **gateway;
    const bool available = co_await checkDeviceIsAvailable(QStringLiteral("http://") + address);
    if (!self) {
        co_return;
    }
    if (!available) {
        setStatus(noLogger());
        co_return;
    }
    // The address is written before the status changes, so the card already holds it when it
    // becomes the current body.
    m_card->address()->setText(address);
    setStatus(loggerFound());
    showInfoPopup(this,
        trEn(QStringLiteral("Wi-Fi ayarları başarıyla alındı\nIP adresi otomatik olarak dolduruldu."),
            QStringLiteral("Wi-Fi settings received successfully \nIP address automatically filled in.")),
        AppContext::instance()->colorNotifire(), trEn(QStringLiteral("Başarılı"), QStringLiteral("Successful")));
}

void WifiConnectionScreen::setStatus(const QString &status)
{
    m_status = status;
    if (status == start()) {
        m_bodies->setCurrentWidget(m_checking);
    } else if (status == noLogger()) {
        // Read where it is shown, so that a changed setting shows at the next opening.
        m_accessPoint->setText(
            trEn(QStringLiteral("WiFi adı: %1, WiFi şifresi: %2"), QStringLiteral("WiFi name: %1, WiFi password: %2"))
                .arg(LoggerAccessPoint::networkName(), LoggerAccessPoint::password()));
        m_bodies->setCurrentWidget(m_notLogger);
    } else if (status == loggerFound()) {
        m_bodies->setCurrentWidget(m_card);
    } else {
        m_error->setText(status);
        m_bodies->setCurrentWidget(m_unexpected);
    }
    // Emitted on every call, also when the status text has not changed.
    Q_EMIT statusChanged(status);
}
