/*
 * Builds the wizard step that lists the sensors connected to the logger, as a table on a StepCard.
 * Its add link opens a dialog with one tile per type in AvaibleSensorList; choosing a tile appends
 * a sensor with the next free id and the standard starting settings. A row's delete control asks
 * first, then drops every sensor with that id. Each of these writes a whole new sensor list to the
 * holder. The holder's changed signal runs rebuild, which replaces the table with one built from
 * the sensors' JSON; an opened row shows that type's settings form.
 */
#include "components/device_setup_steps/step2_choose_connected_sensors.h"

#include "apimodels/json_variant.h"
#include "components/device_setup_steps/sensor_step_parts.h"
#include "components/device_setup_steps/step_card.h"
#include "components/korvalis_resposive_table.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "components/sensor_settings/sensor_forms.h"
#include "constants/measurement_manager.h"
#include "constants/sensor_catalogue.h"
#include "helpers/sensor_ids.h"
#include "helpers/setup_texts.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_setup_notifier.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// The settings text of a sensor just added, whatever its type; its form replaces it on Apply.
const QString newSensorSettings = QStringLiteral("{\"channel_count\":5}");

// The second line of a type's tile: what it measures, or that the user defines it.
QString tileDescription(const SensorInfo &info)
{
    // Types whose channel count is dynamic have no fixed measurements to list, so they show this
    // line instead.
    if (info.hasDynamicChannelCount) {
        // Turkish in both languages.
        return QStringLiteral("sensör parametrelerini kullanıcı tanımlar");
    }
    const QMap<int, QString> names = MeasurementManager::measurementCodeNames();
    QStringList codes;
    for (const MeasurementCode code : info.measurementCodes) {
        // Codes with no known name show as "N/A"; the names keep the order of measurementCodes, so
        // two codes read "A, B".
        codes.append(names.value(std::to_underlying(code), QStringLiteral("N/A")));
    }
    return codes.join(QStringLiteral(", "));
}

} // namespace

