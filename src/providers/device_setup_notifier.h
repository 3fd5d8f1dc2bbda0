#pragma once

#include <QObject>

#include <nlohmann/json.hpp>

// The holder of the measurement setup document being created or edited, with the edit flag,
// the snapshot taken when editing began and the key/value table files found on the logger.
// One per process, reached through AppContext. Until the typed setup models exist the document,
// the snapshot and the table file list are held as JSON in the logger's own key order.
class DeviceSetupNotifier : public QObject
{
    Q_OBJECT

public:
    // Create mode, a fresh default document, an empty snapshot and no table files; notifies nobody.
    explicit DeviceSetupNotifier(QObject *parent = nullptr);

    // A new default document on every call, its "timestamp" the current time in whole seconds.
    static nlohmann::ordered_json getDefaultDeviceSetupDetail();

    bool isEditMode() const { return m_isEditMode; }
    const nlohmann::ordered_json &setupDetail() const { return m_setupDetail; }
    const nlohmann::ordered_json &setupSnapshot() const { return m_setupSnapshot; }
    const nlohmann::ordered_json &keyValueTableFiles() const { return m_keyValueTableFiles; }

Q_SIGNALS:
    void changed();

private:
    bool m_isEditMode = false;
    nlohmann::ordered_json m_setupDetail;
    nlohmann::ordered_json m_setupSnapshot = nlohmann::ordered_json::object();
    nlohmann::ordered_json m_keyValueTableFiles = nlohmann::ordered_json::array();
};
