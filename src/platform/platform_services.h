#pragma once

#include "platform/display_sleep_inhibitor.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"
#include "platform/file_sharer.h"
#include "platform/secret_store.h"
#include "platform/wifi_gateway.h"
#include "platform/wifi_settings_opener.h"

#include <QObject>

#include <memory>

// The platform services the screens use: one set per application, an AppContext holder. It starts
// with the system's own implementations; tests and the screenshot tool put their doubles in place
// before they build a screen.
class PlatformServices : public QObject
{
    Q_OBJECT

public:
    explicit PlatformServices(QObject *parent = nullptr);
    ~PlatformServices() override;

    // The services of the living application object.
    static PlatformServices &instance();

    SecretStore &secretStore() const { return *m_secretStore; }
    WifiGateway &wifiGateway() const { return *m_wifiGateway; }
    WifiSettingsOpener &wifiSettingsOpener() const { return *m_wifiSettingsOpener; }
    FileOpener &fileOpener() const { return *m_fileOpener; }
    FilePicker &filePicker() const { return *m_filePicker; }
    FileSharer &fileSharer() const { return *m_fileSharer; }
    DisplaySleepInhibitor &displaySleepInhibitor() const { return *m_displaySleepInhibitor; }

    void setSecretStore(std::unique_ptr<SecretStore> secretStore);
    void setWifiGateway(std::unique_ptr<WifiGateway> wifiGateway);
    void setWifiSettingsOpener(std::unique_ptr<WifiSettingsOpener> wifiSettingsOpener);
    void setFileOpener(std::unique_ptr<FileOpener> fileOpener);
    void setFilePicker(std::unique_ptr<FilePicker> filePicker);
    void setFileSharer(std::unique_ptr<FileSharer> fileSharer);
    void setDisplaySleepInhibitor(std::unique_ptr<DisplaySleepInhibitor> displaySleepInhibitor);

private:
    std::unique_ptr<SecretStore> m_secretStore;
    std::unique_ptr<WifiGateway> m_wifiGateway;
    std::unique_ptr<WifiSettingsOpener> m_wifiSettingsOpener;
    std::unique_ptr<FileOpener> m_fileOpener;
    std::unique_ptr<FilePicker> m_filePicker;
    std::unique_ptr<FileSharer> m_fileSharer;
    std::unique_ptr<DisplaySleepInhibitor> m_displaySleepInhibitor;
};
