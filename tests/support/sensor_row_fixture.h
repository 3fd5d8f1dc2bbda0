#pragma once

#include "dashboard_fixture.h"

#include "apimodels/device_sensor.h"
#include "screens/device_info_screen.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QString>

class ChoiceDropdown;
class CommonSensorSettings;
class DeviceSetupNotifier;
class EditCreateSetupScreen;
class KorvalisResposiveTable;

// The setup wizard of a new setup on its connected sensors step, against the fake logger, for the
// tests of the sensor rows and the sensor settings forms. The held document starts in create mode.
class SensorRowFixture
{
public:
    SensorRowFixture();

    AppFixture &app() { return m_dashboard.app(); }
    FakeLogger &logger() { return m_dashboard.logger(); }
    DashboardFixture &dashboard() { return m_dashboard; }
    DeviceSetupNotifier &holder();

    // Logs in as the system administrator and opens the wizard on the sensors step; nullptr when the
    // wizard did not finish opening.
    EditCreateSetupScreen *openStep();
    KorvalisResposiveTable *table() const;
    // Opens the row of the step's table and gives its frame (nullptr for a row without one).
    CommonSensorSettings *openRow(int row);
    // Holds that one sensor, opens the step and the sensor's row.
    CommonSensorSettings *openSensor(const DeviceSensor &sensor);

    // Walks the wizard to its last step, confirms and waits for the logger to accept; gives the body
    // of the creating request as the logger received it (null when none arrived).
    nlohmann::ordered_json confirm();

private:
    DashboardFixture m_dashboard;
    QPointer<EditCreateSetupScreen> m_wizard;
};

// A sensor as a freshly added one carries it, unless settings are given.
DeviceSensor makeSensor(int id, int type, const QString &settings = QStringLiteral("{\"channel_count\":5}"));

// The control of that objectName below the root, or nullptr.
template <typename Control> Control *control(QWidget *root, const char *objectName)
{
    return root ? root->findChild<Control *>(QString::fromLatin1(objectName)) : nullptr;
}

// Types the text into the field key by key, as the user would.
void typeInto(QWidget *field, const QString &text);
// Empties the field, then types the text.
void retype(QWidget *field, const QString &text);
// Takes the keyboard focus away from the field, as a click elsewhere does.
void leaveField(QWidget *field);
// Chooses the entry of that value as the user would; a value without an entry fails the test.
void chooseValue(ChoiceDropdown *dropdown, int value);
