/*
 * Builds the edit form for one channel and writes it back into the setup holder's channel list.
 * The constructor finds the channel's source in the list `getDataSources` builds from the holder's
 * current setup detail, fills each dropdown and number field from the channel, and lays out label
 * and control pairs in a responsive row. Choosing a data source sets the measurement type and
 * unit, and choosing a measurement type replaces the unit list. The source list is rebuilt from
 * the holder each time it is needed, so a dropdown position only means something against the
 * detail as it is at that moment.
 */
#include "components/device_setup_steps/channel_edit_form.h"

#include "apimodels/device_setup_detail.h"
#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/field_label_item.h"
#include "components/held_field_text.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/row_form_buttons.h"
#include "components/settings_form.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "helpers/search_helper.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The highest number in both category dropdowns; `categoryChoices` lists 1 up to and including
// this.
constexpr int lastCategory = 255;
// An optional minus, digits, then at most four decimals.
const QString decimalPattern = QStringLiteral("^-?\\d*\\.?\\d{0,4}");
// From md up, a label takes 2 and its control 4, so one pair uses 6 and two pairs share a line of
// 12. On xs, each takes the whole line.
const ResponsiveSpans labelSpans { .xs = 12, .md = 2 };
const ResponsiveSpans controlSpans { .xs = 12, .md = 4 };

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

// Both literals are UTF-8; `trEn` picks one of them.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Both ends are included, so (0, 38) gives 39 numbers. A `first` above `last` gives an empty list.
QList<int> numbersFrom(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number) {
        numbers.append(number);
    }
    return numbers;
}

// The units a measurement code allows, in the table's order; none for a code the table lacks.
QList<int> allowedUnits(int code)
{
    QList<int> units;
    for (const MeasurementUnit unit : measurementCodeUnits().value(code)) {
        units.append(std::to_underlying(unit));
    }
    return units;
}

int firstAllowedUnit(int code)
{
    const QList<int> units = allowedUnits(code);
    // -1 is the value of the no-choice entry, so a code without units leaves the unit dropdown on
    // that entry.
    return units.isEmpty() ? -1 : units.first();
}

// The value is set after the choices it is looked up among.
ChoiceDropdown *dropdown(const QString &objectName, QList<ChoiceDropdown::Choice> choices, int value)
{
    auto *made = new ChoiceDropdown;
    made->setObjectName(objectName);
    made->setChoices(choices);
    made->setValue(value);
    return made;
}

// The numbers 1 to 255, named "Stream (1)" where the table has a name and bare otherwise, after the
// red entry of no choice.
QList<ChoiceDropdown::Choice> categoryChoices(const QString &noChoice, const QMap<int, QString> &names)
{
    // The -1 entry comes first and is flagged, which is what makes it the red entry.
    QList<ChoiceDropdown::Choice> choices { { -1, noChoice, true } };
    for (int number = 1; number <= lastCategory; ++number) {
        const QString digits = QString::number(number);
        // An unnamed number shows only its digits, for example 7 gives "7".
        choices.append({ number,
            names.contains(number) ? names.value(number) + QStringLiteral(" (") + digits + QLatin1Char(')') : digits });
    }
    return choices;
}

NumberField *numberField(
    const QString &objectName, const NumberFieldRule &rule, const QString &hint, const QString &shown)
{
    auto *field = new NumberField(rule);
    field->setObjectName(objectName);
    // The decoration shows `hint` in the secondary text colour and is applied before the starting
    // text is set.
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    field->setText(shown);
    return field;
}

// Two controls side by side in the place of one; one below the other, lined up, on a phone.
QWidget *pair(QWidget *first, QWidget *second)
{
    // The wrapper has no margins, so the pair lines up with single controls in the same column.
    auto *both = new QWidget;
    auto *layout = new ResponsiveRow(both);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setHorizontalSpacing(8);
    layout->addWidget(first, { .xs = 12, .sm = 6 });
    layout->addWidget(second, { .xs = 12, .sm = 6 });
    return both;
}

// The numbers of the form's text fields, read on Apply.
struct ReadNumbers
{
    // Zeros only until every field reads. None of these is copied into the channel unless all of
    // them parse.
    int interval = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
    double gain = 0.0;
    double multiplier = 0.0;
    double offset = 0.0;
};

} // namespace