Step2_ChooseConnectedSensors::Step2_ChooseConnectedSensors(QWidget *parent)
    : QWidget(parent)
    // Given in capitals, as shown: upper-casing a mixed-case "i" would give a dotless "I".
    , m_card(new StepCard(text("CİHAZA BAĞLI SENSÖRLERİ EKLEYİNİZ", "ADD SENSORS CONNECTED TO THE DEVICE")))
{
    setObjectName(QStringLiteral("step2ConnectedSensors"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card->setObjectName(QStringLiteral("connectedSensorsCard"));
    layout->addWidget(m_card);
    QPushButton *addButton
        = m_card->addHeaderLink(QStringLiteral("addSensorButton"), text("Sensör Ekle", "Add Sensor"));

    connect(addButton, &QPushButton::clicked, this, &Step2_ChooseConnectedSensors::showAddSensorPopup);
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step2_ChooseConnectedSensors::rebuild);
    rebuild();
}

int Step2_ChooseConnectedSensors::nextSensorId(const DeviceSetupDetail &detail)
{
    return SensorIds::nextSensorId(detail);
}

void Step2_ChooseConnectedSensors::showAddSensorPopup()
{
    QList<SensorStepParts::TypeTile> tiles;
    for (const SensorInfo &info : AvaibleSensorList()) {
        // Each tile's object name carries its type's numeric identifier, so every tile has a name
        // of its own.
        tiles.append({ .objectName = QStringLiteral("sensorTile_%1").arg(std::to_underlying(info.identifier)),
            .name = info.name,
            .description = tileDescription(info),
            .chosen = [self = QPointer(this), info] {
                if (self) {
                    self->addItemToList(info);
                }
            } });
    }
    SensorStepParts::showTypeDialog(
        this, QStringLiteral("addSensorDialog"), text("Lütfen Sensör Seçiniz", "Please Select Sensor"), tiles);
}

void Step2_ChooseConnectedSensors::addItemToList(const SensorInfo &info)
{
    DeviceSetupNotifier &holder = setupHolder();
    DeviceSensor sensor;
    // The id is taken from the held list before the new sensor is appended to it.
    sensor.sensorId = nextSensorId(holder.setupDetail());
    sensor.sensorSettingsAsJsonstr = newSensorSettings;
    sensor.sensorType = std::to_underlying(info.identifier);
    QList<DeviceSensor> sensors = holder.setupDetail().sensors;
    sensors.append(sensor);
    holder.setSensors(sensors);
}

void Step2_ChooseConnectedSensors::remoteItemFromList(int sensorId)
{
    // The removal reads the holder when confirmed, not when asked, so it works on the list as it
    // then stands.
    SensorStepParts::askToRemove(this, text("Sensör", "Sensor"), sensorId, [sensorId] {
        DeviceSetupNotifier &holder = setupHolder();
        QList<DeviceSensor> sensors = holder.setupDetail().sensors;
        sensors.removeIf([sensorId](const DeviceSensor &sensor) { return sensor.sensorId == sensorId; });
        holder.setSensors(sensors);
    });
}

void Step2_ChooseConnectedSensors::rebuild()
{
    QList<QVariantMap> rows;
    for (const DeviceSensor &sensor : setupHolder().setupDetail().sensors) {
        // The rows are the sensors' JSON, so the columns below read the JSON keys "sensor_id" and
        // "sensor_type".
        rows.append(JsonVariant::toVariantMap(sensor.toJson()));
    }
    // A new table is built on every change, so the rows follow the holder's list in its own order.
    m_card->replaceTable(
        SensorStepParts::tableOptions(
            { .columns = { SensorStepParts::textColumn(text("Sensör Adı", "Sensor Name"), QStringLiteral("sensor_id"),
                               &SetupTexts::sensorLabel),
                  SensorStepParts::textColumn(
                      text("Sensör Tipi", "Sensor Type"), QStringLiteral("sensor_type"), &SetupTexts::sensorTypeName),
                  SensorStepParts::operationColumn([this](int sensorId) { return deleteControl(sensorId); }) },
                .rows = rows,
                .expandedRow = [this](int rowIndex, const QVariantMap &) { return expandedRow(rowIndex); },
                .cardHeader = [this](int, const QVariantMap &row) { return cardHeader(row); } }),
        QStringLiteral("connectedSensorsTable"));
}

QWidget *Step2_ChooseConnectedSensors::deleteControl(int sensorId)
{
    // Only sensors the holder says were there when editing began are locked.
    const bool locked = setupHolder().rowExistedWhenEditingBegan(DeviceSetupNotifier::SetupRows::Sensors, sensorId);
    return SensorStepParts::deleteControl(this, QStringLiteral("deleteSensorButton"), SetupTexts::sensorLabel(sensorId),
        locked, [this, sensorId] { remoteItemFromList(sensorId); });
}

QWidget *Step2_ChooseConnectedSensors::expandedRow(int rowIndex)
{
    const QList<DeviceSensor> &sensors = setupHolder().setupDetail().sensors;
    // An index outside the current list gives no content.
    if (rowIndex < 0 || rowIndex >= sensors.size()) {
        return nullptr;
    }
    // The sensor is copied because the form factory captures it and may run after the list has
    // changed.
    const DeviceSensor sensor = sensors.at(rowIndex);
    if (!SensorForms::hasFrame(sensor.sensorType)) {
        // The table names what it is given after the row; the text keeps a name of its own inside.
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(StepCard::cellLabel(
            text("Sensör Ayarı Mevcut Değil", "No Sensor Setting Avaible"), QStringLiteral("noSensorSettings")));
        return content;
    }
    // CommonSensorSettings calls the factory with its own apply and cancel callbacks, and the
    // callbacks are passed on to the type's form.
    return new CommonSensorSettings(
        rowIndex, sensor, [sensor](SensorTypeForm::ApplyCallback onApply, SensorTypeForm::CancelCallback onCancel) {
            return SensorForms::create(sensor.sensorType, sensor, std::move(onApply), std::move(onCancel));
        });
}

QWidget *Step2_ChooseConnectedSensors::cardHeader(const QVariantMap &row)
{
    // A row without "sensor_id" gives 0 here.
    const int sensorId = row.value(QStringLiteral("sensor_id")).toInt();
    return StepCard::cardHeader(
        SetupTexts::sensorLabel(sensorId), QStringLiteral("sensorCardTitle"), deleteControl(sensorId));
}
