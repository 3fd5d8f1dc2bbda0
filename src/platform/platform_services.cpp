/*
 * Builds the application's set of platform services. The wireless gateway and display-sleep
 * inhibitor are chosen at compile time for Windows, Linux or other systems. The set owns each
 * service through a unique pointer, and the accessors hand out references to them.
 */
#include "platform/platform_services.h"

#include "platform/keychain_secret_store.h"
#include "platform/linux_wifi_gateway.h"
#include "platform/screen_saver_inhibitor.h"
#include "platform/system_file_opener.h"
#include "platform/system_file_picker.h"
#include "platform/system_file_sharer.h"
#include "platform/system_wifi_settings_opener.h"
#include "platform/windows_display_sleep_inhibitor.h"
#include "platform/windows_wifi_gateway.h"
#include "providers/app_context.h"

namespace {

#if !defined(Q_OS_WIN) && !defined(Q_OS_LINUX)
// Systems the application is not made for report no wireless gateway.
class NoWifiGateway : public WifiGateway
{
public:
    // Gives a success with no address, the same answer a Linux machine without a wireless default
    // route gives.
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

// Windows has its own inhibitor; every other system, Linux included, goes through the freedesktop
// screen saver service on the session bus.
std::unique_ptr<DisplaySleepInhibitor> systemDisplaySleepInhibitor()
{
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsDisplaySleepInhibitor>();
#else
    return std::make_unique<ScreenSaverInhibitor>();
#endif
}

} // namespace

// Every service is made here, so the accessors, which dereference without a check, never see an
// empty pointer. A setter must therefore never be handed null.
PlatformServices::PlatformServices(QObject *parent)
    : QObject(parent)
    , m_secretStore(std::make_unique<KeychainSecretStore>())
    , m_wifiGateway(systemWifiGateway())
    , m_wifiSettingsOpener(std::make_unique<SystemWifiSettingsOpener>())
    , m_fileOpener(std::make_unique<SystemFileOpener>())
    , m_filePicker(std::make_unique<SystemFilePicker>())
    , m_fileSharer(std::make_unique<SystemFileSharer>())
    , m_displaySleepInhibitor(systemDisplaySleepInhibitor())
{ }

PlatformServices::~PlatformServices() = default;

PlatformServices &PlatformServices::instance()
{
    return AppContext::instance()->holder<PlatformServices>();
}

// The replaced service is destroyed at once, so a reference taken earlier from the matching
// accessor must not be used after this call. The same holds for every setter below.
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

void PlatformServices::setFilePicker(std::unique_ptr<FilePicker> filePicker)
{
    m_filePicker = std::move(filePicker);
}

void PlatformServices::setFileSharer(std::unique_ptr<FileSharer> fileSharer)
{
    m_fileSharer = std::move(fileSharer);
}

void PlatformServices::setDisplaySleepInhibitor(std::unique_ptr<DisplaySleepInhibitor> displaySleepInhibitor)
{
    m_displaySleepInhibitor = std::move(displaySleepInhibitor);
}