ChannelEditForm::ChannelEditForm(int index, const DeviceChannel &channel, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_channel(channel)
    , m_sourcePosition(-1)
{
    setObjectName(QStringLiteral("channelEditForm"));
    const QList<SensorDataSource> sources = getDataSources(setupHolder().setupDetail());
    // There is no break, so if two sources match, the later position wins.
    for (qsizetype position = 0; position < sources.size(); ++position) {
        if (sources.at(position).sensorId == channel.sensorId
            && sources.at(position).channelNo == channel.sensorChannelId) {
            m_sourcePosition = int(position);
        }
    }
    // A source that is gone stays the channel's until the user chooses another; only a channel
    // without any source opens on the red entry.
    if (m_sourcePosition == -1 && (channel.sensorId != -1 || channel.sensorChannelId != -1)) {
        m_sourcePosition = storedSource;
    }

    m_name
        = SettingsForm::textField(QStringLiteral("channelNameField"), text("kanal adı giriniz", "enter channel name"));
    HeldFieldText::set(m_name, channel.name);
    m_measurementCode = dropdown(QStringLiteral("measurementCodeDropdown"),
        QList { ChoiceDropdown::pleaseMakeAChoice() }
            + ChoiceDropdown::numberedChoices(numbersFrom(0, 38), MeasurementManager::measurementCodeNames()),
        channel.measurementCodeId);
    // Built empty here; `showUnits` fills it so that its entries follow the channel's measurement
    // type.
    m_unit = new ChoiceDropdown;
    m_unit->setObjectName(QStringLiteral("unitDropdown"));
    // The stored unit is set even when the type does not allow it, so it is kept until the user
    // chooses another.
    showUnits(channel.measurementCodeId, channel.unitId);
    QList<ChoiceDropdown::Choice> sourceChoices { ChoiceDropdown::pleaseMakeAChoice() };
    for (qsizetype position = 0; position < sources.size(); ++position) {
        // An entry's value is its position in the `getDataSources` list. `storedSource` (-2) is
        // never an entry value, so that state only comes from the constructor.
        sourceChoices.append({ int(position), sources.at(position).label });
    }
    m_dataSource = dropdown(QStringLiteral("dataSourceDropdown"), sourceChoices, m_sourcePosition);
    // Digits only; `applySettings` still checks that the value fits in an int.
    m_interval = numberField(QStringLiteral("intervalField"), NumberFieldRule::digitsOnly(),
        text("kayıt aralığı giriniz", "enter record interval"), QString::number(channel.interval));
    m_recordMethod = dropdown(QStringLiteral("recordMethodDropdown"),
        QList { ChoiceDropdown::pleaseMakeAChoice() }
            + ChoiceDropdown::numberedChoices(numbersFrom(0, 5), MeasurementManager::recordMethodNames()),
        channel.recordMethod);
    // Min, max, gain and multiplier share this rule; the offset uses its own rule.
    const NumberFieldRule decimal = NumberFieldRule::longestMatchingBeginning(decimalPattern);
    m_minValue
        = numberField(QStringLiteral("minValueField"), decimal, QStringLiteral("min"), formatReal(channel.minValue));
    m_maxValue
        = numberField(QStringLiteral("maxValueField"), decimal, QStringLiteral("max"), formatReal(channel.maxValue));
    m_endOfDayMethod = dropdown(QStringLiteral("endOfDayMethodDropdown"),
        QList { ChoiceDropdown::pleaseMakeAChoice() }
            + ChoiceDropdown::numberedChoices(numbersFrom(0, 2), MeasurementManager::endOfDayMethodNames()),
        channel.minMaxEndOfDayMethod);
    const QString gainLabel = text("Kazanç", "Gain");
    const QString multiplierLabel = text("Çarpan", "Multiplier");
    m_gain = numberField(QStringLiteral("gainField"), decimal, gainLabel.toLower(), formatReal(channel.gain));
    m_multiplier = numberField(
        QStringLiteral("multiplierField"), decimal, multiplierLabel.toLower(), formatReal(channel.multiplier));
    // Unlike the other dropdowns, this one has no no-choice entry.
    m_offsetWorkingMethod = dropdown(QStringLiteral("offsetWorkingMethodDropdown"),
        ChoiceDropdown::numberedChoices(numbersFrom(0, 4), MeasurementManager::offsetWorkingMethodNames()),
        channel.offsetWorkingMethod);
    m_offset = numberField(
        QStringLiteral("offsetField"), NumberFieldRule::offset(), QStringLiteral("offset"), formatReal(channel.offset));
    m_category = dropdown(QStringLiteral("categoryDropdown"),
        categoryChoices(
            text("Lütfen Kategori Seçiniz!", "Please Select Category"), MeasurementManager::channelCategoriNames()),
        channel.categoryId);
    m_subCategory = dropdown(QStringLiteral("subCategoryDropdown"),
        categoryChoices(text("Lütfen Alt Kategori Seçiniz!", "Please Select Subcategory!"),
            MeasurementManager::channelSubCategoriNames()),
        channel.subCategoryId);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *fields = new ResponsiveRow;
    fields->setSpacing(12);
    // Each pair adds a caption item and then its control, so captions and controls alternate in
    // the row.
    const auto addPair = [fields](const QString &label, QWidget *control) {
        QLabel *caption = plainLabel(label);
        caption->setObjectName(QStringLiteral("channelFormLabel"));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Apart from the control before it when two pairs share a line.
        caption->setContentsMargins(8, 0, 0, 0);
        // A field placed with its note: the caption lines up with the field alone, and the field is
        // named itself.
        QWidget *field = control->focusProxy() ? control->focusProxy() : control;
        // For a control with a focus proxy, such as the name field with its note, the caption
        // lines up with the proxy.
        fields->addItem(new FieldLabelItem(caption, field), labelSpans);
        fields->addWidget(control, controlSpans);
        // The accessible name goes to the focused field, and `applySettings` uses it to name a
        // number that fails to read.
        field->setAccessibleName(label);
    };
    const QString limitsLabel = text("Min/Maks Değeri", "Min/Maks Value");
    const QString categoriesLabel = text("Kanal Kategorileri", "Channel Categories");

    addPair(text("Kanal Adı", "Channel Name"), HeldFieldText::withNote(m_name));
    addPair(text("Kanal Ölçüm Tipi", "Channel Measurement Type"), m_measurementCode);
    addPair(text("Ölçüm Birimi", "Measurement Unit"), m_unit);
    addPair(text("Veri Kaynağı", "Data Source"), m_dataSource);
    // Shown as "Recording Interval (minutes)" in English.
    addPair(text("Kayıt Aralığı", "Recording Interval") + QStringLiteral(" (") + text("dakika", "minutes")
            + QLatin1Char(')'),
        m_interval);
    addPair(text("Kayıt Methodu", "Recording Method"), m_recordMethod);
    addPair(limitsLabel, pair(m_minValue, m_maxValue));
    addPair(text("Gün Sonu Kayıt Methodu", "End of Day Recording Method"), m_endOfDayMethod);
    addPair(gainLabel, m_gain);
    addPair(multiplierLabel, m_multiplier);
    // Turkish in both languages.
    addPair(QStringLiteral("Offset Çalışma Methodu"), m_offsetWorkingMethod);
    addPair(text("Offset Değeri", "Offset Value"), m_offset);
    addPair(categoriesLabel, pair(m_category, m_subCategory));
    // The controls that share a label are told apart by what they hold.
    m_minValue->setAccessibleName(limitsLabel + QStringLiteral(" - min"));
    m_maxValue->setAccessibleName(limitsLabel + QStringLiteral(" - max"));
    m_category->setAccessibleName(categoriesLabel + QStringLiteral(" - ") + text("kategori", "category"));
    m_subCategory->setAccessibleName(categoriesLabel + QStringLiteral(" - ") + text("alt kategori", "sub-category"));

    QPushButton *cancelButton = nullptr;
    QPushButton *applyButton = nullptr;
    // `create` fills both button pointers, which the connections below then use.
    fields->addWidget(RowFormButtons::create(&cancelButton, &applyButton), { .xs = 12, .md = 6 });
    layout->addLayout(fields);

    // The chosen value arrives as a variant; the no-choice entry gives -1.
    connect(m_measurementCode, &ChoiceDropdown::valueChosen, this,
        [this](const QVariant &value) { chooseMeasurementCode(value.toInt()); });
    connect(m_dataSource, &ChoiceDropdown::valueChosen, this,
        [this](const QVariant &value) { chooseDataSource(value.toInt()); });
    connect(cancelButton, &QPushButton::clicked, this, &ChannelEditForm::cancelSettings);
    connect(applyButton, &QPushButton::clicked, this, &ChannelEditForm::applySettings);
    connect(&theme(), &ColorNotifire::changed, this, &ChannelEditForm::applyTheme);
    // Called once here so the first colours are set before any theme change.
    applyTheme();
}

QList<SensorDataSource> ChannelEditForm::getDataSources(const DeviceSetupDetail &detail)
{
    const QMap<int, QString> codeNames = MeasurementManager::measurementCodeNames();
    const auto codeName = [&codeNames](MeasurementCode code) {
        // A code that has no name shows "N/A" in the label.
        return codeNames.value(std::to_underlying(code), QStringLiteral("N/A"));
    };
    QList<SensorDataSource> sources;
    for (const DeviceSensor &sensor : detail.sensors) {
        const std::optional<SensorInfo> info = SearchHelper::getDeviceSensorInfo(sensor.sensorType);
        // A sensor type without info adds no sources, so a channel pointing at it opens on
        // `storedSource`.
        if (!info) {
            continue;
        }
        const QString sensorText = QStringLiteral("Sensör - ") + QString::number(sensor.sensorId);
        if (info->hasDynamicChannelCount) {
            // A settings text without a readable count gives this sensor no parameters.
            const int count = SensorInfo::channelCountFromSettings(sensor.sensorSettingsAsJsonstr);
            for (int channel = 1; channel <= count; ++channel) {
                sources.append({ sensor.sensorId, channel,
                    sensorText + QStringLiteral(" / Parametre - ") + QString::number(channel),
                    MeasurementCode::MeasurementCode_Unknown });
            }
            continue;
        }
        // Channel numbers are the 1-based positions in the sensor type's code list, so codes [A,
        // B] become channels 1 and 2.
        for (qsizetype at = 0; at < info->measurementCodes.size(); ++at) {
            const MeasurementCode code = info->measurementCodes.at(at);
            sources.append({ sensor.sensorId, int(at + 1),
                sensorText + QStringLiteral(" / Kanal - ") + QString::number(at + 1) + QStringLiteral(" [")
                    + codeName(code) + QLatin1Char(']'),
                code });
        }
    }
    // Virtual sensors come after every physical one, so their positions follow the physical
    // sources.
    for (const DeviceVirtualSensor &sensor : detail.virtualSensors) {
        const std::optional<VirtualSensorInfo> info = SearchHelper::getDeviceVirtualSensorInfo(sensor.sensorType);
        if (!info) {
            continue;
        }
        for (qsizetype at = 0; at < info->measurementCodes.size(); ++at) {
            const MeasurementCode code = info->measurementCodes.at(at);
            sources.append({ sensor.sensorId, int(at + 1),
                QStringLiteral("Sanal Sensör - ") + QString::number(sensor.sensorId) + QStringLiteral(" / Kanal - ")
                    + QString::number(at + 1) + QStringLiteral(" [") + codeName(code) + QLatin1Char(']'),
                code });
        }
    }
    return sources;
}

void ChannelEditForm::chooseMeasurementCode(int code)
{
    // A new type always resets the unit, to its first allowed unit or to no choice.
    showUnits(code, firstAllowedUnit(code));
}

void ChannelEditForm::chooseDataSource(int position)
{
    // Choosing the same source again keeps the type and unit the user may have changed since.
    if (position == m_sourcePosition) {
        return;
    }
    m_sourcePosition = position;
    const QList<SensorDataSource> sources = getDataSources(setupHolder().setupDetail());
    // A position outside the rebuilt list, like the no-choice -1, clears both type and unit.
    if (position >= 0 && position < sources.size()) {
        const int code = std::to_underlying(sources.at(position).measurementCode);
        m_measurementCode->setValue(code);
        showUnits(code, firstAllowedUnit(code));
    } else {
        m_measurementCode->setValue(-1);
        showUnits(-1, -1);
    }
}

void ChannelEditForm::showUnits(int code, int unit)
{
    QList<int> units = allowedUnits(code);
    if (units.isEmpty()) {
        // When the code allows no unit, including -1 and unknown codes, every unit is offered.
        // With 10 unit names, that is 0 to 9.
        units = numbersFrom(0, int(measurementUnitNames().size()) - 1);
    }
    m_unit->setChoices(
        QList { ChoiceDropdown::pleaseMakeAChoice() } + ChoiceDropdown::numberedChoices(units, measurementUnitNames()));
    // Set after the new choices, and possibly a unit not among them.
    m_unit->setValue(unit);
}

void ChannelEditForm::applySettings()
{
    // Every number is read before anything is written, so a refused Apply leaves the channel whole.
    ReadNumbers read;
    const auto refuse = [this](const QString &label) {
        showErrorPopup(this, theme(),
            { .title = text("Hata", "Error"),
                .message = text("Lütfen geçerli bir sayı giriniz: ", "Please enter a valid number: ") + label });
    };
    // Parsed as 64-bit so that a digit string past the int range is refused instead of wrapping.
    const std::optional<qint64> interval = parseInteger(m_interval->text());
    if (!interval || *interval < std::numeric_limits<int>::min() || *interval > std::numeric_limits<int>::max()) {
        refuse(text("Kayıt Aralığı", "Recording Interval"));
        return;
    }
    read.interval = int(*interval);
    // Checked in this order, so the first field that fails to read is the one named.
    const std::pair<NumberField *, double *> decimals[]
        = { { m_minValue, &read.minValue }, { m_maxValue, &read.maxValue }, { m_gain, &read.gain },
              { m_multiplier, &read.multiplier }, { m_offset, &read.offset } };
    for (const auto &[field, value] : decimals) {
        const std::optional<double> number = readRealText(field->text());
        if (!number) {
            // For min and max this gives the "Min/Maks Value - min" or "- max" name set in the
            // constructor.
            refuse(field->accessibleName());
            return;
        }
        *value = *number;
    }

    DeviceSetupNotifier &holder = setupHolder();
    // Changes go into a copy, and the holder sees them only through `setChannels`.
    QList<DeviceChannel> channels = holder.setupDetail().channels;
    qsizetype at = m_index;
    // The stored index is tried first. If that position no longer holds this channel's id, the
    // list is searched by id. If the id is gone, nothing is written and the holder is not
    // notified.
    if (at < 0 || at >= channels.size() || channels.at(at).id != m_channel.id) {
        at = std::find_if(channels.cbegin(), channels.cend(), [this](const DeviceChannel &channel) {
            return channel.id == m_channel.id;
        }) - channels.cbegin();
        if (at == channels.size()) {
            return;
        }
    }
    DeviceChannel &channel = channels[at];
    channel.name = HeldFieldText::of(m_name);
    channel.measurementCodeId = m_measurementCode->intValue();
    channel.unitId = m_unit->intValue();
    const QList<SensorDataSource> sources = getDataSources(holder.setupDetail());
    // A position past the end of the rebuilt list is treated like no choice and clears the source.
    // `storedSource` leaves the list's sensor fields as they are.
    if (m_sourcePosition >= 0 && m_sourcePosition < sources.size()) {
        channel.sensorId = sources.at(m_sourcePosition).sensorId;
        channel.sensorChannelId = sources.at(m_sourcePosition).channelNo;
    } else if (m_sourcePosition != storedSource) {
        channel.sensorId = -1;
        channel.sensorChannelId = -1;
    }
    channel.interval = read.interval;
    channel.recordMethod = m_recordMethod->intValue();
    channel.minValue = read.minValue;
    channel.maxValue = read.maxValue;
    channel.minMaxEndOfDayMethod = m_endOfDayMethod->intValue();
    channel.categoryId = m_category->intValue();
    channel.subCategoryId = m_subCategory->intValue();
    channel.gain = read.gain;
    channel.multiplier = read.multiplier;
    // The logger works out the offset's difference again only when told to; it is never untold here.
    if (m_offsetWorkingMethod->intValue() != channel.offsetWorkingMethod || read.offset != channel.offset) {
        channel.needCalculateOffsetDiff = true;
    }
    channel.offsetWorkingMethod = m_offsetWorkingMethod->intValue();
    channel.offset = read.offset;
    // The whole list is passed, so the holder notifies once for all changes.
    holder.setChannels(channels);
}

void ChannelEditForm::cancelSettings()
{
    DeviceSetupNotifier &holder = setupHolder();
    // The unchanged list is passed back only so that the holder notifies.
    holder.setChannels(holder.setupDetail().channels);
}

void ChannelEditForm::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Selectors scoped by object name keep the background and rounded corners from spreading to
    // child widgets.
    setStyleSheet(QStringLiteral("#channelEditForm { background: %1; border-radius: 8px; }"
                                 "QLabel#channelFormLabel { color: %2; } QLineEdit { color: %2; }")
                      .arg(StyleSheet::color(colors.ColoreExpandedTable()), StyleSheet::color(colors.textcolore())));
}
