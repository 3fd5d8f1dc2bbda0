#pragma once

#include "components/korvalis_resposive_table.h"

#include <QList>
#include <QString>

#include <functional>

class PopupDialog;
class QWidget;

// What the connected and virtual sensors steps share beyond their step card: the dialog of sensor
// types to choose from, the delete control of a row with its rule for sensors the logger already had,
// the removal question, and their tables' columns and options.
namespace SensorStepParts {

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

// A column whose cells are made from the row's whole-number value under `rowKey`.
KorvalisResposiveTableColumn valueColumn(
    const QString &title, const QString &rowKey, std::function<QWidget *(int value)> cell, int flex = 1);
// The same with a cell that shows a text.
KorvalisResposiveTableColumn textColumn(
    const QString &title, const QString &rowKey, std::function<QString(int value)> cellText);
// The "Operation" column: the delete control of the row's "sensor_id", right-aligned; cards have it
// in their header instead.
KorvalisResposiveTableColumn operationColumn(std::function<QWidget *(int sensorId)> deleteControl);

// What a sensor step's table shows.
struct SensorTable
{
    QList<KorvalisResposiveTableColumn> columns;
    QList<QVariantMap> rows;
    KorvalisResposiveTable::RowBuilder expandedRow;
    KorvalisResposiveTable::RowBuilder cardHeader;
};

// The table's options: cards below 576, a tapped row opens, every row closed (the step builds a new
// table at every change of the holder, so every change closes every row).
KorvalisResposiveTable::Options tableOptions(SensorTable content);

} // namespace SensorStepParts
