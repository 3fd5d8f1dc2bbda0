/*
 * Builds and runs the settings form of one virtual sensor. The constructor reads the sensor at the
 * given index from the setup holder. It then builds only the controls that sensor's type needs
 * (buildFields) and fills them from the stored settings JSON (loadDataFromNotifier). Source
 * choices are positions in the list getDataSources derives from the holder's physical sensors.
 * That list is recomputed both when loading and when applying, so a chosen value means the same
 * channel only while the holder's sensors are unchanged. Apply validates in settingsText, which
 * stops at the first refusal with an error popup; on success it writes the source sensor and
 * settings text back through setVirtualSensors.
 */
#include "components/device_setup_steps/virtual_sensor_edit_form.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/settings_form.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "enums/virtual_sensor_identifier.h"
#include "extension/number_text.h"
#include "helpers/search_helper.h"
#include "helpers/sensor_row.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr QRgb applyGreen = 0xFF4CAF50;
// An optional minus, digits, an optional point and at most four decimals.
const QString capacityPattern = QStringLiteral("^-?\\d*\\.?\\d{0,4}");
// The record period field's start text, matching the default named in its hint.
const QString defaultRecordPeriod = QStringLiteral("3600");
const QString defaultCapacity = QStringLiteral("0.0");

// The three supported type codes as plain ints, for comparison with m_sensorType.
constexpr int levelFlowTable
    = std::to_underlying(VirtualSensorIdentifier::VirtualSensor_KvTableWaterAmountVirtualSensor);
constexpr int levelCapacityTable
    = std::to_underlying(VirtualSensorIdentifier::VirtualSensor_KvTableWaterCapacityFullnessVirtualSensor);
constexpr int reservoirFullness
    = std::to_underlying(VirtualSensorIdentifier::Virtualsensor_ReservoirFullnessPercentageVirtualSensor);

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

QString text(const char *turkish, const char *english)
{
    // Both literals are decoded as UTF-8, so the Turkish letters display correctly; trEn chooses
    // between them.
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QString maximumCapacityLabel()
{
    return text("Rezervuar Maksimum Kapasitesi", "Reservoir Maximum Capacity");
}

QString noTableMessage()
{
    return text("Anahtar değer tablosu seçmediniz", "You have not selected a key value table");
}

QString maximumCapacityEmptyMessage()
{
    return text("Maksimum kapasite boş olamaz", "Maximum capacity cannot be empty");
}

QString maximumCapacityUnreadableMessage()
{
    return text("Maksimum kapasite bir sayı değil", "Maximum capacity is not a number");
}

} // namespace

