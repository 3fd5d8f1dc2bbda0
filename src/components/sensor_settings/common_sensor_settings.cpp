/*
 * Builds the expanded-row frame of one sensor: a titled panel holding sleep mode, power output and
 * two duration fields in a responsive row, followed by the type form that the caller's builder
 * returns. The frame gives that builder two callbacks guarded by a QPointer, so a form that
 * outlives the frame triggers nothing. applySettings reads the four controls, finds the sensor
 * again in the setup holder's current list, writes the values there along with the form's settings
 * text, and hands the whole list back through setSensors. cancelSettings hands back the unchanged
 * list. The style sheet is rebuilt from the theme at construction and again on each theme change
 * signal.
 */
#include "components/sensor_settings/common_sensor_settings.h"

#include "components/choice_dropdown.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "constants/sensor_form_options.h"
#include "extension/number_text.h"
#include "helpers/sensor_row.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <limits>

namespace {

// Upper bound of both duration fields, both while typing and on leaving. It matches the five
// digits that digitsOnly(5) allows.
constexpr int longestDuration = 99999;
// On the narrowest widths each label and each control fill the full 12-column line. From md up a
// label takes 2 columns and its control 4, so two pairs share one line (2+4+2+4 = 12).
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

// Both literals are UTF-8 source text, so fromUtf8 keeps the Turkish letters; trEn then picks one
// of the two strings.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Accepts digits only, at most five. While typing the value is clamped into 0..99999. On leaving
// it is clamped to at most 99999, and an emptied field is given emptyOnLeaving.
NumberField *durationField(
    const QString &objectName, const QString &hint, const QString &emptyOnLeaving, const std::optional<int> &stored)
{
    auto *field = new NumberField(NumberFieldRule::digitsOnly(5)
                                      .clampWhileTyping(0, longestDuration, 0)
                                      .clampOnLeaving(NumberFieldRule::noMinimum, longestDuration, emptyOnLeaving)
                                      .caretToEndAfterEveryEdit());
    field->setObjectName(objectName);
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    // An absent stored value shows as "0", not as the default of 10 that the hint names.
    field->setText(QString::number(stored.value_or(0)));
    return field;
}

// A duration as written: the field's whole number, 0 when it does not read (the empty text too).
int durationValue(const QString &text)
{
    // Anything that does not parse, or lies outside int, becomes 0 rather than being truncated.
    // For example, "3000000000" parses but exceeds int's maximum, so the result is 0.
    const std::optional<qint64> value = parseInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return int(*value);
}

} // namespace

