/*
 * Builds the settings form of a radar level sensor from the sensor's stored settings JSON and
 * writes them back on Apply. The constructor reads the analog input index and the largest level,
 * then decides whether the level is a preset (chosen from a dropdown) or typed in a number field.
 * m_freeEntry is shared by switchEntry, showEntry and settingsText and decides which of the two
 * level controls is shown and read. The constructor must create m_preset and m_freeLevel before
 * meterControl lays them out, and call showEntry last. drawEditIcon runs again on each theme
 * change.
 */
#include "components/sensor_settings/vega_analog_radar_sensor.h"

#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "components/app_icons.h"
#include "components/choice_dropdown.h"
#include "components/number_field.h"
#include "constants/measurement_manager.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// An optional sign, at most eight digits, then at most two decimals.
const QString levelPattern = QStringLiteral("^-?\\d{0,8}(\\.\\d{0,2})?");

// The measuring ranges the sensor is sold with, in metres.
constexpr std::array<double, 3> presetLevels { 8.0, 15.0, 30.0 };
// Used both for the pixels the icon is drawn with and for the button's icon size, so the two
// match.
constexpr int editIconSize = 22;

// The position of the first preset equal to the level, or -1.
int presetPosition(double level)
{
    // Exact comparison of doubles: a stored 15 read as 15.0 gives 1, while 15.5 gives -1.
    const auto found = std::ranges::find(presetLevels, level);
    return found == presetLevels.end() ? -1 : int(found - presetLevels.begin());
}

// Rejects the dropdown's -1 choice entry and any value past the three presets.
bool isPresetPosition(int position)
{
    return position >= 0 && position < int(presetLevels.size());
}

// Keys are positions 0..2, so a dropdown value indexes presetLevels directly; 1 names the
// formatted 15.0 followed by " metre".
QMap<int, QString> presetNames()
{
    QMap<int, QString> names;
    for (int position = 0; position < int(presetLevels.size()); ++position) {
        names.insert(position, formatReal(presetLevels.at(position)) + QStringLiteral(" metre"));
    }
    return names;
}

// The same text serves as the field label, the dropdown's accessible name and the number field's
// hint and accessible name.
QString meterText()
{
    return trEn(QStringLiteral("Metraj"), QStringLiteral("Meter"));
}

} // namespace

VegaAnalogRadarSensor::VegaAnalogRadarSensor(
    const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : SensorTypeForm(std::move(onApply), std::move(onCancel), parent)
{
    setObjectName(QStringLiteral("vegaAnalogRadarSensor"));
    // Defaults when nothing is stored: -1 leaves the input dropdown on its choice entry, and
    // preset 0 selects 8 m.
    int analogInput = -1;
    int preset = 0;
    QString freeLevel;
    SettingsJsonReader settings(sensor.sensorSettingsAsJsonstr);
    settings.readInteger("analog_input_channel_index", analogInput);
    // A level stored as a whole number (20 instead of 20.0) is still a level, as the logger's reals
    // are read everywhere else.
    if (double level = 0.0; settings.readNumber("max_measuremenet_level_as_meter", level)) {
        // A level that is no preset, such as 20, opens the form in typed entry with "20" already
        // in the field.
        if (const int position = presetPosition(level); position >= 0) {
            preset = position;
        } else {
            m_freeEntry = true;
            freeLevel = formatReal(level);
        }
    }

    // A stored input outside 0..5 is kept: the dropdown shows no choice and Apply writes it back.
    m_analogInput = choiceDropdown(
        QStringLiteral("analogInputDropdown"), MeasurementManager::AnalogInputChannelNames(), analogInput);
    // Both level controls exist from the start; only the one matching m_freeEntry is visible.
    m_preset = choiceDropdown(QStringLiteral("meterPresetDropdown"), presetNames(), preset);
    m_preset->setAccessibleName(meterText());
    m_freeLevel = numberField(QStringLiteral("meterField"), levelPattern, meterText(), freeLevel);
    m_freeLevel->setAccessibleName(meterText());

    addField(trEn(QStringLiteral("Bağlı Analog Giriş"), QStringLiteral("Connected Analog Input")), m_analogInput);
    // meterControl places m_preset and m_freeLevel, so it needs them made above; showEntry then
    // hides one of them.
    addField(meterText(), meterControl());
    showEntry();
}

QWidget *VegaAnalogRadarSensor::meterControl()
{
    m_editButton = new QPushButton;
    m_editButton->setObjectName(QStringLiteral("meterEditButton"));
    const QString switchText
        = trEn(QStringLiteral("Metrajı listeden seç ya da yaz"), QStringLiteral("Choose the meter or type it in"));
    m_editButton->setAccessibleName(switchText);
    m_editButton->setToolTip(switchText);
    m_editButton->setCursor(Qt::PointingHandCursor);
    m_editButton->setIconSize(QSize(editIconSize, editIconSize));
    // The theme connection redraws the icon in the new text colour; drawEditIcon needs
    // m_editButton set first.
    connect(m_editButton, &QPushButton::clicked, this, &VegaAnalogRadarSensor::switchEntry);
    connect(
        &AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &VegaAnalogRadarSensor::drawEditIcon);
    drawEditIcon();

    auto *control = new QWidget;
    control->setObjectName(QStringLiteral("meterControl"));
    // The hidden control takes no space, so with stretch 1 on both the visible one fills the row
    // beside the button.
    auto *layout = new QHBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_editButton);
    layout->addWidget(m_preset, 1);
    layout->addWidget(m_freeLevel, 1);
    return control;
}

