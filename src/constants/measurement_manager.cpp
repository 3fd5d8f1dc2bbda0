/*
 * Builds the application's translated name tables into one function-local Tables instance.
 * loadMeasurement rebuilds every member together, each text passed through name so trEn receives
 * its Turkish and English forms, and each getter returns a copy of one member. Until a language is
 * set the members stay empty, and a call made while AppLocalizations::of() is null leaves the last
 * loaded tables in place.
 */
#include "constants/measurement_manager.h"

#include "l10n/app_localizations.h"

namespace {

// One map per kind of name, keyed by the number a reader looks up; popUps alone is keyed by text.
struct Tables
{
    QMap<int, QString> measurementCodeNames;
    QMap<int, QString> recordMethodNames;
    QMap<int, QString> endOfDayMethodNames;
    QMap<int, QString> channelCategoriNames;
    QMap<int, QString> channelSubCategoriNames;
    QMap<int, QString> AnalogInputChannelNames;
    QMap<int, QString> DigitalInputChannelNames;
    QMap<int, QString> offsetWorkingMethodNames;
    QMap<int, QString> valueTypeNames;
    QMap<int, QString> valueTypeCodeNames;
    QMap<int, QString> alarmValueTypeNames;
    // Keyed by the Turkish word rather than a number, so the key is the same in either language.
    NameTable<QString> popUps;
};

Tables &tables()
{
    // Built empty on first use and kept for the whole program; loadMeasurement writes into it and
    // the getters only read it.
    static Tables current;
    return current;
}

// Turkish first, as every text pair of the application.
QString name(const char16_t *turkish, const char16_t *english)
{
    // Both forms are UTF-16 literals, so letters such as "ı" and "ş" reach the QString unchanged.
    return trEn(QString::fromUtf16(turkish), QString::fromUtf16(english));
}

} // namespace

