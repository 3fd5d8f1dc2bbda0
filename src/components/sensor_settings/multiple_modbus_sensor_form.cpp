/*
 * The shared base of forms that edit a list of Modbus parameters. A subclass constructor adds its
 * interface fields, then calls readParametersAndBuild, which loads the stored "parameters" array
 * into m_parameters and builds a heading with an add button and a table. Each change to the list
 * (add, delete, or save from a row's editor) replaces the whole table through rebuildTable. On
 * Apply, settingsText lets the subclass accept its fields, requires at least one parameter, and
 * asks once for confirmation when the stored settings did not read fully. It then writes
 * channel_count, the subclass's keys and the parameters array. Before a delete, the setup's
 * channels of this sensor are checked, and the user is asked first when any of them read the
 * parameter or a later one.
 */
#include "components/sensor_settings/multiple_modbus_sensor_form.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/korvalis_resposive_table.h"
#include "components/layout_items.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/sensor_settings/parameter_edit_form.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "constants/sensor_form_options.h"
#include "extension/number_text.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 22;
constexpr int tableBreakpoint = 768;
constexpr QRgb addGreen = 0xFF4CAF50;
constexpr QRgb deleteRed = 0xFFF44336;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// A number with no entry in the map shows as "N/A".
QString nameOf(const QMap<int, QString> &names, qint64 number)
{
    return names.value(int(number), QStringLiteral("N/A"));
}

// What the table shows of a record: numbers as they are, codes by their names.
QVariantMap displayRow(const ModbusParameter &parameter, int index, const QMap<int, QString> &codeNames)
{
    QVariantMap row;
    row.insert(QStringLiteral("slave_id"), parameter.slaveId);
    row.insert(QStringLiteral("function_code"), nameOf(modbusFunctionCodesNames(), parameter.functionCode));
    row.insert(QStringLiteral("register_address"), parameter.registerAddress);
    row.insert(QStringLiteral("quantity"), parameter.quantity);
    row.insert(QStringLiteral("data_type"), nameOf(MultipleModbusSerialDataType(), parameter.dataType));
    row.insert(QStringLiteral("endian_type"), nameOf(MultipleModbusSerialEndianType(), parameter.endianType));
    row.insert(QStringLiteral("timeout_milliseconds"), parameter.timeoutMilliseconds);
    row.insert(QStringLiteral("measurement_code_id"), nameOf(codeNames, parameter.measurementCodeId));
    row.insert(QStringLiteral("unit_id"), nameOf(measurementUnitNames(), parameter.unitId));
    row.insert(QStringLiteral("try_count"), parameter.tryCount);
    row.insert(QStringLiteral("index"), index);
    return row;
}

} // namespace

