#include "components/device_setup_steps/step2_choose_connected_sensors.h"

#include "apimodels/json_variant.h"
#include "components/app_icons.h"
#include "components/device_setup_steps/step_card.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "components/sensor_settings/sensor_forms.h"
#include "components/spread_wrap_layout.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "constants/sensor_catalogue.h"
#include "helpers/sensor_ids.h"
#include "helpers/setup_texts.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int iconSize = 22;
constexpr int narrowTableWidth = 576;
constexpr QRgb addGreen = 0xFF4CAF50;
constexpr QRgb deleteRed = 0xFFF44336;
constexpr QRgb lockedGrey = 0xFF9E9E9E;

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
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// The settings text of a sensor just added, whatever its type; its form replaces it on Apply.
const QString newSensorSettings = QStringLiteral("{\"channel_count\":5}");

// The second line of a type's tile: what it measures, or that the user defines it.
QString tileDescription(const SensorInfo &info)
{
    if (info.hasDynamicChannelCount) {
        // Turkish in both languages.
        return QStringLiteral("sensör parametrelerini kullanıcı tanımlar");
    }
    const QMap<int, QString> names = MeasurementManager::measurementCodeNames();
    QStringList codes;
    for (const MeasurementCode code : info.measurementCodes) {
        codes.append(names.value(std::to_underlying(code), QStringLiteral("N/A")));
    }
    return codes.join(QStringLiteral(", "));
}

QPushButton *sensorTile(const SensorInfo &info)
{
    auto *tile = new QPushButton;
    tile->setObjectName(QStringLiteral("sensorTile_%1").arg(std::to_underlying(info.identifier)));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAccessibleName(info.name);
    tile->setAccessibleDescription(tileDescription(info));
    tile->setMinimumSize(200, 72);
    tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tile->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 8px; text-align: left;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1565C0, stop:1 #42A5F5); }"
                       "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 #0D47A1, stop:1 #1E88E5); }"
                       "QPushButton:focus { border: 2px solid white; }"
                       "QLabel { color: white; background: transparent; }"));
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(12, 8, 12, 8);
    QLabel *name = plainLabel(info.name, 0, true);
    name->setWordWrap(true);
    QLabel *codes = plainLabel(tileDescription(info), 12);
    codes->setWordWrap(true);
    for (QLabel *label : { name, codes }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return tile;
}

} // namespace

Step2_ChooseConnectedSensors::Step2_ChooseConnectedSensors(QWidget *parent)
    : QWidget(parent)
    , m_addButton(new QPushButton)
    , m_tableLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("step2ConnectedSensors"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new StepCard(text("Cihaza bağlı sensörleri ekleyiniz", "Add sensors connected to the device"));
    card->setObjectName(QStringLiteral("connectedSensorsCard"));
    layout->addWidget(card);

    const QString addText = text("Sensör Ekle", "Add Sensor");
    m_addButton->setObjectName(QStringLiteral("addSensorButton"));
    m_addButton->setText(addText);
    m_addButton->setAccessibleName(addText);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setIcon(AppIcons::addCircle(QColor::fromRgba(addGreen), iconSize));
    m_addButton->setIconSize(QSize(iconSize, iconSize));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                              " padding: 6px 8px; font-weight: bold; }"
                                              "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                   .arg(StyleSheet::color(theme().textcolore())));
    card->addHeaderControl(m_addButton);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    card->contentLayout()->addLayout(m_tableLayout);

    connect(m_addButton, &QPushButton::clicked, this, &Step2_ChooseConnectedSensors::showAddSensorPopup);
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step2_ChooseConnectedSensors::rebuild);
    rebuild();
}

int Step2_ChooseConnectedSensors::nextSensorId(const DeviceSetupDetail &detail)
{
    return SensorIds::nextSensorId(detail);
}

void Step2_ChooseConnectedSensors::showAddSensorPopup()
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(
        this, theme(), QStringLiteral("addSensorDialog"), text("Lütfen Sensör Seçiniz", "Please Select Sensor"));
    dialog->setCardWidth(500);
    auto *tiles = new QWidget;
    auto *flow = new SpreadWrapLayout(tiles, 8, 8);
    flow->setPacking(SpreadWrapLayout::Packing::Start);
    for (const SensorInfo &info : AvaibleSensorList()) {
        QPushButton *tile = sensorTile(info);
        connect(tile, &QPushButton::clicked, this, [self = QPointer(this), dialog, info] {
            if (self) {
                self->addItemToList(info);
            }
            dialog->closeDialog();
        });
        flow->addWidget(tile);
    }
    dialog->cardLayout()->addWidget(tiles);
    dialog->openOverHost();
}

void Step2_ChooseConnectedSensors::addItemToList(const SensorInfo &info)
{
    DeviceSetupNotifier &holder = setupHolder();
    DeviceSensor sensor;
    sensor.sensorId = nextSensorId(holder.setupDetail());
    sensor.sensorSettingsAsJsonstr = newSensorSettings;
    sensor.sensorType = std::to_underlying(info.identifier);
    QList<DeviceSensor> sensors = holder.setupDetail().sensors;
    sensors.append(sensor);
    holder.setSensors(sensors);
}

