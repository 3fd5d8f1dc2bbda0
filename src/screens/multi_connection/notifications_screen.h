#pragma once

#include "components/dialog_handle.h"
#include "components/titled_page.h"
#include "database/mc_station_operation.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

class NotificationCard;
class QTimer;
class SwitchButton;

// The alarm watch of the saved stations: one card per station, checked every 30 seconds while the
// automatic check is on. The first check runs one interval after the screen opens; a tick that comes
// while the previous run is still going is skipped. The station list opens it with all its entries.
class NotificationsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit NotificationsScreen(QList<std::shared_ptr<MCStationOperation>> stations, QWidget *parent = nullptr);

    bool autoCheck() const { return m_autoCheck; }
    bool isChecking() const { return m_checking; }
    const QList<NotificationCard *> &cards() const { return m_cards; }

private:
    void tick();
    QCoro::Task<> getAlarms();
    QCoro::Task<> handleStationAlarm(int index);
    void setAutoCheck(bool on);

    QList<std::shared_ptr<MCStationOperation>> m_stations;
    QList<NotificationCard *> m_cards;
    bool m_autoCheck = true;
    bool m_checking = false;
    DialogHandle m_noStationNotice;
    SwitchButton *m_autoCheckSwitch;
    QTimer *m_timer;
};
