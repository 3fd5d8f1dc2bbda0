#pragma once

#include "apimodels/device_setup.h"

#include <QFrame>

class QLabel;
class QMenu;
class QToolButton;

// One setup of the logger's list: its description and state, id, creation date, end-of-day time
// and recording switches, and a menu of what can be done with it.
class SetupCard : public QFrame
{
    Q_OBJECT

public:
    // The menu's entries, by the value each one carries.
    enum class Operation { Edit = 0, ChangeOffset = 1, ActivateOrDeactivate = 2, Totalizer = 3 };
    Q_ENUM(Operation)

    explicit SetupCard(const DeviceSetup &setup, QWidget *parent = nullptr);

    const DeviceSetup &setup() const { return m_setup; }
    QMenu *operationMenu() const { return m_menu; }

    // The creation date as the card shows it: "2024-03-01 08:15:00.000Z".
    static QString creationDateText(const QDateTime &timestamp);
    // The end-of-day time as the card shows it, in local time ("23:59" for "20:59:00Z" at UTC+3); a
    // stored text that is no time of day is shown as it stands.
    static QString endOfDayText(const QString &stored);

Q_SIGNALS:
    void operationChosen(SetupCard::Operation operation);

private:
    void addOperation(Operation operation, const QString &text);
    void applyTheme();

    DeviceSetup m_setup;
    QLabel *m_icon;
    QLabel *m_state;
    QToolButton *m_menuButton;
    QMenu *m_menu;
};
