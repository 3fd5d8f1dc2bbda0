#pragma once

#include "components/dashboard/dashboard_card.h"

#include <QPointer>

class DeviceManagerNotifier;
class QScrollArea;
struct ActiveAlarms;

// The logger's active alarms, read from the connected-device holder and shown again whenever it
// notifies: a header strip over a body that scrolls beyond 166.5 in height. Each alarm names its
// channel from the instant values, its type, the value that triggered it and when; the first
// maximumAlarmRows of them.
class AlarmSituations : public DashboardCard
{
    Q_OBJECT

public:
    // The most alarms listed: more than a station's channels raise at once, and few enough that a
    // refresh stays quick (each row is five wrapping texts to lay out). A note under them tells
    // how many there are.
    static constexpr int maximumAlarmRows = 100;

    AlarmSituations(ColorNotifire &notifier, DeviceManagerNotifier &holder, QWidget *parent = nullptr);

protected:
    void rebuild() override;

private:
    QWidget *makeAlarmRow(const ActiveAlarms &alarm) const;

    QPointer<DeviceManagerNotifier> m_holder;
    QWidget *m_header;
    QLabel *m_title;
    QWidget *m_body;
    QScrollArea *m_scroll;
};
