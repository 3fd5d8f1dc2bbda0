#pragma once

#include "apimodels/device_key_value_table_file.h"
#include "apimodels/device_setup_detail.h"

#include <QList>
#include <QObject>

#include <nlohmann/json.hpp>

// The holder of the measurement setup document being created or edited, with the edit flag, the
// snapshot taken when editing began and the key/value table files found on the logger. One per
// process, reached through AppContext; the setup list, the wizard, its steps and forms all rebuild
// from it when it emits changed().
//
// Every setter replaces its part whole and notifies exactly once, after the change, also when the
// value is the same. Rows are named by their position in the document's lists: a form keeps the
// position of its row, never a reference into a list, and on Apply reads the row again from
// setupDetail(), changes a copy of the list and passes that to the setter.
class DeviceSetupNotifier : public QObject
{
    Q_OBJECT

public:
    // The lists of a setup document whose rows the steps tell apart by their id.
    enum class SetupRows { Sensors, VirtualSensors, Channels };
    Q_ENUM(SetupRows)

    // Create mode, a fresh default document, an empty snapshot and no table files; notifies nobody.
    explicit DeviceSetupNotifier(QObject *parent = nullptr);

    // A new document on every call: empty texts and lists, "20:59:00Z" as end of day, passive, sensor
    // errors not recorded, waiting for the exact time, and the present moment as its time.
    static DeviceSetupDetail getDefaultDeviceSetupDetail();

    // True while the document is a setup the logger already has.
    bool isEditMode() const { return m_isEditMode; }
    const DeviceSetupDetail &setupDetail() const { return m_setupDetail; }
    // The document's JSON form as it stood when edit mode began (an empty object before the first
    // edit). Only consulted in edit mode; create mode leaves it as the last edit left it.
    const nlohmann::ordered_json &setupSnapshot() const { return m_setupSnapshot; }
    // The logger's table files as last read when the wizard opened; no mode change touches them.
    const QList<DeviceKeyValueTableFile> &keyValueTableFiles() const { return m_keyValueTableFiles; }

    // Whether a row of that id was on the logger when editing began, so the steps refuse to remove it.
    // Always false in create mode, whatever an earlier edit left in the snapshot.
    bool rowExistedWhenEditingBegan(SetupRows rows, qint64 id) const;

    void setSetup(const DeviceSetup &setup);
    void setSensors(const QList<DeviceSensor> &sensors);
    void setVirtualSensors(const QList<DeviceVirtualSensor> &virtualSensors);
    void setChannels(const QList<DeviceChannel> &channels);
    void setKeyValueTableFiles(const QList<DeviceKeyValueTableFile> &files);
    // Edit mode with a setup read from the logger; the snapshot becomes its JSON form.
    void setDetailAsEditMode(const DeviceSetupDetail &detail);
    // Create mode with a fresh default document; the snapshot stays as it was.
    void setDetailAsCreateMode();

Q_SIGNALS:
    void changed();

private:
    bool m_isEditMode = false;
    DeviceSetupDetail m_setupDetail;
    nlohmann::ordered_json m_setupSnapshot = nlohmann::ordered_json::object();
    QList<DeviceKeyValueTableFile> m_keyValueTableFiles;
};
