#pragma once

#include "components/korvalis_resposive_table.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class PopupDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the connected and virtual sensors steps share: the green "Add Sensor" link of their card, the
// dialog of sensor types to choose from, and the delete control of a table row with its rule for
// sensors the logger already had.
namespace SensorStepParts {

// "Add Sensor" / "Sensör Ekle" with a green add icon, in the theme's text colour.
QPushButton *addLink(const QString &objectName);

// One type the add dialog offers: its name and, below it, what it measures.
struct TypeTile
{
    QString objectName;
    QString name;
    QString description;
    std::function<void()> chosen;
};

// A dialog at most 500 wide with the title and one blue tile per type, flowing in rows; a tile runs
// its function and closes the dialog.
PopupDialog *showTypeDialog(
    QWidget *host, const QString &objectName, const QString &title, const QList<TypeTile> &tiles);

// The delete control of a row named `rowLabel`. A locked row (one the logger's setup had when
// editing began) gets a grey icon that only explains why it stays; any other a red icon that runs
// `remove`. `host` is where the explanation is shown.
QWidget *deleteControl(
    QWidget *host, const QString &objectName, const QString &rowLabel, bool locked, std::function<void()> remove);

// Asks "To be removed!" whether the sensor named `kindOfSensor` and `sensorId` ("Sensor-3 are you sure
// you want to delete the sensor") is to go; `remove` runs on confirmation only.
void askToRemove(QWidget *host, const QString &kindOfSensor, int sensorId, std::function<void()> remove);

// The header strip of a row's card on a narrow window: the row's name in bold and its delete control.
QWidget *cardHeader(const QString &title, const QString &titleObjectName, QWidget *deleteControl);

// A column whose cells are made from the row's whole-number value under `rowKey`.
KorvalisResposiveTableColumn valueColumn(
    const QString &title, const QString &rowKey, std::function<QWidget *(int value)> cell, int flex = 1);
// The same with a cell that shows a text.
KorvalisResposiveTableColumn textColumn(
    const QString &title, const QString &rowKey, std::function<QString(int value)> cellText);
// The "Operation" column: the delete control of the row's "sensor_id", right-aligned; cards have it
// in their header instead.
KorvalisResposiveTableColumn operationColumn(std::function<QWidget *(int sensorId)> deleteControl);

// What a sensor step's table shows; it turns into cards below 576 and opens a tapped row.
struct SensorTable
{
    QString objectName;
    QList<KorvalisResposiveTableColumn> columns;
    QList<QVariantMap> rows;
    KorvalisResposiveTable::RowBuilder expandedRow;
    KorvalisResposiveTable::RowBuilder cardHeader;
};

// Puts a new table, with every row closed, in the place of the old one, which goes later: it may be
// running the signal that led here (a form's Apply). The new table is shown at once, so its rows are
// built for its window.
void replaceTable(QPointer<KorvalisResposiveTable> &table, QVBoxLayout *layout, SensorTable content);

} // namespace SensorStepParts
