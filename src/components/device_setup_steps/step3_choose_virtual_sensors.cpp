/*
 * Shows the setup document's virtual sensors in a table and edits that list through the shared
 * setup holder. The constructor wires the header's add link to the type dialog and the holder's
 * changed signal to rebuild. Each add or remove writes a whole new list with setVirtualSensors,
 * and the table is built again only when the holder signals. Rows are each sensor's JSON turned
 * into a variant map, so columns read JSON keys such as "sensor_id" and "parent_sensor_id". The
 * delete control, the opened edit form and the narrow-layout card header are built on demand by
 * callbacks handed to the table.
 */
#include "components/device_setup_steps/step3_choose_virtual_sensors.h"

#include "apimodels/json_variant.h"
#include "components/device_setup_steps/sensor_step_parts.h"
#include "components/device_setup_steps/step_card.h"
#include "components/device_setup_steps/virtual_sensor_edit_form.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "constants/avaiable_sensor_manager.h"
#include "helpers/search_helper.h"
#include "helpers/sensor_ids.h"
#include "helpers/setup_texts.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

// Both literals are read as UTF-8 so Turkish letters survive, and trEn picks one of them for the
// current language.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// The type's name in the current language, "Unknown" / "Bilinmeyen" for a type the catalogue lacks.
QString typeName(int sensorType)
{
    // The catalogue is fetched and searched on each call. The row's integer type is matched
    // against each entry's identifier converted to its underlying value.
    const QList<VirtualSensorInfo> types = AvaiableSensorManager::avaibleVirtualSensorList();
    const auto found = std::find_if(types.cbegin(), types.cend(),
        [sensorType](const VirtualSensorInfo &info) { return std::to_underlying(info.identifier) == sensorType; });
    return found != types.cend() ? found->name : text("Bilinmeyen", "Unknown");
}

// The physical sensor that feeds a virtual one, with its type's name; in bold red when the setup has
// no such sensor or its type is not in the catalogue.
QWidget *sourceCell(int parentSensorId)
{
    // The parent is looked up in the holder's current document when the cell is built, so a
    // removed physical sensor shows the missing label once the table is rebuilt.
    const QList<DeviceSensor> &sensors = setupHolder().setupDetail().sensors;
    const auto parent = std::find_if(sensors.cbegin(), sensors.cend(),
        [parentSensorId](const DeviceSensor &sensor) { return sensor.sensorId == parentSensorId; });
    // A missing parent and a type SearchHelper cannot resolve both leave info empty, so both lead
    // to the same missing-source label.
    const std::optional<SensorInfo> info
        = parent != sensors.cend() ? SearchHelper::getDeviceSensorInfo(parent->sensorType) : std::nullopt;
    if (!info) {
        return StepCard::dataSourceLabel({ text("Kaynak sensör bulunamadı!", "Source sensor not found!"), false },
            QStringLiteral("sourceSensorMissing"));
    }
    // The cell is the physical sensor's label and its type name joined by " / ".
    return StepCard::cellLabel(SetupTexts::sensorLabel(parentSensorId) + QStringLiteral(" / ") + info->name);
}

} // namespace

