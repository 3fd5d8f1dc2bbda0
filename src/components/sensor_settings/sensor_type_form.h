#pragma once

#include "apimodels/device_sensor.h"
#include "components/responsive_row.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class ChoiceDropdown;
class NumberField;
class QPushButton;
class QVBoxLayout;

// The base of the settings form of one sensor type, shown below the general settings of the
// sensor's row. A form gets the sensor as it is held (it reads its own keys from
// sensorSettingsAsJsonstr once, when it opens) and the frame's two functions; it gives back, on Apply,
// its settings as one compact JSON object text. It never writes into the setup document itself.
//
// A new type's form derives from this, adds its fields in its constructor with addField(), and
// implements settingsText():
//
//     std::optional<QString> settingsText() override
//     {
//         if (m_input->intValue() == -1) {
//             return refuse(trEn(...));              // the error dialog, nothing handed on
//         }
//         const std::optional<double> low = readRealText(m_low->text());
//         if (!low) {
//             return std::nullopt;                   // an unreadable number: nothing, silently
//         }
//         return SettingsJsonWriter().integer("analog_input_channel_index", m_input->intValue())
//             .real("value_of_4_mah", *low).toText();
//     }
//
// The title, the divider and the Cancel and Apply buttons ("cancelButton", "applyButton") are the
// base's. Entered values stay across redraws; the form is discarded when its row closes.
class SensorTypeForm : public QWidget
{
    Q_OBJECT

public:
    using ApplyCallback = std::function<void(const QString &settingsJson)>;
    using CancelCallback = std::function<void()>;

    // Runs the checks; hands the settings text to the frame exactly once when they pass.
    void apply();
    // Hands nothing on; the fields keep what was entered.
    void cancel();

    // A control with its label above it, the label naming it for assistive technology too.
    static QWidget *labelledField(const QString &label, QWidget *control);

protected:
    SensorTypeForm(ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

    // The checks of the form, in order, and its settings text; none when a check refused (refuse()
    // showed why) or a number field did not read (silently).
    virtual std::optional<QString> settingsText() = 0;

    // Shows the error dialog with the message, under "Error" / "Hata" unless another title is given;
    // gives none, so a check can `return refuse(...)`.
    std::nullopt_t refuse(const QString &message, const QString &title = {});

    // A labelled control in the form's rows: label above control, as wide as the spans say
    // (by default half a line from medium windows up, a whole line below).
    void addField(const QString &label, QWidget *control, const ResponsiveSpans &spans = { .xs = 12, .md = 6 });
    // A part of the form of its own (a table), below the fields and above the buttons.
    void addSection(QWidget *section);
    // A warning in red right below the title ("sensorFormNotice").
    void addNotice(const QString &text);
    // A number field with the pattern its whole text must keep to, a hint while empty and the
    // stored text.
    NumberField *numberField(
        const QString &objectName, const QString &pattern, const QString &hint, const QString &storedText);
    // A dropdown of numbers led by the red "Please Make a Choice!" entry (-1), holding `value`.
    ChoiceDropdown *choiceDropdown(const QString &objectName, const QMap<int, QString> &names, int value);

private:
    void applyTheme();

    ApplyCallback m_onApply;
    CancelCallback m_onCancel;
    ResponsiveRow *m_fields;
    QVBoxLayout *m_sections;
};