VirtualSensorEditForm::VirtualSensorEditForm(
    int index, const QList<DeviceKeyValueTableFile> &keyValueTableFiles, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_keyValueTableFiles(keyValueTableFiles)
    , m_rows(new QWidget)
{
    setObjectName(QStringLiteral("virtualSensorEditForm"));
    const QList<DeviceVirtualSensor> &sensors = setupHolder().setupDetail().virtualSensors;
    // An index outside the holder's list gives a default-constructed sensor, and its type then
    // decides between the fields and the notice.
    const DeviceVirtualSensor sensor
        = index >= 0 && index < sensors.size() ? sensors.at(index) : DeviceVirtualSensor {};
    // Id and type are copied once: apply finds the row again by m_index and m_sensorId, and the
    // fields built depend on the type at construction.
    m_sensorId = sensor.sensorId;
    m_sensorType = sensor.sensorType;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("virtualSensorFormPanel"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->setSpacing(12);
    auto *rowsLayout = new QVBoxLayout(m_rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(12);
    panelLayout->addWidget(m_rows);
    layout->addWidget(panel);

    if (m_sensorType != levelFlowTable && m_sensorType != levelCapacityTable && m_sensorType != reservoirFullness) {
        // Shown so in both languages.
        QLabel *impossible = plainLabel(QStringLiteral("Imposible error"));
        impossible->setObjectName(QStringLiteral("impossibleError"));
        rowsLayout->addWidget(impossible);
    } else {
        buildFields();
        const QString applyText = text("Uygula", "Apply");
        m_applyButton = new QPushButton(applyText);
        m_applyButton->setObjectName(QStringLiteral("applyButton"));
        m_applyButton->setAccessibleName(applyText);
        m_applyButton->setCursor(Qt::PointingHandCursor);
        // Without a table file on the logger a level/flow sensor cannot be set up at all.
        m_applyButton->setEnabled(m_sensorType != levelFlowTable || !m_keyValueTableFiles.isEmpty());
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_applyButton);
        panelLayout->addLayout(buttons);
        connect(m_applyButton, &QPushButton::clicked, this, &VirtualSensorEditForm::applySettingsOptionOne);
        // Loading must come after buildFields, because it sets values into the controls
        // buildFields created.
        loadDataFromNotifier(sensor);
    }

    connect(&theme(), &ColorNotifire::changed, this, &VirtualSensorEditForm::applyTheme);
    applyTheme();
}

QList<SensorDataSource> VirtualSensorEditForm::getDataSources(const QList<DeviceSensor> &sensors)
{
    const QMap<int, QString> codeNames = MeasurementManager::measurementCodeNames();
    QList<SensorDataSource> sources;
    // Each sensor adds one entry per measurement code in its catalogue info, numbered from 1 in
    // catalogue order; a sensor the catalogue does not know adds none. For example, sensor 7 with
    // two codes gives "Sensor - 7 / Channel - 1 [first code's name]" and "Sensor - 7 / Channel - 2
    // [...]". A code with no name shows N/A.
    for (const DeviceSensor &sensor : sensors) {
        const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensor.sensorType);
        if (!info) {
            continue;
        }
        // The Modbus types offer every channel they could have, whatever their settings hold now.
        for (qsizetype position = 0; position < info->measurementCodes.size(); ++position) {
            const MeasurementCode code = info->measurementCodes.at(position);
            const int channelNo = int(position) + 1;
            const QString label = text("Sensör", "Sensor") + QStringLiteral(" - ") + QString::number(sensor.sensorId)
                + QStringLiteral(" / ") + text("Kanal", "Channel") + QStringLiteral(" - ") + QString::number(channelNo)
                + QStringLiteral(" [") + codeNames.value(std::to_underlying(code), QStringLiteral("N/A"))
                + QLatin1Char(']');
            sources.append(
                { .sensorId = sensor.sensorId, .channelNo = channelNo, .label = label, .measurementCode = code });
        }
    }
    return sources;
}

void VirtualSensorEditForm::buildFields()
{
    m_source = new ChoiceDropdown;
    m_source->setObjectName(QStringLiteral("sourceSensorDropdown"));
    // Each real choice's value is its position in getDataSources' list, which is how loading and
    // apply map a choice back to a sensor channel. The -1 set below is no position, and apply
    // refuses any value below 0.
    QList<ChoiceDropdown::Choice> sources { ChoiceDropdown::pleaseMakeAChoice() };
    const QList<SensorDataSource> dataSources = getDataSources(setupHolder().setupDetail().sensors);
    for (qsizetype position = 0; position < dataSources.size(); ++position) {
        sources.append({ int(position), dataSources.at(position).label });
    }
    m_source->setChoices(sources);
    m_source->setValue(-1);
    addRow(text("Kaynak Sensör", "Source Sensor"), m_source);

    // The table row appears for both table types. The record period is only for level/flow, the
    // two capacities only for level/capacity, and the maximum value only for fullness. Pointers to
    // fields the type lacks stay null.
    if (m_sensorType == levelFlowTable || m_sensorType == levelCapacityTable) {
        addRow(text("Anahtar Değer Tablosu", "Key Value Table"), tableFileControl());
    }
    if (m_sensorType == levelFlowTable) {
        m_recordPeriodField = new NumberField(NumberFieldRule::digitsOnly());
        m_recordPeriodField->setObjectName(QStringLiteral("recordPeriodField"));
        getDefaultTextFieldDecoration(
            theme().secondaryText(), text("(min: 1, varsayılan: 3600)", "(min: 1, default: 3600)"))
            .apply(m_recordPeriodField);
        m_recordPeriodField->setText(defaultRecordPeriod);
        addRow(text("Kayıt aralığı", "Recording interval"), m_recordPeriodField);
    }
    if (m_sensorType == levelCapacityTable) {
        m_maxCapacityField
            = capacityField(QStringLiteral("maxCapacityField"), text("Maksimum kapasite", "Maximum capacity"));
        addRow(maximumCapacityLabel(), m_maxCapacityField);
        m_deadCapacityField = capacityField(QStringLiteral("deadCapacityField"), text("Ölü kapasite", "Dead capacity"));
        addRow(text("Rezervuar Ölü Kapasitesi", "Reservoir Dead Capacity"), m_deadCapacityField);
    }
    if (m_sensorType == reservoirFullness) {
        m_maxValueField = capacityField(QStringLiteral("maxValueField"), text("Maksimum kapasite", "Maximum capacity"));
        addRow(maximumCapacityLabel(), m_maxValueField);
    }
}

NumberField *VirtualSensorEditForm::capacityField(const QString &objectName, const QString &hint)
{
    // capacityPattern has no end anchor. It matches "-12.5" whole, but for "1.23456" its longest
    // match is "1.2345".
    auto *field = new NumberField(NumberFieldRule::longestMatchingBeginning(capacityPattern));
    field->setObjectName(objectName);
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    field->setText(defaultCapacity);
    return field;
}

QWidget *VirtualSensorEditForm::tableFileControl()
{
    // With no files the row shows a notice instead of a dropdown and m_tableFile stays null. Apply
    // for a table type then refuses with the no-table message.
    if (m_keyValueTableFiles.isEmpty()) {
        QLabel *missing = plainLabel(text("Anahtar Değer tablosu cihaza yüklenmemiş, sanal sensör oluşturmak içim "
                                          "lütfen anahtar değer tablosu yükleyiniz",
            "Key Value table is not installed on the device, please install the key value table to create a "
            "virtual sensor"));
        missing->setObjectName(QStringLiteral("keyValueTableMissing"));
        missing->setWordWrap(true);
        return missing;
    }
    m_tableFile = new ChoiceDropdown;
    m_tableFile->setObjectName(QStringLiteral("keyValueTableDropdown"));
    QList<ChoiceDropdown::Choice> files { ChoiceDropdown::pleaseMakeAChoiceText() };
    for (const DeviceKeyValueTableFile &file : m_keyValueTableFiles) {
        // Each choice stores the file name as its value and shows "table name (file name)"; the
        // empty value set below starts with no file chosen.
        files.append({ file.fileName, file.tableName + QStringLiteral(" (") + file.fileName + QLatin1Char(')') });
    }
    m_tableFile->setChoices(files);
    m_tableFile->setValue(QString());
    return m_tableFile;
}

void VirtualSensorEditForm::addRow(const QString &label, QWidget *control)
{
    // m_rows's layout is the column made in the constructor, so rows appear in the order
    // buildFields adds them.
    m_rows->layout()->addWidget(SettingsForm::labelledRow(label, control));
    // A notice in a control's place keeps its own text as its name.
    if (auto *notice = qobject_cast<QLabel *>(control)) {
        notice->setAccessibleName(notice->text());
    }
}

void VirtualSensorEditForm::loadDataFromNotifier(const DeviceVirtualSensor &sensor)
{
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    qint64 channelIndex = 0;
    // The stored index counts channels from 0 and channelNo from 1, hence the +1. A stored 0 with
    // parent sensor 7 selects "Sensor - 7 / Channel - 1". A parent or channel no longer present
    // leaves the source unchosen.
    if (settings.readInteger("referense_sensor_channel_index", channelIndex)) {
        const QList<SensorDataSource> sources = getDataSources(setupHolder().setupDetail().sensors);
        const auto stored = std::find_if(sources.cbegin(), sources.cend(), [&](const SensorDataSource &source) {
            return source.sensorId == sensor.parentSensorId && source.channelNo == channelIndex + 1;
        });
        if (stored != sources.cend()) {
            m_source->setValue(int(stored - sources.cbegin()));
        }
    }
    if (m_sensorType == reservoirFullness) {
        // A new sensor's "{}" leaves the field empty, showing its hint.
        QString maximum;
        settings.readValueText("reservoir_max_value", maximum);
        if (settings.ok()) {
            m_maxValueField->setText(maximum);
        }
        return;
    }
    // The numbers of a table sensor are taken only together with a table file the logger still has.
    QString fileName;
    if (!settings.readText("key_value_table_file_name", fileName) || !m_tableFile
        || std::none_of(m_keyValueTableFiles.cbegin(), m_keyValueTableFiles.cend(),
            [&fileName](const DeviceKeyValueTableFile &file) { return file.fileName == fileName; })) {
        return;
    }
    m_tableFile->setValue(fileName);
    // Once the table file has matched, the texts read here replace the start values, with no check
    // that each key was present.
    if (m_sensorType == levelFlowTable) {
        QString period;
        settings.readValueText("key_channel_record_period_as_second", period);
        m_recordPeriodField->setText(period);
    } else {
        QString maximum;
        QString dead;
        settings.readValueText("reservoir_max_capacity", maximum);
        settings.readValueText("reservoir_dead_capacity", dead);
        m_maxCapacityField->setText(maximum);
        m_deadCapacityField->setText(dead);
    }
}

void VirtualSensorEditForm::applySettingsOptionOne()
{
    // m_source is null when the type got the notice instead of fields; then nothing is checked or
    // written.
    if (!m_source) {
        return;
    }
    // The list is rebuilt from the holder as it is now, and the dropdown's value is taken as a
    // position in it.
    const QList<SensorDataSource> sources = getDataSources(setupHolder().setupDetail().sensors);
    const int chosen = m_source->intValue();
    if (chosen < 0 || chosen >= sources.size()) {
        refuse(text("Kaynak sensörü seçmediniz", "You have not selected a source sensor"));
        return;
    }
    const SensorDataSource source = sources.at(chosen);
    // channelNo counts from 1 but the settings store the channel from 0, so "Channel - 2" is
    // written as 1.
    const std::optional<QString> settings = settingsText(source.channelNo - 1);
    if (!settings) {
        return;
    }
    DeviceSetupNotifier &holder = setupHolder();
    QList<DeviceVirtualSensor> sensors = holder.setupDetail().virtualSensors;
    // sensorRowPosition uses the index and id taken at construction to find the row. When it finds
    // none, nothing is written and no error is shown.
    const std::optional<qsizetype> at = sensorRowPosition(sensors, m_index, m_sensorId);
    if (!at) {
        return;
    }
    // Only the parent sensor and the settings text change; every other virtual sensor and field
    // goes back to the holder as copied.
    sensors[*at].parentSensorId = source.sensorId;
    sensors[*at].sensorSettingsAsJsonstr = *settings;
    holder.setVirtualSensors(sensors);
}

std::optional<QString> VirtualSensorEditForm::settingsText(int channelIndex)
{
    SettingsJsonWriter settings;
    // Written before any check, but the text is returned only once every check for the type has
    // passed.
    settings.integer("referense_sensor_channel_index", channelIndex);
    if (m_sensorType == reservoirFullness) {
        // An empty entry and an unreadable one are refused separately, each with its own message;
        // readRealText decides what counts as a number.
        if (m_maxValueField->text().isEmpty()) {
            return refuse(maximumCapacityEmptyMessage());
        }
        const std::optional<double> maximum = readRealText(m_maxValueField->text());
        if (!maximum) {
            return refuse(maximumCapacityUnreadableMessage());
        }
        return settings.real("reservoir_max_value", *maximum).toText();
    }

    const QString fileName = m_tableFile ? m_tableFile->textValue() : QString();
    // An empty name covers both cases: no dropdown because the logger has no files, or the
    // unchosen first entry.
    if (fileName.isEmpty()) {
        return refuse(noTableMessage());
    }
    settings.text("key_value_table_file_name", fileName);
    if (m_sensorType == levelFlowTable) {
        const QString periodText = m_recordPeriodField->text();
        bool readable = false;
        // Leading zeros are allowed: 0600 is 600.
        const qint64 period = periodText.toLongLong(&readable, 10);
        // Order matters. Empty text or a readable zero gets the empty/zero message; any other
        // unreadable text, such as one beyond qint64, gets the whole-number message. "000" reads
        // as 0 and is refused, while "0600" gives 600.
        if (periodText.isEmpty() || (readable && period == 0)) {
            return refuse(text("Kayıt aralığını boş/sıfır olamaz", "Record range cannot be empty/zero"));
        }
        if (!readable) {
            return refuse(text("Kayıt aralığı geçerli bir tam sayı değil", "Record range is not a valid whole number"));
        }
        return settings.integer("key_channel_record_period_as_second", period).toText();
    }

    // Both emptiness checks run before either parse. So with maximum "-" and dead capacity empty,
    // the empty dead capacity is what gets reported.
    if (m_maxCapacityField->text().isEmpty()) {
        return refuse(maximumCapacityEmptyMessage());
    }
    if (m_deadCapacityField->text().isEmpty()) {
        return refuse(text("Ölü kapasite boş olamaz", "Dead capacity cannot be empty"));
    }
    const std::optional<double> maximum = readRealText(m_maxCapacityField->text());
    if (!maximum) {
        return refuse(maximumCapacityUnreadableMessage());
    }
    const std::optional<double> dead = readRealText(m_deadCapacityField->text());
    if (!dead) {
        return refuse(text("Ölü kapasite bir sayı değil", "Dead capacity is not a number"));
    }
    return settings.real("reservoir_max_capacity", *maximum).real("reservoir_dead_capacity", *dead).toText();
}

std::nullopt_t VirtualSensorEditForm::refuse(const QString &message)
{
    // Returning nullopt lets each check show its popup and end settingsText in a single return
    // statement.
    showErrorPopup(this, theme(), { .title = text("Hata", "Error"), .message = message });
    return std::nullopt;
}

void VirtualSensorEditForm::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Colours are read from the theme at call time. The focus rule takes 2 px off the padding to
    // make room for its 2 px border, so a focused Apply button keeps its size.
    setStyleSheet(QStringLiteral("#virtualSensorFormPanel { background: %1; border-radius: 8px; }"
                                 "QLabel { color: %2; } QLineEdit { color: %2; }"
                                 "QPushButton#applyButton { color: white; background: %3; border: none;"
                                 " border-radius: 6px; padding: 10px 24px; font-weight: bold; }"
                                 "QPushButton#applyButton:disabled { background: %4; }"
                                 "QPushButton#applyButton:focus { border: 2px solid %2; padding: 8px 22px; }")
                      .arg(StyleSheet::color(colors.ColoreExpandedTable()), StyleSheet::color(colors.textcolore()),
                          QColor::fromRgba(applyGreen).name(), StyleSheet::color(colors.textcolore2())));
}
