#pragma once

#include "components/titled_page.h"

#include <QCoroTask>

class DeviceLoginCard;
class QLabel;
class QStackedWidget;

// Log in to a logger over the logger's own WiFi access point. After its first frame the screen asks
// whether the gateway of the computer's wireless connection is a logger: if it is, it shows the login
// form with that address; if not, how to join the logger's WiFi. The check runs once per opening.
class WifiConnectionScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit WifiConnectionScreen(QWidget *parent = nullptr);

    // "start" while the check runs, "false" when the gateway is missing or no logger, "true" when
    // the form is shown, otherwise the text of the error that stopped the check.
    QString status() const { return m_status; }
    DeviceLoginCard *loginCard() const { return m_card; }

Q_SIGNALS:
    void statusChanged(const QString &status);

private:
    QCoro::Task<> check();
    void setStatus(const QString &status);

    QString m_status;
    QStackedWidget *m_bodies;
    QWidget *m_checking;
    QWidget *m_notLogger;
    QLabel *m_accessPoint;
    DeviceLoginCard *m_card;
    QWidget *m_unexpected;
    QLabel *m_error;
};
