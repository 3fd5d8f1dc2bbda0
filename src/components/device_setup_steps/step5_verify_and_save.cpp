/*
 * Builds a read-only summary of the held setup: a general information card, a card with the
 * physical and virtual sensor tables, and a channel card. rebuild discards the whole content and
 * builds it again when the setup holder or the colour theme signals a change. Each card reads the
 * holder's document at build time and turns items into row maps keyed by their JSON field names.
 * summaryTable then gives every table the same breakpoint and a bold card header for the narrow
 * layout.
 */
#include "components/device_setup_steps/step5_verify_and_save.h"

#include "apimodels/json_variant.h"
#include "components/device_setup_steps/step_card.h"
#include "components/korvalis_resposive_table.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/end_of_day_time.h"
#include "extension/number_text.h"
#include "helpers/setup_texts.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Turkish in both languages.
QString yesNo(bool value)
{
    // Used for the two boolean settings of the general information card.
    return value ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString nameOr(const QMap<int, QString> &names, int key, const QString &missing)
{
    // Returns missing when the map has no entry for key.
    return names.value(key, missing);
}

KorvalisResposiveTableColumn column(const char *turkish, const char *english, const char *rowKey,
    KorvalisResposiveTableColumn::CellBuilder cell, int flex = 1)
{
    // flex defaults to 1; the data source and categories columns of the channel card pass 2 to get
    // double width.
    return { .title = text(turkish, english),
        .rowKey = QString::fromLatin1(rowKey),
        .headerStyle = TextStyle { .bold = true },
        .flex = flex,
        .cellBuilder = std::move(cell) };
}

QWidget *textCell(const QString &content)
{
    // Every summary cell carries the "summaryCell" object name.
    return StepCard::cellLabel(content, QStringLiteral("summaryCell"));
}

QWidget *boldHeader(const QString &content)
{
    // The narrow layout's card title: bold, with an 8-pixel left margin.
    QLabel *label = StepCard::cellLabel(content, QStringLiteral("summaryCardTitle"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(8, 0, 0, 0);
    return label;
}

KorvalisResposiveTable *summaryTable(const QString &objectName, QList<KorvalisResposiveTableColumn> columns,
    QList<QVariantMap> rows, KorvalisResposiveTable::RowBuilder header)
{
    KorvalisResposiveTable::Options options;
    options.columns = std::move(columns);
    options.rows = std::move(rows);
    // The same narrow-layout width as the channel step, written here as a literal.
    options.breakpoint = 768;
    options.mobileHeaderBuilder = std::move(header);
    options.headerTextStyle = TextStyle { .bold = true };
    // The table is created without a parent and is owned once it is added to a card's layout.
    auto *table = new KorvalisResposiveTable(std::move(options));
    table->setObjectName(objectName);
    return table;
}

} // namespace

Step5_VerifyAndSave::Step5_VerifyAndSave(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("step5VerifyAndSave"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step5_VerifyAndSave::rebuild);
    // A theme change rebuilds the whole summary, just as a setup change does.
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &Step5_VerifyAndSave::rebuild);
    rebuild();
}

QString Step5_VerifyAndSave::utcFormat(const QString &stored)
{
    // When EndOfDayTime::toLocal cannot convert the stored text, the text is shown unchanged;
    // otherwise the converted time is shown as HH:mm.
    const std::optional<QTime> local = EndOfDayTime::toLocal(stored);
    return local ? local->toString(QStringLiteral("HH:mm")) : stored;
}

void Step5_VerifyAndSave::rebuild()
{
    // The old content is hidden and unparented at once, so it leaves the layout immediately. Its
    // deletion is deferred to the event loop.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // All three cards are built anew from the holder's current document.
    m_content = new QWidget;
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(generalInformation());
    layout->addWidget(sensors());
    layout->addWidget(channels());
    m_layout->addWidget(m_content);
    // Shown now, not when the layout gets round to it: the summary is read straight after a change.
    m_content->show();
}

QWidget *Step5_VerifyAndSave::generalInformation()
{
    const DeviceSetup &setup = setupHolder().setupDetail().setup;
    // The whole general information is a single row; booleans are turned into Evet or Hayır text
    // before the table sees them.
    const QVariantMap row { { QStringLiteral("description"), setup.description },
        { QStringLiteral("save_sensor_error_as_record"), yesNo(setup.saveSensorErrorAsRecord) },
        { QStringLiteral("wait_for_exact_time"), yesNo(setup.waitForExactTime) },
        { QStringLiteral("end_of_day_time"), setup.endOfDayTime } };
    // Shows the row's value for the column's key as text.
    const auto plain = [](const QString &rowKey, const QVariantMap &values) -> QWidget * {
        return textCell(values.value(rowKey).toString());
    };
    // Given in capitals, as shown: upper-casing a mixed-case "i" would give a dotless "I".
    auto *card = new StepCard(text("GENEL BİLGİLER", "GENERAL INFORMATION"));
    card->setObjectName(QStringLiteral("generalInformationCard"));
    card->contentLayout()->addWidget(summaryTable(QStringLiteral("generalInformationTable"),
        { column("Kurulum Adı", "Setup Name", "description", plain),
            column("Sensör Hatalarını Veri Olarak Kaydet", "Save Sensor Errors as Record",
                "save_sensor_error_as_record", plain),
            column("Kayıt için tam saati bekle", "Wait for the exact time for record", "wait_for_exact_time", plain),
            column("Gün Sonu Alma Saati", "End of Day Pickup Time", "end_of_day_time",
                [](const QString &rowKey, const QVariantMap &values) -> QWidget * {
                    // Only the end-of-day time is converted before display; the other columns show
                    // the row values as given.
                    return textCell(utcFormat(values.value(rowKey).toString()));
                }) },
        { row }, [](int, const QVariantMap &values) {
            // In the narrow layout the card is titled by the setup description.
            return boldHeader(values.value(QStringLiteral("description")).toString());
        }));
    return card;
}

QWidget *Step5_VerifyAndSave::sensors()
{
    // A reference into the holder's document; the cell builders below capture only row maps, not
    // this reference.
    const DeviceSetupDetail &detail = setupHolder().setupDetail();
    auto *card = new StepCard(text("sensörler", "sensors"));
    card->setObjectName(QStringLiteral("sensorsSummaryCard"));

    QList<QVariantMap> sensorRows;
    for (const DeviceSensor &sensor : detail.sensors) {
        sensorRows.append(JsonVariant::toVariantMap(sensor.toJson()));
    }
    // Used by both the name cell and the card header, e.g. the sensor's label followed by its type
    // name in square brackets.
    const auto sensorName = [](const QVariantMap &row) -> QString {
        return SetupTexts::sensorLabel(row.value(QStringLiteral("sensor_id")).toInt()) + QStringLiteral(" [")
            + SetupTexts::sensorTypeName(row.value(QStringLiteral("sensor_type")).toInt()) + QLatin1Char(']');
    };
    // A tag label tells the physical table apart from the virtual one within the same card.
    card->contentLayout()->addWidget(StepCard::tagLabel(text("Sensör", "Sensor")));
    card->contentLayout()->addWidget(summaryTable(QStringLiteral("sensorsSummaryTable"),
        { column("Sensör Adı", "Sensor Name", "sensor_id",
              [sensorName](const QString &, const QVariantMap &row) -> QWidget * { return textCell(sensorName(row)); }),
            column("Ölçüm Tipleri", "Measurement Types", "sensor_id",
                [](const QString &, const QVariantMap &row) -> QWidget * {
                    // The measurement types come from the sensor type alone, not from any
                    // per-sensor settings.
                    return textCell(
                        SetupTexts::sensorMeasurementTypes(row.value(QStringLiteral("sensor_type")).toInt()));
                }) },
        sensorRows, [sensorName](int, const QVariantMap &row) { return boldHeader(sensorName(row)); }));

    QList<QVariantMap> virtualRows;
    for (const DeviceVirtualSensor &sensor : detail.virtualSensors) {
        virtualRows.append(JsonVariant::toVariantMap(sensor.toJson()));
    }
    // Gives the virtual sensor's type name in brackets, appended to a label in both the cell and
    // the header.
    const auto typeInBrackets = [](const QVariantMap &row) -> QString {
        return QStringLiteral(" [")
            + SetupTexts::virtualSensorTypeName(row.value(QStringLiteral("sensor_type")).toInt()) + QLatin1Char(']');
    };
    card->contentLayout()->addWidget(StepCard::tagLabel(text("Sanal Sensör", "Virtual Sensor")));
    card->contentLayout()->addWidget(summaryTable(QStringLiteral("virtualSensorsSummaryTable"),
        { column("Sensör Adı", "Sensor Name", "sensor_id",
              [typeInBrackets](const QString &, const QVariantMap &row) -> QWidget * {
                  // In the wide table the name uses the virtual sensor label, while the card
                  // header below uses the plain sensor label.
                  return textCell(SetupTexts::virtualSensorLabel(row.value(QStringLiteral("sensor_id")).toInt())
                      + typeInBrackets(row));
              }),
            column("Ölçüm Tipleri", "Measurement Types", "sensor_id",
                [](const QString &, const QVariantMap &row) -> QWidget * {
                    return textCell(
                        SetupTexts::virtualSensorMeasurementTypes(row.value(QStringLiteral("sensor_type")).toInt()));
                }) },
        virtualRows,
        // The card's header names it a sensor, not a virtual one, as the logger's other clients do.
        [typeInBrackets](int, const QVariantMap &row) {
            return boldHeader(
                SetupTexts::sensorLabel(row.value(QStringLiteral("sensor_id")).toInt()) + typeInBrackets(row));
        }));
    return card;
}

QWidget *Step5_VerifyAndSave::channels()
{
    // The source column captures the document by value, so its cells do not depend on this
    // reference outliving the call.
    const DeviceSetupDetail &detail = setupHolder().setupDetail();
    auto *card = new StepCard(text("Kanal Ayarları", "Channel Setting"));
    card->setObjectName(QStringLiteral("channelsSummaryCard"));
    QList<QVariantMap> rows;
    for (const DeviceChannel &channel : detail.channels) {
        rows.append(JsonVariant::toVariantMap(channel.toJson()));
    }
    // Builds a cell builder from a name-table function and a fallback. The table is fetched again
    // for every cell.
    const auto named = [](QMap<int, QString> (*names)(), const QString &missing) {
        return [names, missing](const QString &rowKey, const QVariantMap &row) -> QWidget * {
            return textCell(nameOr(names(), row.value(rowKey).toInt(), missing));
        };
    };
    // "N/A" is the fallback for the measurement, unit, method and end-of-day names; categories use
    // the localised "Unknown".
    const QString notAvailable = QStringLiteral("N/A");
    const QString unknown = text("Bilinmeyen", "Unknown");
    QList<KorvalisResposiveTableColumn> columns {
        column("Kanal Adı", "Channel Name", "name",
            [](const QString &rowKey, const QVariantMap &row) -> QWidget * {
                return textCell(row.value(rowKey).toString());
            }),
        column("Kanal Ölçüm Tipi", "Channel Measurement Type", "measurement_code_id",
            named(&MeasurementManager::measurementCodeNames, notAvailable)),
        column("Ölçüm Birimi", "Measurement Unit", "unit_id",
            [notAvailable](const QString &rowKey, const QVariantMap &row) -> QWidget * {
                return textCell(measurementUnitNames().value(row.value(rowKey).toInt(), notAvailable));
            }),
        column("Kayıt aralığı", "Recording interval", "interval",
            [](const QString &rowKey, const QVariantMap &row) -> QWidget * {
                // Turkish in both languages.
                return textCell(QString::number(row.value(rowKey).toLongLong()) + QStringLiteral(" dk."));
            }),
        column("Kayıt Methodu", "Recording Method", "record_method",
            named(&MeasurementManager::recordMethodNames, notAvailable)),
        column(
            "Veri Kaynağı", "Data Source", "sensor_id",
            [detail](const QString &, const QVariantMap &row) -> QWidget * {
                return StepCard::dataSourceLabel(
                    SetupTexts::channelDataSource(detail, row.value(QStringLiteral("sensor_id")).toInt(),
                        row.value(QStringLiteral("sensor_channel_id")).toInt()),
                    QStringLiteral("summaryCell"));
            },
            2),
        column("MIN/MAX Değerleri", "MIN/MAX Values", "min_value",
            [](const QString &, const QVariantMap &row) -> QWidget * {
                return textCell(formatReal(row.value(QStringLiteral("min_value")).toDouble()) + QStringLiteral(" / ")
                    + formatReal(row.value(QStringLiteral("max_value")).toDouble()));
            }),
        column("Gün Sonu Methodu", "End of Day Method", "min_max_end_of_day_method",
            named(&MeasurementManager::endOfDayMethodNames, notAvailable)),
        column(
            "Kategoriler", "Categories", "category_id",
            [unknown](const QString &, const QVariantMap &row) -> QWidget * {
                // Category 3 with a name shows as that name followed by "(3)". A category missing
                // from the name table shows as "Unknown (3)", or "Bilinmeyen (3)" in Turkish. The
                // subcategory follows after " / " in the same form.
                const int category = row.value(QStringLiteral("category_id")).toInt();
                const int subCategory = row.value(QStringLiteral("sub_category_id")).toInt();
                return textCell(MeasurementManager::channelCategoriNames().value(category, unknown)
                    + QStringLiteral(" (") + QString::number(category) + QStringLiteral(") / ")
                    + MeasurementManager::channelSubCategoriNames().value(subCategory, unknown) + QStringLiteral(" (")
                    + QString::number(subCategory) + QLatin1Char(')'));
            },
            2),
    };
    // In the narrow layout each channel card is titled by the channel name.
    card->contentLayout()->addWidget(summaryTable(QStringLiteral("channelsSummaryTable"), std::move(columns), rows,
        [](int, const QVariantMap &row) { return boldHeader(row.value(QStringLiteral("name")).toString()); }));
    return card;
}
