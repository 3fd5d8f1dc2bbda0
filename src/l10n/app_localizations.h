#pragma once

#include <QString>

// The eighteen named texts of the application, one object per language.
// Exactly one of them is current: the one of the current language, which lives here and nowhere else.
class AppLocalizations
{
public:
    virtual ~AppLocalizations() = default;

    // The current localisation object, or nullptr while no language has been set
    // (before the application object exists, or in a test that has not chosen one). Safe to read
    // from any thread: the request thread and the workers make their failure texts with it.
    static const AppLocalizations *of();

    // "tr" or "en" (any country suffix is ignored); anything else leaves no current localisation.
    static void setCurrentLanguage(const QString &languageCode);
    // "tr", "en", or empty while none is set.
    static QString currentLanguage();
    static bool isTurkish();

    // "en" gives the English object, "tr" the Turkish one, anything else nullptr.
    static const AppLocalizations *lookup(const QString &languageCode);

    virtual QString localeName() const = 0;

    virtual QString error() const = 0;
    virtual QString unexpected_error_try_again() const = 0;
    virtual QString error_file_creation_check_permission() const = 0;
    virtual QString error_selecting_file() const = 0;
    virtual QString failed_to_get_data_from_db() const = 0;
    virtual QString error_communicate_db() const = 0;
    virtual QString error_uploading_file() const = 0;
    virtual QString alarm_setting_couldnt_read() const = 0;
    virtual QString timeout_camera_maynot_connected() const = 0;
    virtual QString failed_to_read_parameter() const = 0;
    virtual QString error_reading_database_files() const = 0;
    virtual QString error_removing_station() const = 0;
    virtual QString failed_importing_data() const = 0;
    virtual QString error_reading_system_setting() const = 0;
    virtual QString failed_to_read_data_from_device() const = 0;
    virtual QString error_creating_database_file() const = 0;
    virtual QString failed_request_send() const = 0;
    virtual QString unable_to_take_photo() const = 0;

protected:
    AppLocalizations() = default;

private:
    // The two languages are used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(AppLocalizations)
};

class AppLocalizationsTr final : public AppLocalizations
{
public:
    QString localeName() const override { return QStringLiteral("tr"); }

    QString error() const override;
    QString unexpected_error_try_again() const override;
    QString error_file_creation_check_permission() const override;
    QString error_selecting_file() const override;
    QString failed_to_get_data_from_db() const override;
    QString error_communicate_db() const override;
    QString error_uploading_file() const override;
    QString alarm_setting_couldnt_read() const override;
    QString timeout_camera_maynot_connected() const override;
    QString failed_to_read_parameter() const override;
    QString error_reading_database_files() const override;
    QString error_removing_station() const override;
    QString failed_importing_data() const override;
    QString error_reading_system_setting() const override;
    QString failed_to_read_data_from_device() const override;
    QString error_creating_database_file() const override;
    QString failed_request_send() const override;
    QString unable_to_take_photo() const override;
};

class AppLocalizationsEn final : public AppLocalizations
{
public:
    QString localeName() const override { return QStringLiteral("en"); }

    QString error() const override;
    QString unexpected_error_try_again() const override;
    QString error_file_creation_check_permission() const override;
    QString error_selecting_file() const override;
    QString failed_to_get_data_from_db() const override;
    QString error_communicate_db() const override;
    QString error_uploading_file() const override;
    QString alarm_setting_couldnt_read() const override;
    QString timeout_camera_maynot_connected() const override;
    QString failed_to_read_parameter() const override;
    QString error_reading_database_files() const override;
    QString error_removing_station() const override;
    QString failed_importing_data() const override;
    QString error_reading_system_setting() const override;
    QString failed_to_read_data_from_device() const override;
    QString error_creating_database_file() const override;
    QString failed_request_send() const override;
    QString unable_to_take_photo() const override;
};

// Every other text of the application is a Turkish/English pair written where it is used:
// this picks the Turkish half when Turkish is current, the English half otherwise.
QString trEn(const QString &turkish, const QString &english);
