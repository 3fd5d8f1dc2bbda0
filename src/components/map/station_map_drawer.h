#pragma once

#include "components/map/station_map_object.h"

#include <QList>
#include <QWidget>

class ExpansionSection;
class QLabel;
class QPushButton;
class QToolButton;
class SwitchButton;

// The map's end drawer: one line per station (a button that opens its details, its name, the state
// of its last alarm check and a button that zooms to it) and, folded at the bottom, the options
// "Check alarms" and "Put a Dot".
class StationMapDrawer : public QWidget
{
    Q_OBJECT

public:
    StationMapDrawer(const QList<StationMapObject> &objects, bool putDot, QWidget *parent = nullptr);

    // Shows the check states of the same stations again.
    void setObjects(const QList<StationMapObject> &objects);

    // The colour of a status line: grey while the check reads, then red for an alarm, else green.
    static QColor statusColor(const StationMapObject &object);

Q_SIGNALS:
    void detailRequested(int index);
    void zoomRequested(int index);
    void checkAlarmsRequested();
    void putDotToggled(bool on);

private:
    void applyTheme();

    struct Line
    {
        QToolButton *detail;
        QLabel *name;
        QLabel *status;
        QToolButton *zoom;
    };
    QList<StationMapObject> m_objects;
    QList<Line> m_lines;
    ExpansionSection *m_options;
    QPushButton *m_checkAlarms;
    QLabel *m_putDotLabel;
    SwitchButton *m_putDot;
};