void VegaAnalogRadarSensor::switchEntry()
{
    // An empty typed field becomes the first preset's text, so leaving typed entry with nothing
    // typed lands on 8 m.
    QString level = m_freeLevel->text();
    if (level.isEmpty()) {
        level = formatReal(presetLevels.front());
    }
    if (m_freeEntry) {
        const std::optional<double> typed = readRealText(level);
        if (!typed) {
            return;
        }
        // A level between the presets falls back to the first: the typed value is not kept.
        m_preset->setValue(std::max(presetPosition(*typed), 0));
    } else {
        const int position = m_preset->intValue();
        if (!isPresetPosition(position)) {
            return;
        }
        // From the list to typing: position 2 fills the field with the formatted 30.
        level = formatReal(presetLevels.at(position));
    }
    // When leaving typed entry this puts back the text just read (or the 8 m text), so the field
    // is unchanged when it is shown again.
    m_freeLevel->setText(level);
    m_freeEntry = !m_freeEntry;
    showEntry();
}

std::optional<QString> VegaAnalogRadarSensor::settingsText()
{
    // Checked first, so a missing input is reported even when the level is also unusable.
    if (m_analogInput->intValue() == -1) {
        return refuse(trEn(QStringLiteral("Lütfen sensörün bağlı olduğu analog girişi seciniz"),
            QStringLiteral("Please select the analog input to which the sensor is connected")));
    }
    double level = 0.0;
    // Only the visible control is read; whatever the hidden one holds is ignored.
    if (m_freeEntry) {
        const std::optional<double> typed = readRealText(m_freeLevel->text());
        if (!typed) {
            return std::nullopt;
        }
        level = *typed;
    } else {
        const int position = m_preset->intValue();
        // No valid preset gives no settings and no dialog, like an unreadable typed number.
        if (!isPresetPosition(position)) {
            return std::nullopt;
        }
        level = presetLevels.at(position);
    }
    // The index written is the dropdown's own value, so a stored input outside the named channels
    // goes back unchanged.
    return SettingsJsonWriter()
        .integer("analog_input_channel_index", m_analogInput->intValue())
        .real("max_measuremenet_level_as_meter", level)
        .toText();
}

void VegaAnalogRadarSensor::showEntry()
{
    // Exactly one of the two level controls is visible at any time.
    m_preset->setVisible(!m_freeEntry);
    m_freeLevel->setVisible(m_freeEntry);
}

void VegaAnalogRadarSensor::drawEditIcon()
{
    // The icon and the focus border share the theme's text colour; the border appears only while
    // the button has focus.
    const QColor ink = AppContext::instance()->colorNotifire().textcolore();
    m_editButton->setIcon(AppIcons::editOutline(ink, editIconSize));
    m_editButton->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 4px; background: transparent; }"
                                               "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                    .arg(ink.name()));
}
