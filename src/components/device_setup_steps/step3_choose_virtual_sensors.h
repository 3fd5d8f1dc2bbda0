#pragma once

#include "models/virtual_sensor_info.h"

#include <QVariantMap>
#include <QWidget>

class StepCard;

// The third step of the setup wizard: the virtual sensors of the held document, each computed from
// one channel of a physical sensor, in a table that opens a row into its settings form. Adding one
// needs a physical sensor to take its values from; removing one asks first, and in edit mode a
// virtual sensor the logger's setup already had cannot be removed. Every change goes to the holder,
// which notifies, and the table is built again with every row closed.
//
// Controls: "addVirtualSensorButton", the table "virtualSensorsTable" with "deleteVirtualSensorButton"
// per row.
class Step3_ChooseVirtualSensors : public QWidget
{
    Q_OBJECT

public:
    explicit Step3_ChooseVirtualSensors(QWidget *parent = nullptr);

    // The dialog of the virtual sensor types ("addVirtualSensorDialog", tiles "virtualSensorTile_<type>");
    // with no physical sensor in the document, the error that says one is needed first.
    void showAddSensorPopup();
    // A virtual sensor of that type fed by the document's first physical sensor; nothing without one.
    void addItemToList(const VirtualSensorInfo &info);
    // Asks, then removes the virtual sensor of that id.
    void remoteItemFromList(int sensorId);

private:
    void rebuild();
    QWidget *deleteControl(int sensorId);
    QWidget *expandedRow(int rowIndex);
    QWidget *cardHeader(const QVariantMap &row);

    StepCard *m_card;
};