void Step2_ChooseConnectedSensors::remoteItemFromList(int sensorId)
{
    const QString message = text("Sensör", "Sensor") + QLatin1Char('-') + QString::number(sensorId) + QLatin1Char(' ')
        + text("adlı sensör'ü silmek istediğinize emin misiniz", "are you sure you want to delete the sensor");
    showQuestionPopup(
        [sensorId] {
            DeviceSetupNotifier &holder = setupHolder();
            QList<DeviceSensor> sensors = holder.setupDetail().sensors;
            sensors.removeIf([sensorId](const DeviceSensor &sensor) { return sensor.sensorId == sensorId; });
            holder.setSensors(sensors);
        },
        this, message, theme(), text("Kaldırılacak!", "To be removed!"));
}

void Step2_ChooseConnectedSensors::rebuild()
{
    const QList<DeviceSensor> &sensors = setupHolder().setupDetail().sensors;
    KorvalisResposiveTable::Options options;
    const TextStyle bold { .bold = true };
    options.columns = {
        { .title = text("Sensör Adı", "Sensor Name"),
            .rowKey = QStringLiteral("sensor_id"),
            .headerStyle = bold,
            .cellBuilder = [](const QString &, const QVariantMap &row) -> QWidget * {
                return StepCard::cellLabel(SetupTexts::sensorLabel(row.value(QStringLiteral("sensor_id")).toInt()));
            } },
        { .title = text("Sensör Tipi", "Sensor Type"),
            .rowKey = QStringLiteral("sensor_type"),
            .headerStyle = bold,
            .cellBuilder = [](const QString &, const QVariantMap &row) -> QWidget * {
                return StepCard::cellLabel(
                    SetupTexts::sensorTypeName(row.value(QStringLiteral("sensor_type")).toInt()));
            } },
        { .title = text("İşlemler", "Operation"),
            .rowKey = QStringLiteral("sensor_id"),
            .showOnMobile = false,
            .textAlign = Qt::AlignRight,
            .headerStyle = bold,
            .cellBuilder = [this](const QString &, const QVariantMap &row) -> QWidget * {
                return deleteControl(row.value(QStringLiteral("sensor_id")).toInt());
            } },
    };
    for (const DeviceSensor &sensor : sensors) {
        options.rows.append(JsonVariant::toVariantMap(sensor.toJson()));
    }
    options.breakpoint = narrowTableWidth;
    options.expandable = true;
    options.expandedRowBuilder = [this](int rowIndex, const QVariantMap &) { return expandedRow(rowIndex); };
    options.mobileHeaderBuilder = [this](int, const QVariantMap &row) { return cardHeader(row); };
    // A fresh list at every build: every change of the holder closes every row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;

    // The old table may be running the signal that led here (a form's Apply): it goes later.
    if (m_table) {
        m_table->hide();
        m_table->setParent(nullptr);
        m_table->deleteLater();
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(QStringLiteral("connectedSensorsTable"));
    m_tableLayout->addWidget(m_table);
    // Shown now, not when the layout gets round to it, so its rows are built for the window it is in.
    m_table->show();
}

QWidget *Step2_ChooseConnectedSensors::deleteControl(int sensorId)
{
    const DeviceSetupNotifier &holder = setupHolder();
    const bool locked = holder.rowExistedWhenEditingBegan(DeviceSetupNotifier::SetupRows::Sensors, sensorId);
    const QColor color = QColor::fromRgba(locked ? lockedGrey : deleteRed);
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("deleteSensorButton"));
    button->setProperty("locked", locked);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::deleteBin(color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    const QString removeText = text("Kaldır", "Remove") + QLatin1Char(' ') + SetupTexts::sensorLabel(sensorId);
    button->setToolTip(removeText);
    button->setAccessibleName(removeText);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 4px; background: transparent; }"
                                         "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                              .arg(color.name()));
    if (locked) {
        connect(button, &QPushButton::clicked, this, [this] {
            showInfoPopup(this,
                text("Önceden eklenmiş sensörler kaldırılamaz.\nBunun için yeni bir kurulum yapılmalı.",
                    "Pre-attached sensors cannot be removed.\nThis requires a new installation."),
                theme(), text("Uyarı", "Warning"));
        });
    } else {
        connect(button, &QPushButton::clicked, this, [this, sensorId] { remoteItemFromList(sensorId); });
    }
    return button;
}

QWidget *Step2_ChooseConnectedSensors::expandedRow(int rowIndex)
{
    const QList<DeviceSensor> &sensors = setupHolder().setupDetail().sensors;
    if (rowIndex < 0 || rowIndex >= sensors.size()) {
        return nullptr;
    }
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
    return new CommonSensorSettings(
        rowIndex, sensor, [sensor](SensorTypeForm::ApplyCallback onApply, SensorTypeForm::CancelCallback onCancel) {
            return SensorForms::create(sensor.sensorType, sensor, std::move(onApply), std::move(onCancel));
        });
}

QWidget *Step2_ChooseConnectedSensors::cardHeader(const QVariantMap &row)
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 0, 0);
    const int sensorId = row.value(QStringLiteral("sensor_id")).toInt();
    QLabel *title = StepCard::cellLabel(SetupTexts::sensorLabel(sensorId), QStringLiteral("sensorCardTitle"));
    QFont boldFont = title->font();
    boldFont.setBold(true);
    title->setFont(boldFont);
    layout->addWidget(title, 1);
    layout->addWidget(deleteControl(sensorId));
    return header;
}
