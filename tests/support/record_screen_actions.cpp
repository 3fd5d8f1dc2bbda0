/*
 * Drives the value-type filter dialog and the date picker of a records screen with real mouse
 * clicks, then lets queued events run with AppFixture::settle() so the screen has reacted before
 * the caller checks it. Lookups go through CheckedChild, which fails the test on a missing widget,
 * while filterTicks reads what it can and leaves out what it cannot find.
 */
#include "record_screen_actions.h"

#include "app_fixture.h"
#include "checked_child.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The filter dialog, opened with the screen's button; nullptr, and the test has failed, when the
// button or the dialog is missing.
PopupDialog *openFilter(AppFixture &app, QWidget *screen)
{
    auto *button = CheckedChild::find<QPushButton>(screen, "filterButton");
    if (!button) {
        return nullptr;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    PopupDialog *dialog = app.dialog(QStringLiteral("multiSelectDialog"));
    if (!dialog) {
        CheckedChild::failOnce("the filter button opened no multiSelectDialog", __FILE__, __LINE__);
    }
    return dialog;
}

// The dialog's box of that value type; a missing one fails the test and gives nullptr.
QCheckBox *item(PopupDialog *dialog, int type)
{
    return CheckedChild::find<QCheckBox>(dialog, QStringLiteral("item%1").arg(type));
}

} // namespace

void RecordScreenActions::filter(AppFixture &app, QWidget *screen, const QList<int> &ticked, bool confirm)
{
    PopupDialog *dialog = CHECKED_FOUND(openFilter(app, screen));
    // All five types are set, not only the ticked ones, so a box ticked earlier is cleared: ticked
    // {2, 4} leaves 1, 3 and 5 unticked.
    for (int type = 1; type <= 5; ++type) {
        CHECKED_FOUND(item(dialog, type))->setChecked(ticked.contains(type));
    }
    // confirm picks confirmButton, otherwise cancelButton; settle then lets the screen handle the
    // click before the caller looks at it.
    QTest::mouseClick(CHECKED_CHILD(dialog, QPushButton, confirm ? "confirmButton" : "cancelButton"), Qt::LeftButton);
    AppFixture::settle();
}

QList<int> RecordScreenActions::filterTicks(AppFixture &app, QWidget *screen)
{
    QList<int> ticked;
    // A missing dialog gives an empty list, and a missing box is simply left out of the list.
    PopupDialog *dialog = openFilter(app, screen);
    if (!dialog) {
        return ticked;
    }
    for (int type = 1; type <= 5; ++type) {
        const QCheckBox *box = item(dialog, type);
        if (box && box->isChecked()) {
            ticked.append(type);
        }
    }
    // Closed rather than confirmed, so reading the ticks does not go through the confirm button.
    dialog->closeDialog();
    AppFixture::settle();
    return ticked;
}

void RecordScreenActions::pickDate(AppFixture &app, QWidget *screen, const QString &field, QDate date)
{
    // Clicking the field is what opens the picker; the day is then set on its calendar and
    // confirmed as a user would.
    QTest::mouseClick(CHECKED_CHILD(screen, QLineEdit, field), Qt::LeftButton);
    PopupDialog *picker = app.dialog(QStringLiteral("datePickerDialog"));
    CHECKED_CHILD(picker, QCalendarWidget, "calendar")->setSelectedDate(date);
    QTest::mouseClick(CHECKED_CHILD(picker, QPushButton, "confirmButton"), Qt::LeftButton);
    AppFixture::settle();
}
