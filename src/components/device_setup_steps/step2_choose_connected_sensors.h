#pragma once

#include "models/sensor_info.h"

#include <QVariantMap>
#include <QWidget>

struct DeviceSetupDetail;
class StepCard;

// The second step of the setup wizard: the physical sensors of the held document in a table that
// opens a sensor's row into its settings (the common frame around its type's form). Sensors of any
// catalogue type are added from a dialog; removing one asks first, and in edit mode a sensor the
// logger's setup already had cannot be removed. Every change goes to the holder, which notifies, and
// the table is built again with every row closed.
//
// Controls: "addSensorButton", the table "connectedSensorsTable" with "deleteSensorButton" per row.
class Step2_ChooseConnectedSensors : public QWidget
{
    Q_OBJECT

public:
    explicit Step2_ChooseConnectedSensors(QWidget *parent = nullptr);

    // One above every sensor id the document uses or refers to (physical and virtual sensors, a
    // virtual sensor's parent, a channel's source), so a new sensor never takes over what still points
    // at a removed one; 1 for an empty document.
    static int nextSensorId(const DeviceSetupDetail &detail);

    // The dialog of the nine sensor types ("addSensorDialog", tiles "sensorTile_<type>").
    void showAddSensorPopup();
    void addItemToList(const SensorInfo &info);
    // Asks, then removes the sensor of that id.
    void remoteItemFromList(int sensorId);

private:
    void rebuild();
    QWidget *deleteControl(int sensorId);
    QWidget *expandedRow(int rowIndex);
    QWidget *cardHeader(const QVariantMap &row);

    StepCard *m_card;
};
