#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class AppFixture;

// What a user does on the screens that show a station's records (the records table, the chart):
// their "filterButton" opens the value-type dialog, their date fields open the date picker.
namespace RecordScreenActions {

// Ticks exactly the given value types (1 to 5) in the filter dialog, then confirms or cancels it.
void filter(AppFixture &app, QWidget *screen, const QList<int> &ticked, bool confirm = true);
// The value types ticked when the filter dialog opens; the dialog is closed again.
QList<int> filterTicks(AppFixture &app, QWidget *screen);
// Opens the date picker from the field with that objectName and confirms the given day.
void pickDate(AppFixture &app, QWidget *screen, const QString &field, QDate date);

} // namespace RecordScreenActions