MultipleModbusSensorForm::MultipleModbusSensorForm(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : SensorTypeForm(std::move(onApply), std::move(onCancel), parent)
    , m_sensorId(sensor.sensorId)
{ }

void MultipleModbusSensorForm::readParametersAndBuild(SettingsJsonReader &settings, const QString &storedText)
{
    // If the key is missing, m_parameters stays empty and the reader's state is left as it was.
    if (const nlohmann::ordered_json *stored = settings.find("parameters")) {
        QList<ModbusParameter> parameters;
        // Reading is all or nothing. For example, in an array of three records whose second does
        // not read, none are kept and the reader is marked as failed.
        bool whole = stored->is_array();
        if (whole) {
            parameters.reserve(qsizetype(stored->size()));
            for (const nlohmann::ordered_json &element : *stored) {
                Result<ModbusParameter> parameter = ModbusParameter::fromSettingsJson(element);
                if (!parameter) {
                    whole = false;
                    break;
                }
                parameters.append(*parameter);
            }
        }
        if (whole) {
            m_parameters = std::move(parameters);
        } else {
            settings.fail();
        }
    }
    // Nothing stored is nothing lost; anything else that did not read whole would be overwritten.
    m_readCompletely = settings.ok() || storedText.trimmed().isEmpty();
    if (!m_readCompletely) {
        addNotice(text("Sensörün kayıtlı ayarları tam okunamadı: okunamayan değerler varsayılanlarıyla "
                       "gösteriliyor. Uygula kayıtlı ayarların yerine bu formdakileri yazar.",
            "The stored settings of this sensor could not be read completely: what could not be read is "
            "shown with its default values. Apply replaces the stored settings with this form's."));
    }

    // The heading and its button share a line, each taking one of its own on the narrowest windows.
    auto *heading = new QWidget;
    // The spans 7 and 5 fill one 12-column line from sm up; below that, each takes a line of its
    // own.
    auto *headingRow = new ResponsiveRow(heading);
    headingRow->setContentsMargins(0, 8, 0, 0);
    QLabel *title = plainLabel(Tools::toUpperInvariant(text("Parametre Ayarları", "Parameter Settings")), 16, true);
    title->setObjectName(QStringLiteral("sensorFormTitle"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headingRow->addWidget(title, { .xs = 12, .sm = 7 });
    const QString addText = text("Parametre Ekle", "Add Parameter");
    auto *add = new QPushButton(addText);
    add->setObjectName(QStringLiteral("addParameterButton"));
    add->setAccessibleName(addText);
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(AppIcons::addCircle(QColor::fromRgba(addGreen), iconSize));
    add->setIconSize(QSize(iconSize, iconSize));
    add->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 6px 8px;"
                                      " font-weight: bold; }"
                                      "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                           .arg(QColor::fromRgba(addGreen).name()));
    auto *addCell = new QWidget;
    auto *addLayout = new QHBoxLayout(addCell);
    addLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the add button to the right edge of its cell.
    addLayout->addStretch();
    addLayout->addWidget(add);
    headingRow->addWidget(addCell, { .xs = 12, .sm = 5 });
    connect(add, &QPushButton::clicked, this, &MultipleModbusSensorForm::addParameter);
    addSection(heading);

    m_tableHolder = new QWidget;
    // The delete buttons get their look from this one sheet on the holder, matched by object name.
    m_tableHolder->setStyleSheet(
        QStringLiteral("QPushButton#deleteParameterButton { border: none; padding: 4px; background: transparent; }"
                       "QPushButton#deleteParameterButton:focus { border: 1px solid %1; border-radius: 4px; }")
            .arg(QColor::fromRgba(deleteRed).name()));
    auto *holderLayout = new QVBoxLayout(m_tableHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    addSection(m_tableHolder);
    // This is the first build. Every later call finds m_tableHolder's layout already in place, so
    // rebuildTable must not run before this point.
    rebuildTable();
}

// Accepts digits only, up to length. The value is clamped to at most maximum both while typing and
// on leaving, and text that does not read while typing becomes unreadable. The stored text is set
// as given.
NumberField *MultipleModbusSensorForm::interfaceField(const QString &objectName, int length, qint64 maximum,
    qint64 unreadable, const QString &hint, const QString &storedText)
{
    auto *field = new NumberField(NumberFieldRule::digitsOnly(length)
                                      .clampWhileTyping(NumberFieldRule::noMinimum, maximum, unreadable)
                                      .clampOnLeaving(NumberFieldRule::noMinimum, maximum)
                                      .caretToEndAfterEveryEdit());
    field->setObjectName(objectName);
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    field->setText(storedText);
    return field;
}

NumberField *MultipleModbusSensorForm::addWaitTimeField(const QString &storedText)
{
    NumberField *field = interfaceField(QStringLiteral("waitTimeField"), 4, 2500, defaultWaitTime,
        QStringLiteral("min: 0, varsayılan:50, max: 2500"), storedText);
    addField(text("Her Parametre Arası Bekleme Süresi (ms)", "Wait Time Between Each Parameter (ms)"), field);
    return field;
}

NumberField *MultipleModbusSensorForm::addBaseAddressField(const QString &storedText)
{
    // One digit: clamping to 1 turns every digit but 0 into 1.
    NumberField *field
        = interfaceField(QStringLiteral("baseAddressField"), 1, 1, defaultBaseAddress, QString(), storedText);
    addField(text("Modbus Temel Adresi", "Modbus Base Address"), field);
    return field;
}

// An empty or unreadable field gives fallback. For example, "" with a fallback of 50 gives 50.
qint64 MultipleModbusSensorForm::fieldValue(const NumberField *field, qint64 fallback)
{
    return parseInteger(field->text()).value_or(fallback);
}

// Returns nullopt, so settingsText can write return warn(...) in one step.
std::nullopt_t MultipleModbusSensorForm::warn(const QString &message)
{
    return refuse(message, text("Uyarı", "Warning"));
}

void MultipleModbusSensorForm::addParameter()
{
    // The limit is checked before appending, so this button never grows the list past
    // maximumParameters.
    if (m_parameters.size() >= maximumParameters) {
        showInfoPopup(this,
            text("Parametre sayısı 255'ten büyük olamaz", "Number of parameters cannot be greater than 255"), theme(),
            text("Uyarı", "Warning"));
        return;
    }
    // A default-constructed record is appended at the end. The rebuild closes any editor that was
    // open.
    m_parameters.append(ModbusParameter());
    rebuildTable();
}

void MultipleModbusSensorForm::deleteParameter(int index)
{
    if (index < 0 || index >= m_parameters.size()) {
        return;
    }
    // The check is repeated inside the lambda, because the list may change or the form may be
    // destroyed while the question is open.
    const auto remove = [self = QPointer(this), index] {
        if (self && index < self->m_parameters.size()) {
            self->m_parameters.removeAt(index);
            self->rebuildTable();
        }
    };
    // Channel numbers start at 1: the parameter at index i is read through sensorChannelId i+1.
    // For example, deleting index 1 while channels read 2 and 4 asks first.
    const QStringList channels = channelsFrom(index);
    if (channels.isEmpty()) {
        remove();
        return;
    }
    showQuestionPopup(remove, this,
        text("Kurulumun şu kanalları bu parametreyi ya da sonraki bir parametreyi okuyor: ",
            "These channels of the setup read this parameter or a later one: ")
            + Tools::shortened(channels.join(QStringLiteral(", ")))
            + text(". Silmek sonraki her parametreye bir önceki numarayı verir; bu kanallar o zaman başka "
                   "parametreleri okur ya da hiçbirini okumaz. Parametre silinsin mi?",
                ". Deleting it gives each later parameter the number before it, so these channels would "
                "then read other parameters or none. Delete the parameter?"),
        theme(), text("Uyarı", "Warning"));
}

void MultipleModbusSensorForm::saveParameter(int index, const ModbusParameter &parameter)
{
    if (index < 0 || index >= m_parameters.size()) {
        return;
    }
    // The whole record is replaced, then the table is rebuilt from the list.
    m_parameters[index] = parameter;
    rebuildTable();
}

std::optional<QString> MultipleModbusSensorForm::settingsText()
{
    // interfaceAccepted shows its own message when it refuses.
    if (!interfaceAccepted()) {
        return std::nullopt;
    }
    if (m_parameters.isEmpty()) {
        return warn(text("Parametre eklememişsiniz, eklemeyi deneyin", "You have not added a parameter, try adding one"));
    }
    // If the user confirms, the flag is set and apply() is called, so this check passes the next
    // time. The flag then stays set for the life of the form.
    if (!m_readCompletely && !m_overwriteConfirmed) {
        showQuestionPopup(
            [self = QPointer(this)] {
                if (self) {
                    self->m_overwriteConfirmed = true;
                    self->apply();
                }
            },
            this,
            text("Sensörün kayıtlı ayarları tam okunamadı. Yerlerine bu formun ayarları yazılsın mı?",
                "The stored settings of this sensor could not be read completely. Replace them with this "
                "form's settings?"),
            theme(), text("Uyarı", "Warning"));
        // Nothing is written until the user answers yes.
        return std::nullopt;
    }
    SettingsJsonWriter settings;
    // channel_count always equals the number of parameter records written below.
    settings.integer("channel_count", m_parameters.size());
    writeInterface(settings);
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    // std::as_const keeps the range loop from detaching the shared QList.
    for (const ModbusParameter &parameter : std::as_const(m_parameters)) {
        records.push_back(parameter.toSettingsJson());
    }
    settings.value("parameters", std::move(records));
    return settings.toText();
}

void MultipleModbusSensorForm::rebuildTable()
{
    const TextStyle bold { .bold = true };
    // Passing narrow = false hides a column in the mobile layout.
    const auto column = [&bold](const QString &title, const char *key, bool narrow = true,
                            Qt::Alignment align = Qt::AlignLeft) {
        return KorvalisResposiveTableColumn { .title = title,
            .rowKey = QString::fromLatin1(key),
            .showOnMobile = narrow,
            .textAlign = align,
            .headerStyle = bold };
    };
    KorvalisResposiveTable::Options options;
    options.columns = {
        column(QStringLiteral("Slave ID"), "slave_id"),
        column(text("Fonksiyon", "Function"), "function_code"),
        column(text("Register Adresi", "Register Address"), "register_address"),
        column(text("Miktar", "Quantity"), "quantity"),
        column(text("Veri Tipi", "Data Type"), "data_type"),
        column(text("Endian Tipi", "Endian Type"), "endian_type"),
        column(text("Zaman Aşımı", "Timeout"), "timeout_milliseconds"),
        column(text("Kanal Ölçüm Tipi", "Channel Measurement Type"), "measurement_code_id"),
        column(text("Birim", "Unit"), "unit_id", false, Qt::AlignRight),
        column(text("Deneme Miktarı", "Try Count"), "try_count", false, Qt::AlignRight),
        column(text("İşlemler", "Operation"), "index", false, Qt::AlignRight),
    };
    // The "index" column's cell is replaced by a delete button for that row's record.
    options.columns.last().cellBuilder = [this](const QString &, const QVariantMap &row) -> QWidget * {
        return deleteButton(row.value(QStringLiteral("index")).toInt());
    };
    // The name map is fetched once per rebuild rather than once per row.
    const QMap<int, QString> codeNames = MeasurementManager::measurementCodeNames();
    options.rows.reserve(m_parameters.size());
    for (int index = 0; index < m_parameters.size(); ++index) {
        options.rows.append(displayRow(m_parameters.at(index), index, codeNames));
    }
    options.breakpoint = tableBreakpoint;
    options.expandable = true;
    // The editor starts from the record itself, not from the names the table shows.
    options.expandedRowBuilder = [this](int index, const QVariantMap &) -> QWidget * {
        if (index < 0 || index >= m_parameters.size()) {
            return nullptr;
        }
        return new ParameterEditForm(m_parameters.at(index).toRow(index),
            [self = QPointer(this), index](const ModbusParameter &parameter) {
                if (self) {
                    self->saveParameter(index, parameter);
                }
            });
    };
    // The card's name is drawn by the table; its strip holds the delete button alone.
    options.mobileHeaderText = [](int index, const QVariantMap &) -> QString {
        return text("Parametre", "Parameter") + QStringLiteral(": ") + QString::number(index + 1);
    };
    options.mobileHeaderBuilder = [this](int index, const QVariantMap &) { return deleteButton(index); };
    // A fresh list at every build: every change of the list closes every row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;

    // The old table may be running the signal that led here (a delete button, an editor's Apply).
    if (m_table) {
        retireWidget(m_table);
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(QStringLiteral("modbusParameterTable"));
    // The holder's layout was created in readParametersAndBuild; the new table is added to it
    // here.
    m_tableHolder->layout()->addWidget(m_table);
    m_table->show();
}

QWidget *MultipleModbusSensorForm::deleteButton(int index)
{
    // The icon is drawn once for all rows, and the look comes from the table's holder: a style sheet of
    // each of 255 buttons would be read 255 times.
    if (m_deleteIcon.isNull()) {
        m_deleteIcon = QIcon(AppIcons::deleteBin(QColor::fromRgba(deleteRed), iconSize));
    }
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("deleteParameterButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(m_deleteIcon);
    button->setIconSize(QSize(iconSize, iconSize));
    const QString removeText
        = text("Sil", "Delete") + QLatin1Char(' ') + text("Parametre", "Parameter") + QLatin1Char(' ')
        + QString::number(index + 1);
    button->setToolTip(removeText);
    button->setAccessibleName(removeText);
    // The captured index stays valid because every change to the list rebuilds all of the buttons.
    connect(button, &QPushButton::clicked, this, [this, index] { deleteParameter(index); });
    return button;
}

QStringList MultipleModbusSensorForm::channelsFrom(int index) const
{
    QStringList names;
    for (const DeviceChannel &channel : AppContext::instance()->deviceSetupNotifier().setupDetail().channels) {
        // Lists this sensor's channels at or after the parameter. For example, index 2 matches
        // sensorChannelId 3 and up, and a channel without a name is listed by its id.
        if (channel.sensorId == m_sensorId && channel.sensorChannelId >= index + 1) {
            names.append(channel.name.isEmpty() ? QString::number(channel.id) : channel.name);
        }
    }
    return names;
}
