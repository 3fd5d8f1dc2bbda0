#include "l10n/app_localizations.h"

#include <atomic>

namespace {
// Written on the interface thread when the language changes; read on any thread, since failure
// texts are made where the request or the work that failed runs.
std::atomic<const AppLocalizations *> current = nullptr;
}

const AppLocalizations *AppLocalizations::of()
{
    return current.load(std::memory_order_acquire);
}

const AppLocalizations *AppLocalizations::lookup(const QString &languageCode)
{
    static const AppLocalizationsTr turkish;
    static const AppLocalizationsEn english;
    // The country is ignored: "tr_TR" and "en-GB" are accepted.
    const QString language = languageCode.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("tr")) {
        return &turkish;
    }
    if (language == QLatin1String("en")) {
        return &english;
    }
    return nullptr;
}

void AppLocalizations::setCurrentLanguage(const QString &languageCode)
{
    current.store(lookup(languageCode), std::memory_order_release);
}

QString AppLocalizations::currentLanguage()
{
    const AppLocalizations *localizations = of();
    return localizations ? localizations->localeName() : QString();
}

bool AppLocalizations::isTurkish()
{
    const AppLocalizations *localizations = of();
    return localizations && localizations->localeName() == QLatin1String("tr");
}

QString trEn(const QString &turkish, const QString &english)
{
    return AppLocalizations::isTurkish() ? turkish : english;
}

QString AppLocalizationsTr::error() const
{
    return QStringLiteral("Hata");
}

QString AppLocalizationsTr::unexpected_error_try_again() const
{
    return QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz");
}

QString AppLocalizationsTr::error_file_creation_check_permission() const
{
    return QStringLiteral("Cihazınızda yerel dosya oluşturulamadı\nAyarlardan uygulama izinlerini kontrol ediniz");
}

QString AppLocalizationsTr::error_selecting_file() const
{
    return QStringLiteral("Dosya Seçerken Hata\nLütfen tekrar deneyin");
}

QString AppLocalizationsTr::failed_to_get_data_from_db() const
{
    return QStringLiteral("Database'den veriler getirilemedi!");
}

QString AppLocalizationsTr::error_communicate_db() const
{
    return QStringLiteral("Database ile iletişim kurarken hata");
}

QString AppLocalizationsTr::error_uploading_file() const
{
    return QStringLiteral("Dosya yüklerken hata");
}

QString AppLocalizationsTr::alarm_setting_couldnt_read() const
{
    return QStringLiteral("Alarm ayarları okunamadı. Tekrar deneyiniz!");
}

QString AppLocalizationsTr::timeout_camera_maynot_connected() const
{
    return QStringLiteral("Zaman aşımı\nKamera bağlı olmayabilir!");
}

QString AppLocalizationsTr::failed_to_read_parameter() const
{
    return QStringLiteral("Parametreler Okunamadı!");
}

QString AppLocalizationsTr::error_reading_database_files() const
{
    return QStringLiteral("DB Dosyaları okunurken hata");
}

QString AppLocalizationsTr::error_removing_station() const
{
    return QStringLiteral("İstasyon silinirken hata");
}

QString AppLocalizationsTr::failed_importing_data() const
{
    return QStringLiteral("Veri içeri aktarılamadı");
}

QString AppLocalizationsTr::error_reading_system_setting() const
{
    return QStringLiteral("Sistem ayarları okunurken hata");
}

QString AppLocalizationsTr::failed_to_read_data_from_device() const
{
    return QStringLiteral("Cihazdan veri okunamadı. Tekrar deneyiniz!");
}

QString AppLocalizationsTr::error_creating_database_file() const
{
    return QStringLiteral("DB dosyası oluşturulurken hata");
}

QString AppLocalizationsTr::failed_request_send() const
{
    return QStringLiteral("İstek yollanamadı");
}

QString AppLocalizationsTr::unable_to_take_photo() const
{
    return QStringLiteral("Fotoğraf Çekilemedi");
}

QString AppLocalizationsEn::error() const
{
    return QStringLiteral("Error");
}

QString AppLocalizationsEn::unexpected_error_try_again() const
{
    return QStringLiteral("Unexpected error\nPlease try again");
}

QString AppLocalizationsEn::error_file_creation_check_permission() const
{
    return QStringLiteral("Failed to create local file on your device\nCheck application permissions in settings");
}

QString AppLocalizationsEn::error_selecting_file() const
{
    return QStringLiteral("Error Selecting File\nPlease try again");
}

QString AppLocalizationsEn::failed_to_get_data_from_db() const
{
    return QStringLiteral("Failed to retrieve data from the database!");
}

QString AppLocalizationsEn::error_communicate_db() const
{
    return QStringLiteral("Error communicating with database");
}

QString AppLocalizationsEn::error_uploading_file() const
{
    return QStringLiteral("Error uploading file");
}

QString AppLocalizationsEn::alarm_setting_couldnt_read() const
{
    return QStringLiteral("Alarm settings could not be read. Try again!");
}

QString AppLocalizationsEn::timeout_camera_maynot_connected() const
{
    return QStringLiteral("Timeout\nCamera may not be connected!");
}

QString AppLocalizationsEn::failed_to_read_parameter() const
{
    return QStringLiteral("Parameters Could Not Be Read!");
}

QString AppLocalizationsEn::error_reading_database_files() const
{
    return QStringLiteral("Error reading DB Files");
}

QString AppLocalizationsEn::error_removing_station() const
{
    return QStringLiteral("Error deleting the station");
}

QString AppLocalizationsEn::failed_importing_data() const
{
    return QStringLiteral("Failed to import data");
}

QString AppLocalizationsEn::error_reading_system_setting() const
{
    return QStringLiteral("Error reading system settings");
}

QString AppLocalizationsEn::failed_to_read_data_from_device() const
{
    return QStringLiteral("Failed to read data from the device. Try again!");
}

QString AppLocalizationsEn::error_creating_database_file() const
{
    return QStringLiteral("Error creating DB file");
}

QString AppLocalizationsEn::failed_request_send() const
{
    return QStringLiteral("Request failed to send");
}

QString AppLocalizationsEn::unable_to_take_photo() const
{
    return QStringLiteral("Unable to take a photo");
}