void MeasurementManager::loadMeasurement()
{
    // Without a language there is nothing to choose by, so every table keeps what it held, which
    // before the first load is nothing.
    if (!AppLocalizations::of()) {
        return;
    }
    // The local reference shares the function's name, so the function is reached as ::tables().
    Tables &tables = ::tables();
    // Each assignment replaces the whole map; keys run 0 to 38 without a gap, 0 naming the unknown
    // quantity.
    tables.measurementCodeNames = {
        {0, name(u"Bilinmeyen", u"Unknown")},
        {1, name(u"Hava Nemi", u"Air Humidity")},
        {2, name(u"Hava Basıncı", u"Air Pressure")},
        {3, name(u"Hava Sıcaklığı", u"Air Temperature")},
        {4, name(u"Direkt Radyasyon", u"Direct Radiation")},
        {5, name(u"Elektriksel İletkenlik", u"Electrical Conductivity")},
        {6, name(u"Buharlaşma (Hesaplanmış)", u"Evaporation (Calculated)")},
        {7, name(u"Buharlaşma (Ölçülmüş)", u"Evaporation (Measured)")},
        {8, name(u"Global Radyasyon", u"Global Radiation")},
        {9, name(u"Yaprak Nemi", u"Leaf Wetness")},
        {10, name(u"Hidrojen Gücü", u"pH")},
        {11, name(u"Yağış", u"Precipitation")},
        {12, name(u"Güneşlenme Süresi", u"Sunshine Duration")},
        {13, name(u"Toprak Nemi", u"Soil Moisture")},
        {14, name(u"Kar Seviyesi", u"Snow Depth")},
        {15, name(u"Su Miktarı", u"Water Amount")},
        {16, name(u"Su Debisi", u"Water Flow")},
        {17, name(u"Su Seviyesi", u"Water Level")},
        {18, name(u"Su Hızı", u"Water Speed")},
        {19, name(u"Su Sıcaklığı", u"Water Temperature")},
        {20, name(u"Su Kapasitesi", u"Water Capacity")},
        {21, name(u"Rüzgar Yönü", u"Wind Direction")},
        {22, name(u"Rüzgar Hızı", u"Wind Speed")},
        {23, name(u"Rezervuar Doluluk Oranı", u"Reservoir Fill Rate")},
        {24, name(u"Besleme Voltajı", u"Supply Voltage")},
        {25, name(u"Batarya Voltajı", u"Battery Voltage")},
        {26, name(u"Aç/Kapa Anahtar", u"On/Off Switch")},
        {27, name(u"Bulanıklık", u"Turbidity")},
        {28, name(u"Toplam Asılı Katı Madde", u"Total Suspended Solids")},
        {29, name(u"Toz Konsantrasyonu", u"Dust Concentration")},
        {30, name(u"Aydınlanma", u"Illumination")},
        {31, name(u"Güneş Radyasyonu", u"Solar Radiation")},
        {32, name(u"Çözünmüş Oksijen", u"Dissolved Oxygen")},
        {33, name(u"Kimyasal Oksijen İhtiyacı", u"Chemical Oxygen Demand")},
        {34, name(u"Toplam Organik Karbon", u"Total Organic Carbon")},
        {35, name(u"Platin-Kobalt Renk", u"Platinum-Cobalt Color")},
        {36, name(u"Klorofil", u"Chlorophyll")},
        {37, name(u"Amonyum", u"Ammonium")},
        {38, name(u"Nitrat", u"Nitrate")},
    };
    // Key 0 names the choice not to record; 5 is the last method.
    tables.recordMethodNames = {
        {0, name(u"Kayıt Yapma", u"Do Not Record")},
        {1, name(u"Anlık Veri Kaydet", u"Record Instant Data")},
        {2, name(u"Ortalama Kaydet", u"Record Average")},
        {3, name(u"Toplamı Kaydet", u"Record Total")},
        {4, name(u"Toplam Sıfırdan Büyükse Kaydet", u"Record Total If Greater Than Zero")},
        {5, name(u"Endeks Totalizer", u"Endex Totalizer")},
    };
    tables.endOfDayMethodNames = {
        {0, name(u"Kayıt Yapma", u"Do Not Record")},
        {1, name(u"Anlık Değerleri Kullan", u"Use Instant Values")},
        {2, name(u"Kayıtlı Değerleri Kullan", u"Use Recorded Values")},
    };
    // Categories start at 1, so a lookup of 0 finds no name and is left to the reader's fallback.
    tables.channelCategoriNames = {
        {1, name(u"Akarsu", u"Stream")},
        {2, name(u"Göl", u"Lake")},
        {3, name(u"Baraj", u"Dam")},
        {4, name(u"Kuyu", u"Well")},
        {5, name(u"Sulama Kanalı", u"Irrigation Channel")},
        {6, name(u"Meteoroloji İstasyonu", u"Meteorological Station")},
        {7, name(u"Su Kalitesi", u"Water Quality")},
    };
    // Also starts at 1, where 1 names the absence of a subcategory.
    tables.channelSubCategoriNames = {
        {1, name(u"Alt Kategori Yok", u"No Subcategory")},
        {2, name(u"Ana Cebri Boru", u"Main Pressure Pipe")},
        {3, name(u"Tarımsal Sulama", u"Agricultural Irrigation")},
        {4, name(u"Sağ Sahil Sulama", u"Right Bank Irrigation")},
        {5, name(u"Sol Sahil Sulama", u"Left Bank Irrigation")},
        {6, name(u"Dereye Deşarj", u"Discharge into Stream")},
        {7, name(u"İçme Suyu", u"Drinking Water")},
        {8, name(u"Termik Santral", u"Thermal Power Plant")},
    };
    // Zero-based keys with one-based names: key 0 reads "Analog Input 1", key 5 "Analog Input 6";
    // the digital table below follows the same rule.
    tables.AnalogInputChannelNames = {
        {0, name(u"Analog Giriş 1", u"Analog Input 1")},
        {1, name(u"Analog Giriş 2", u"Analog Input 2")},
        {2, name(u"Analog Giriş 3", u"Analog Input 3")},
        {3, name(u"Analog Giriş 4", u"Analog Input 4")},
        {4, name(u"Analog Giriş 5", u"Analog Input 5")},
        {5, name(u"Analog Giriş 6", u"Analog Input 6")},
    };
    tables.DigitalInputChannelNames = {
        {0, name(u"Dijital Giriş 1", u"Digital Input 1")},
        {1, name(u"Dijital Giriş 2", u"Digital Input 2")},
        {2, name(u"Dijital Giriş 3", u"Digital Input 3")},
        {3, name(u"Dijital Giriş 4", u"Digital Input 4")},
        {4, name(u"Dijital Giriş 5", u"Digital Input 5")},
        {5, name(u"Dijital Giriş 6", u"Digital Input 6")},
    };
    // Key 0 turns the offset off; keys 1 to 4 name the ways it is applied.
    tables.offsetWorkingMethodNames = {
        {0, name(u"Offset Kullanma", u"Don't Use Offset")},
        {1, name(u"Su Seviyesi (Baraj, Nehir, vb.)", u"Water Level (Dam, River, etc.)")},
        {2, name(u"Statik Seviye (Kuyu)", u"Static Level (Well)")},
        {3, name(u"Kanal Değeri ile Topla", u"Add to Channel Value")},
        {4, name(u"Hava Boşluğu İle Yükseklik", u"Height With Air Gap")},
    };
    // valueTypeNames and valueTypeCodeNames share keys 0 to 5, the first holding long labels, the
    // second short ones.
    tables.valueTypeNames = {
        {0, name(u"Bilinmeyen", u"Unknown")},
        {1, name(u"Periyodik", u"Periodic")},
        {2, name(u"Günlük Minimum", u"Daily Minimum")},
        {3, name(u"Günlük Maksimum", u"Daily Maximum")},
        {4, name(u"Günlük Ortalama", u"Daily Average")},
        {5, name(u"Günlük Toplam", u"Daily Total")},
    };
    // Keys 2 and 3 skip name and read "MIN" and "MAX" in both languages; key 5 is upper case in
    // both.
    tables.valueTypeCodeNames = {
        {0, name(u"Bilinmeyen", u"Unknown")},
        {1, name(u"Periyodik", u"Periodic")},
        {2, QStringLiteral("MIN")},
        {3, QStringLiteral("MAX")},
        {4, name(u"Ortalama", u"Average")},
        {5, name(u"TOPLAM", u"TOTAL")},
    };
    // Key 0 is the passive state; by their names, keys 1 and 2 include the threshold value itself.
    tables.alarmValueTypeNames = {
        {0, name(u"Pasif", u"Passive")},
        {1, name(u"Maksimum Alarm (Büyük veya Eşit)", u"Maximum Alarm (Greater or Equal)")},
        {2, name(u"Minimum Alarm (Küçük veya Eşit)", u"Minimum Alarm (Less or Equal)")},
    };
    // The dialogs look their button words up by the Turkish form.
    tables.popUps = {
        {QStringLiteral("Hata"), name(u"Hata", u"Error")},
        {QStringLiteral("Anladım"), name(u"Anladım", u"Understand")},
        {QStringLiteral("Başarılı"), name(u"Başarılı", u"Successful")},
        {QStringLiteral("İptal"), name(u"İptal", u"Cancel")},
        {QStringLiteral("Onayla"), name(u"Onayla", u"Confirm")},
    };
}

