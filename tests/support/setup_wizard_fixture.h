#pragma once

#include "dashboard_fixture.h"
#include "form_input.h"

#include "apimodels/device_sensor.h"
#include "apimodels/device_virtual_sensor.h"
#include "components/korvalis_resposive_table.h"
#include "screens/device_info_screen.h"
#include "screens/edit_create_setup_screen.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QString>

class CommonSensorSettings;
class DeviceSetupNotifier;

// The setup wizard of a new setup against the fake logger, opened on one of its steps with a table of
// rows (sensors, virtual sensors, channels), for the tests of those rows and the forms they open. The
// held document starts in create mode.
class SetupWizardFixture
{
public:
    enum Step { SensorsStep = 1, VirtualSensorsStep, ChannelsStep, SummaryStep };

    SetupWizardFixture();

    AppFixture &app() { return m_dashboard.app(); }
    FakeLogger &logger() { return m_dashboard.logger(); }
    DashboardFixture &dashboard() { return m_dashboard; }
    DeviceSetupNotifier &holder();

    // Logs in as the system administrator and opens the wizard on its first step; nullptr when it did
    // not finish opening.
    EditCreateSetupScreen *openWizard();
    // Walks the open wizard forward to the step, or as far as it lets itself be walked.
    void walkTo(Step step);
    // Opens the wizard and walks it to the step. Only a document with a sensor gets past the sensors
    // step: for a later step one without gets a Pelkan-2 probe of id 1.
    EditCreateSetupScreen *openStep(Step step = SensorsStep);
    // The table of the step the wizard shows (nullptr for a step without one; a step whose table is
    // missing fails the test), and its line of that index (nullptr for none).
    KorvalisResposiveTable *table() const;
    QWidget *row(int index) const;
    // Opens (or closes) the row and gives the form of that class in the table (nullptr for none).
    template <typename Form = CommonSensorSettings> Form *openRow(int index)
    {
        KorvalisResposiveTable *rows = table();
        if (!rows) {
            return nullptr;
        }
        rows->toggleRow(index);
        AppFixture::settle();
        return rows->findChild<Form *>();
    }
    // Holds that one sensor, opens the sensors step and the sensor's row.
    template <typename Form = CommonSensorSettings> Form *openSensor(const DeviceSensor &sensor)
    {
        holdSensor(sensor);
        return openStep() ? openRow<Form>(0) : nullptr;
    }

    // Adds a sensor of that type through the sensors step's dialog, as the user does.
    void addSensor(int type);

    // Walks the wizard to its last step, confirms and waits until the logger accepted the setup.
    bool save();
    // Saves, and gives the body of the creating request as the logger received it (null when none
    // arrived).
    nlohmann::ordered_json confirm();

    // The error dialog is open with that title and message; closes it as the user would.
    void expectError(const QString &message, const QString &title = QStringLiteral("Error"));
    // Presses the sensor form's Apply and checks what came of it: the error dialog with the message, or
    // none; the settings text written into the document's first sensor, or (empty) the document left
    // as it was.
    void applyAndExpect(QWidget *form, const QString &message, const QString &settings);

private:
    void holdSensor(const DeviceSensor &sensor);

    DashboardFixture m_dashboard;
    QPointer<EditCreateSetupScreen> m_wizard;
};

// A sensor as a freshly added one carries it, unless settings are given.
DeviceSensor makeSensor(int id, int type, const QString &settings = QStringLiteral("{\"channel_count\":5}"));
// A virtual sensor reading the sensor of the parent id.
DeviceVirtualSensor makeVirtualSensor(
    int id, int type, int parentId = 1, const QString &settings = QStringLiteral("{}"));