Step3_ChooseVirtualSensors::Step3_ChooseVirtualSensors(QWidget *parent)
    : QWidget(parent)
    // Given in capitals, as shown: upper-casing a mixed-case "i" would give a dotless "I".
    , m_card(new StepCard(
          text("KULLANMAK İSTEDİĞİNİZ SANAL SENSÖRLERİ EKLEYİNİZ", "ADD THE VIRTUAL SENSORS YOU WANT TO USE")))
{
    setObjectName(QStringLiteral("step3VirtualSensors"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card->setObjectName(QStringLiteral("virtualSensorsCard"));
    layout->addWidget(m_card);
    QPushButton *addButton
        = m_card->addHeaderLink(QStringLiteral("addVirtualSensorButton"), text("Sensör Ekle", "Add Sensor"));

    // Each click opens a new dialog; nothing is kept between clicks.
    connect(addButton, &QPushButton::clicked, this, &Step3_ChooseVirtualSensors::showAddSensorPopup);
    // The table follows the holder only through this connection; the direct call below fills it
    // the first time.
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step3_ChooseVirtualSensors::rebuild);
    rebuild();
}

void Step3_ChooseVirtualSensors::showAddSensorPopup()
{
    // Checked before any tile is built, because addItemToList would otherwise silently add nothing
    // when there is no parent to feed from.
    if (setupHolder().setupDetail().sensors.isEmpty()) {
        showErrorPopup(this, theme(),
            { .title = text("Hata", "Error"),
                .message = text("Sanal sensör eklemek için en az bir adet sensör ekleyiniz!",
                    "To add a virtual sensor, add at least one sensor!") });
        return;
    }
    QList<SensorStepParts::TypeTile> tiles;
    for (const VirtualSensorInfo &info : AvaiableSensorManager::avaibleVirtualSensorList()) {
        const int sensorType = std::to_underlying(info.identifier);
        tiles.append({ .objectName = QStringLiteral("virtualSensorTile_%1").arg(sensorType),
            .name = info.name,
            .description = SetupTexts::virtualSensorMeasurementTypes(sensorType),
            .chosen = [self = QPointer(this), info] {
                if (self) {
                    self->addItemToList(info);
                }
            } });
    }
    SensorStepParts::showTypeDialog(this, QStringLiteral("addVirtualSensorDialog"),
        text("Lütfen Sanal Sensör Seçiniz", "Please Select Virtual Sensor"), tiles);
}

void Step3_ChooseVirtualSensors::addItemToList(const VirtualSensorInfo &info)
{
    DeviceSetupNotifier &holder = setupHolder();
    const DeviceSetupDetail &detail = holder.setupDetail();
    // The guard is repeated because addItemToList is public and can be reached without the
    // dialog's check.
    if (detail.sensors.isEmpty()) {
        return;
    }
    DeviceVirtualSensor sensor;
    // The first physical sensor in the document's order becomes the default source.
    sensor.parentSensorId = detail.sensors.first().sensorId;
    sensor.sensorId = SensorIds::nextVirtualSensorId(detail);
    // Until its form is applied the sensor has no settings of its own.
    sensor.sensorSettingsAsJsonstr = QStringLiteral("{}");
    sensor.sensorType = std::to_underlying(info.identifier);
    // The list is copied, extended and handed back whole through setVirtualSensors, the only write
    // path this step uses.
    QList<DeviceVirtualSensor> sensors = detail.virtualSensors;
    sensors.append(sensor);
    holder.setVirtualSensors(sensors);
}

void Step3_ChooseVirtualSensors::remoteItemFromList(int sensorId)
{
    // The callback captures only the id and reads the holder's list when it runs, so it works on
    // the document as it is after confirmation.
    SensorStepParts::askToRemove(this, text("Sanal Sensör", "Virtual Sensor"), sensorId, [sensorId] {
        DeviceSetupNotifier &holder = setupHolder();
        QList<DeviceVirtualSensor> sensors = holder.setupDetail().virtualSensors;
        // removeIf drops every virtual sensor carrying that id, not just the first.
        sensors.removeIf([sensorId](const DeviceVirtualSensor &sensor) { return sensor.sensorId == sensorId; });
        holder.setVirtualSensors(sensors);
    });
}

void Step3_ChooseVirtualSensors::rebuild()
{
    QList<QVariantMap> rows;
    for (const DeviceVirtualSensor &sensor : setupHolder().setupDetail().virtualSensors) {
        // Each row carries the sensor's JSON fields, which the columns and cardHeader read by key.
        rows.append(JsonVariant::toVariantMap(sensor.toJson()));
    }
    // The whole table is replaced on every rebuild, so any opened row closes.
    m_card->replaceTable(
        SensorStepParts::tableOptions(
            { .columns = { SensorStepParts::textColumn(text("Sensör Adı", "Sensor Name"), QStringLiteral("sensor_id"),
                               &SetupTexts::virtualSensorLabel),
                  SensorStepParts::textColumn(
                      text("Sensör Tipi", "Sensor Type"), QStringLiteral("sensor_type"), &typeName),
                  SensorStepParts::valueColumn(
                      text("Kaynak Sensör", "Source Sensor"), QStringLiteral("parent_sensor_id"), &sourceCell, 2),
                  SensorStepParts::operationColumn([this](int sensorId) { return deleteControl(sensorId); }) },
                .rows = rows,
                .expandedRow = [this](int rowIndex, const QVariantMap &) { return expandedRow(rowIndex); },
                .cardHeader = [this](int, const QVariantMap &row) { return cardHeader(row); } }),
        QStringLiteral("virtualSensorsTable"));
}

QWidget *Step3_ChooseVirtualSensors::deleteControl(int sensorId)
{
    // Locked when the holder recorded this id among the virtual sensor rows present when editing
    // began.
    const bool locked
        = setupHolder().rowExistedWhenEditingBegan(DeviceSetupNotifier::SetupRows::VirtualSensors, sensorId);
    return SensorStepParts::deleteControl(this, QStringLiteral("deleteVirtualSensorButton"),
        SetupTexts::virtualSensorLabel(sensorId), locked, [this, sensorId] { remoteItemFromList(sensorId); });
}

QWidget *Step3_ChooseVirtualSensors::expandedRow(int rowIndex)
{
    // A row index from a table built before the list shrank falls outside the range and gets no
    // form.
    if (rowIndex < 0 || rowIndex >= setupHolder().setupDetail().virtualSensors.size()) {
        return nullptr;
    }
    // The form receives only the row index and the holder's key-value table files, not the sensor
    // itself.
    return new VirtualSensorEditForm(rowIndex, setupHolder().keyValueTableFiles());
}

QWidget *Step3_ChooseVirtualSensors::cardHeader(const QVariantMap &row)
{
    // The card names a virtual sensor as a sensor, as the summary's cards do.
    const int sensorId = row.value(QStringLiteral("sensor_id")).toInt();
    return StepCard::cardHeader(
        SetupTexts::sensorLabel(sensorId), QStringLiteral("virtualSensorCardTitle"), deleteControl(sensorId));
}