// Each getter copies the map out; QMap shares its data until either copy changes, so the copy is
// cheap, and a later loadMeasurement gives the static a new map without touching copies already
// handed out.
QMap<int, QString> MeasurementManager::measurementCodeNames()
{
    return tables().measurementCodeNames;
}

QMap<int, QString> MeasurementManager::recordMethodNames()
{
    return tables().recordMethodNames;
}

QMap<int, QString> MeasurementManager::endOfDayMethodNames()
{
    return tables().endOfDayMethodNames;
}

QMap<int, QString> MeasurementManager::channelCategoriNames()
{
    return tables().channelCategoriNames;
}

QMap<int, QString> MeasurementManager::channelSubCategoriNames()
{
    return tables().channelSubCategoriNames;
}

QMap<int, QString> MeasurementManager::AnalogInputChannelNames()
{
    return tables().AnalogInputChannelNames;
}

QMap<int, QString> MeasurementManager::DigitalInputChannelNames()
{
    return tables().DigitalInputChannelNames;
}

QMap<int, QString> MeasurementManager::offsetWorkingMethodNames()
{
    return tables().offsetWorkingMethodNames;
}

QMap<int, QString> MeasurementManager::valueTypeNames()
{
    return tables().valueTypeNames;
}

QMap<int, QString> MeasurementManager::valueTypeCodeNames()
{
    return tables().valueTypeCodeNames;
}

QMap<int, QString> MeasurementManager::alarmValueTypeNames()
{
    return tables().alarmValueTypeNames;
}

// A dialog asking for "İptal" gets whichever form trEn chose for that word at the last load.
NameTable<QString> MeasurementManager::popUps()
{
    return tables().popUps;
}