// Only the two dropdowns are created here. The duration fields are made in the body by
// durationField, and every widget gets its parent when it is added to a layout.
CommonSensorSettings::CommonSensorSettings(
    int index, const DeviceSensor &sensor, const FormBuilder &formBuilder, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_sensorId(sensor.sensorId)
    , m_sleepMode(new ChoiceDropdown)
    , m_powerOutput(new ChoiceDropdown)
{
    setObjectName(QStringLiteral("commonSensorSettings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("generalSensorSettingsPanel"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    // Before uppercasing, the English title for sensor id 3 reads "Sensor - 3 General Sensor
    // Settings".
    QLabel *title = plainLabel(
        Tools::toUpperInvariant(text("Sensör", "Sensor") + QStringLiteral(" - ") + QString::number(sensor.sensorId)
            + QLatin1Char(' ') + text("Genel Sensör Ayarları", "General Sensor Settings")),
        16, true);
    title->setObjectName(QStringLiteral("generalSettingsTitle"));
    title->setWordWrap(true);
    panelLayout->addWidget(title);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("sensorFormDivider"));
    divider->setFrameShape(QFrame::HLine);
    panelLayout->addWidget(divider);

    m_sleepMode->setObjectName(QStringLiteral("sleepModeDropdown"));
    m_sleepMode->setChoices({ { 0, text("Pasif", "Passive") }, { 1, text("Aktif", "Active") } });
    // A sensor with no stored sleep mode opens as Passive (value 0).
    m_sleepMode->setValue(sensor.sleepModeEnabled.value_or(false) ? 1 : 0);

    m_powerOutput->setObjectName(QStringLiteral("powerOutputDropdown"));
    QList<ChoiceDropdown::Choice> outputs;
    const QStringList outputNames = DigitalOutputNames();
    // Each choice's value is its position in DigitalOutputNames, so digitalOutputIndex is an index
    // into that list.
    for (qsizetype output = 0; output < outputNames.size(); ++output) {
        outputs.append({ int(output), outputNames.at(output) });
    }
    m_powerOutput->setChoices(outputs);
    // An absent index counts as 0. For example, with four output names a stored 7 fails the range
    // check below and the dropdown shows entry 0, which Apply then writes.
    const int storedOutput = sensor.digitalOutputIndex.value_or(0);
    // An output the logger does not have is shown, and written, as the first one.
    m_powerOutput->setValue(storedOutput >= 0 && storedOutput < outputNames.size() ? storedOutput : 0);

    const QString defaultWord = text("Varsayılan", "Default");
    m_sleepDuration = durationField(QStringLiteral("sleepDurationField"),
        QStringLiteral("Min: 0, ") + defaultWord + QStringLiteral(": 10, Max: 99999"), QStringLiteral("0"),
        sensor.sleepModeDurationSec);
    // Left empty, the start-up duration stays empty; Apply writes it as 0.
    m_initDuration = durationField(QStringLiteral("initDurationField"),
        QStringLiteral("Min: 0, ") + defaultWord + QStringLiteral(":10, Max: 99999"), QString(),
        sensor.initDurationSec);

    auto *fields = new ResponsiveRow;
    fields->setSpacing(12);
    fields->setHorizontalSpacing(12);
    // These four labels are Turkish in both languages.
    const auto addPair = [fields](const QString &label, QWidget *control) {
        QLabel *caption = plainLabel(label);
        caption->setObjectName(QStringLiteral("generalSettingsLabel"));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        control->setAccessibleName(label);
        fields->addWidget(caption, labelSpans);
        fields->addWidget(control, controlSpans);
    };
    addPair(QStringLiteral("Uyku Modu"), m_sleepMode);
    addPair(QStringLiteral("Sensör Güç Çıkışı"), m_powerOutput);
    addPair(QStringLiteral("Uyku Süresi (sn.)"), m_sleepDuration);
    addPair(QStringLiteral("Başlatma Süresi (sn.)"), m_initDuration);
    panelLayout->addLayout(fields);
    layout->addWidget(panel);

    // A QPointer lets the callbacks notice that the frame was destroyed; a callback that fires
    // after that does nothing.
    const QPointer<CommonSensorSettings> self(this);
    // An empty FormBuilder, or a builder that returns nullptr, leaves the frame with only its own
    // four settings.
    QWidget *form = formBuilder ? formBuilder(
                        [self](const QString &settingsJson) {
                            if (self) {
                                self->applySettings(settingsJson);
                            }
                        },
                        [self] {
                            if (self) {
                                self->cancelSettings();
                            }
                        })
                                : nullptr;
    if (form) {
        layout->addWidget(form);
    }

    // Using this as the context ends the connection when the frame is destroyed. The direct call
    // right after applies the current colours, which the signal alone would only do on the next
    // change.
    connect(&theme(), &ColorNotifire::changed, this, &CommonSensorSettings::applyTheme);
    applyTheme();
}

// Works on a copy of the holder's list, changes one entry in it and passes the whole list back, so
// the holder sees a single update.
void CommonSensorSettings::applySettings(const QString &settingsJson)
{
    DeviceSetupNotifier &holder = setupHolder();
    QList<DeviceSensor> sensors = holder.setupDetail().sensors;
    // If no row matches both the stored position and the sensor id, nothing is written and
    // setSensors is not called.
    const std::optional<qsizetype> at = sensorRowPosition(sensors, m_index, m_sensorId);
    if (!at) {
        return;
    }
    DeviceSensor &sensor = sensors[*at];
    // Sleep mode is enabled only when the dropdown holds 1; any other value stores false.
    sensor.sleepModeEnabled = m_sleepMode->intValue() == 1;
    sensor.digitalOutputIndex = m_powerOutput->intValue();
    // durationValue turns an emptied start-up field ("") into 0 here.
    sensor.sleepModeDurationSec = durationValue(m_sleepDuration->text());
    sensor.initDurationSec = durationValue(m_initDuration->text());
    sensor.sensorSettingsAsJsonstr = settingsJson;
    // This single call both stores the edited list and makes the holder notify.
    holder.setSensors(sensors);
}

void CommonSensorSettings::cancelSettings()
{
    DeviceSetupNotifier &holder = setupHolder();
    // Hands back the same list unchanged; it is called only for the notification that setSensors
    // sends.
    holder.setSensors(holder.setupDetail().sensors);
}

void CommonSensorSettings::applyTheme()
{
    const ColorNotifire &colors = theme();
    // %1 is the panel background, %2 is the text colour of labels and line edits, and %3 is the
    // divider colour.
    setStyleSheet(QStringLiteral("#generalSensorSettingsPanel { background: %1; border-radius: 8px; }"
                                 "QLabel { color: %2; } QFrame#sensorFormDivider { color: %3; }"
                                 "QLineEdit { color: %2; }")
                      .arg(StyleSheet::color(colors.ColoreExpandedTable()), StyleSheet::color(colors.textcolore()),
                          StyleSheet::color(colors.textcolore2())));
}
