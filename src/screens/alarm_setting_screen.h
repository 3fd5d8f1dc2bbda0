#pragma once

#include "apimodels/alarm_settings_response.h"
#include "apimodels/device_setup_detail.h"
#include "components/titled_page.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <optional>

class KorvalisResposiveTable;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The alarms of the connected logger. It reads the alarm settings and the setup they watch, shows
// the instant values above a table of the alarms, and lets the user add, remove and edit alarms on
// the screen (each row opens the alarm edit form). Nothing reaches the logger until "Approve
// Changes" sends every alarm held and the ids of the removed ones in one request; the screen then
// reads the logger's alarms again. Every rebuild closes every open row, dropping unapplied edits.
class AlarmSettingScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit AlarmSettingScreen(QWidget *parent = nullptr);

    // The last document read; its list is the one being edited.
    const std::optional<AlarmSettingsResponse> &alarmSettingsResponse() const { return m_alarmSettingsResponse; }
    const QList<int> &removedAlarmIds() const { return m_removedAlarmIds; }
    const std::optional<DeviceSetupDetail> &setupDetail() const { return m_setupDetail; }
    // True while a load or a save runs.
    bool isBusy() const { return m_busy; }

    // Reads the alarm settings and their setup; after the first frame and after each save.
    QCoro::Task<> getAlarmSettings();
    // Asks, then removes the alarm at that position of the list.
    void remoteItemFromList(int index);
    // Asks, then sends every change.
    void acceptSendRequest();
    // Appends a new alarm to the list (nothing while no document is held).
    void addAlarm();

private:
    QCoro::Task<> sendChanges();
    void applyAlarm(int index, const AlarmSettings &alarm);
    void rebuild();
    QWidget *rowHeader(int index, const QVariantMap &row);
    QPushButton *deleteButton(int index, const QString &alarmName);
    void applyTheme();
    bool isShown() const;

    std::optional<AlarmSettingsResponse> m_alarmSettingsResponse;
    QList<int> m_removedAlarmIds;
    std::optional<DeviceSetupDetail> m_setupDetail;
    bool m_busy = false;

    QLabel *m_heading;
    QPushButton *m_addButton;
    QWidget *m_tableHolder;
    QVBoxLayout *m_tableLayout;
    QPointer<KorvalisResposiveTable> m_table;
    QPushButton *m_approveButton;
};
