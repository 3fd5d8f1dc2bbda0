/*
 * Checks the localization layer: the named error texts for English and Turkish, which language
 * codes are accepted as the current language, the rule that picks one of two texts, how a list of
 * preferred system languages resolves, the fixed language list, and how the chosen locale is saved
 * in settings. The current language is shared static state, so cleanup clears it after every test
 * function and one test's language never leaks into the next. Each `_data` function builds rows
 * whose columns the test function of the same name fetches by name.
 */
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/language.h"
#include "l10n/locale_manager.h"
#include "support/test_environment.h"

#include <QSettings>
#include <QTest>

class TestL10n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this after every test function. The "empty" row of
    // onlyTurkishAndEnglishAreAccepted shows that an empty code leaves no current language and
    // makes of() return null.
    void cleanup() { AppLocalizations::setCurrentLanguage(QString()); }

    void namedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // The order here must match the order of the accessor list in namedTexts, because rows
        // carry only an index into that list. A new text goes at the same position in both lists.
        const QList<std::pair<QString, QString>> texts{
            {QStringLiteral("Error"), QStringLiteral("Hata")},
            {QStringLiteral("Unexpected error\nPlease try again"), QStringLiteral("Beklenmedik bir hata\nLütfen tekrar deneyiniz")},
            {QStringLiteral("Failed to create local file on your device\nCheck application permissions in settings"),
             QStringLiteral("Cihazınızda yerel dosya oluşturulamadı\nAyarlardan uygulama izinlerini kontrol ediniz")},
            {QStringLiteral("Error Selecting File\nPlease try again"), QStringLiteral("Dosya Seçerken Hata\nLütfen tekrar deneyin")},
            {QStringLiteral("Failed to retrieve data from the database!"), QStringLiteral("Database'den veriler getirilemedi!")},
            {QStringLiteral("Error communicating with database"), QStringLiteral("Database ile iletişim kurarken hata")},
            {QStringLiteral("Error uploading file"), QStringLiteral("Dosya yüklerken hata")},
            {QStringLiteral("Alarm settings could not be read. Try again!"), QStringLiteral("Alarm ayarları okunamadı. Tekrar deneyiniz!")},
            {QStringLiteral("Timeout\nCamera may not be connected!"), QStringLiteral("Zaman aşımı\nKamera bağlı olmayabilir!")},
            {QStringLiteral("Parameters Could Not Be Read!"), QStringLiteral("Parametreler Okunamadı!")},
            {QStringLiteral("Error reading DB Files"), QStringLiteral("DB Dosyaları okunurken hata")},
            {QStringLiteral("Error deleting the station"), QStringLiteral("İstasyon silinirken hata")},
            {QStringLiteral("Failed to import data"), QStringLiteral("Veri içeri aktarılamadı")},
            {QStringLiteral("Error reading system settings"), QStringLiteral("Sistem ayarları okunurken hata")},
            {QStringLiteral("Failed to read data from the device. Try again!"), QStringLiteral("Cihazdan veri okunamadı. Tekrar deneyiniz!")},
            {QStringLiteral("Error creating DB file"), QStringLiteral("DB dosyası oluşturulurken hata")},
            {QStringLiteral("Request failed to send"), QStringLiteral("İstek yollanamadı")},
            {QStringLiteral("Unable to take a photo"), QStringLiteral("Fotoğraf Çekilemedi")},
        };
        // Each pair gives two rows. For example, i = 0 gives "en-0" expecting "Error" and "tr-0"
        // expecting "Hata". The Turkish rows use "tr-TR" so that a region-qualified code is also
        // checked to reach Turkish.
        for (int i = 0; i < texts.size(); ++i) {
            QTest::addRow("en-%d", i) << QStringLiteral("en") << i << texts[i].first;
            QTest::addRow("tr-%d", i) << QStringLiteral("tr-TR") << i << texts[i].second;
        }
    }

    void namedTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, index);
        QFETCH(QString, expected);

        AppLocalizations::setCurrentLanguage(language);
        // of() is read only after the language is set. The QVERIFY guards the dereferences below.
        const AppLocalizations *l = AppLocalizations::of();
        QVERIFY(l);
        const QStringList all{
            l->error(), l->unexpected_error_try_again(), l->error_file_creation_check_permission(),
            l->error_selecting_file(), l->failed_to_get_data_from_db(), l->error_communicate_db(),
            l->error_uploading_file(), l->alarm_setting_couldnt_read(), l->timeout_camera_maynot_connected(),
            l->failed_to_read_parameter(), l->error_reading_database_files(), l->error_removing_station(),
            l->failed_importing_data(), l->error_reading_system_setting(), l->failed_to_read_data_from_device(),
            l->error_creating_database_file(), l->failed_request_send(), l->unable_to_take_photo(),
        };
        // The count check fails if an accessor is added here without a text in the data function,
        // before any index is used.
        QCOMPARE(all.size(), 18);
        QCOMPARE(all.at(index), expected);
    }

    void onlyTurkishAndEnglishAreAccepted_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("current");
        // A region suffix with either "_" or "-" is reduced to the base code. "de" is not accepted
        // and leaves the current language empty, as the empty code does.
        QTest::newRow("tr") << QStringLiteral("tr") << QStringLiteral("tr");
        QTest::newRow("tr_TR") << QStringLiteral("tr_TR") << QStringLiteral("tr");
        QTest::newRow("en-GB") << QStringLiteral("en-GB") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void onlyTurkishAndEnglishAreAccepted()
    {
        QFETCH(QString, code);
        QFETCH(QString, current);
        AppLocalizations::setCurrentLanguage(code);
        QCOMPARE(AppLocalizations::currentLanguage(), current);
        // of() is non-null exactly when an accepted language became current.
        QCOMPARE(AppLocalizations::of() != nullptr, !current.isEmpty());
    }

    void pairRulePicksByCurrentLanguage()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("tr"));
        // trEn takes the Turkish text first and the English text second, and returns the one for
        // the current language.
        QCOMPARE(trEn(QStringLiteral("Yenile"), QStringLiteral("Refresh")), QStringLiteral("Yenile"));
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(trEn(QStringLiteral("Yenile"), QStringLiteral("Refresh")), QStringLiteral("Refresh"));
    }

    void resolveSystemLanguage_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("resolved");
        // resolve walks the list in order and takes the first entry whose base language is
        // supported. For example, "de-DE, en-GB" skips de and returns "en". When nothing matches,
        // including an empty list, the result is "tr".
        QTest::newRow("turkish") << QStringList{QStringLiteral("tr-TR")} << QStringLiteral("tr");
        QTest::newRow("english") << QStringList{QStringLiteral("en-US")} << QStringLiteral("en");
        QTest::newRow("german only") << QStringList{QStringLiteral("de-DE")} << QStringLiteral("tr");
        QTest::newRow("german then english") << QStringList{QStringLiteral("de-DE"), QStringLiteral("en-GB")} << QStringLiteral("en");
        QTest::newRow("none") << QStringList{} << QStringLiteral("tr");
    }

    void resolveSystemLanguage()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, resolved);
        QCOMPARE(L10n::resolve(preferred), resolved);
    }

    void languageList()
    {
        // The order matters: languageList puts Turkish at index 0 and English at index 1, matching
        // all().
        QCOMPARE(L10n::all(), (QStringList{QStringLiteral("tr"), QStringLiteral("en")}));
        const QList<Language> list = Language::languageList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].flag, QStringLiteral("🇹🇷"));
        QCOMPARE(list[0].name, QStringLiteral("Türkçe"));
        QCOMPARE(list[0].languageCode, QStringLiteral("tr"));
        QCOMPARE(list[1].flag, QStringLiteral("🇬🇧"));
        QCOMPARE(list[1].name, QStringLiteral("English"));
        QCOMPARE(list[1].languageCode, QStringLiteral("en"));
    }

    void savedLocaleIsRemembered()
    {
        TestEnvironment environment;
        // When nothing has been saved, the result is std::nullopt rather than an empty string.
        QCOMPARE(LocaleManager::getSavedLocale(), std::nullopt);
        LocaleManager::saveLocale(QStringLiteral("en"));
        QCOMPARE(LocaleManager::getSavedLocale(), std::optional<QString>(QStringLiteral("en")));
        // The choice lives under the "selected_language" key of the default QSettings, which is
        // read directly here.
        QCOMPARE(QSettings().value(QStringLiteral("selected_language")).toString(), QStringLiteral("en"));
        // A second save replaces the first.
        LocaleManager::saveLocale(QStringLiteral("tr"));
        QCOMPARE(LocaleManager::getSavedLocale(), std::optional<QString>(QStringLiteral("tr")));
    }
};

// Needs only QCoreApplication, because no widgets are created.
QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
