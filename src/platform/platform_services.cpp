#include "platform/platform_services.h"

#include "platform/keychain_secret_store.h"
#include "platform/linux_wifi_gateway.h"
#include "platform/system_file_opener.h"
#include "platform/system_wifi_settings_opener.h"
#include "platform/windows_wifi_gateway.h"
#include "providers/app_context.h"

namespace {

#if !defined(Q_OS_WIN) && !defined(Q_OS_LINUX)
// Systems the application is not made for report no wireless gateway.
class NoWifiGateway : public WifiGateway
{
public:
    Result<std::optional<QString>> gatewayAddress() override { return std::optional<QString>(); }
};
#endif

std::unique_ptr<WifiGateway> systemWifiGateway()
{
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsWifiGateway>();
#elif defined(Q_OS_LINUX)
    return std::make_unique<LinuxWifiGateway>();
#else
    return std::make_unique<NoWifiGateway>();
#endif
}

} // namespace

PlatformServices::PlatformServices(QObject *parent)
    : QObject(parent)
    , m_secretStore(std::make_unique<KeychainSecretStore>())
    , m_wifiGateway(systemWifiGateway())
    , m_wifiSettingsOpener(std::make_unique<SystemWifiSettingsOpener>())
    , m_fileOpener(std::make_unique<SystemFileOpener>())
{ }

PlatformServices::~PlatformServices() = default;

PlatformServices &PlatformServices::instance()
{
    return AppContext::instance()->holder<PlatformServices>();
}

void PlatformServices::setSecretStore(std::unique_ptr<SecretStore> secretStore)
{
    m_secretStore = std::move(secretStore);
}

void PlatformServices::setWifiGateway(std::unique_ptr<WifiGateway> wifiGateway)
{
    m_wifiGateway = std::move(wifiGateway);
}

void PlatformServices::setWifiSettingsOpener(std::unique_ptr<WifiSettingsOpener> wifiSettingsOpener)
{
    m_wifiSettingsOpener = std::move(wifiSettingsOpener);
}

void PlatformServices::setFileOpener(std::unique_ptr<FileOpener> fileOpener)
{
    m_fileOpener = std::move(fileOpener);
}
