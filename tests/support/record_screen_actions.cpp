#include "record_screen_actions.h"

#include "app_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

PopupDialog *openFilter(AppFixture &app, QWidget *screen)
{
    auto *button = screen->findChild<QPushButton *>(QStringLiteral("filterButton"));
    if (!button) {
        return nullptr;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return app.dialog(QStringLiteral("multiSelectDialog"));
}

QCheckBox *item(PopupDialog *dialog, int type)
{
    return dialog->findChild<QCheckBox *>(QStringLiteral("item%1").arg(type));
}

} // namespace

void RecordScreenActions::filter(AppFixture &app, QWidget *screen, const QList<int> &ticked, bool confirm)
{
    PopupDialog *dialog = openFilter(app, screen);
    QVERIFY(dialog);
    for (int type = 1; type <= 5; ++type) {
        item(dialog, type)->setChecked(ticked.contains(type));
    }
    QTest::mouseClick(
        dialog->findChild<QPushButton *>(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")),
        Qt::LeftButton);
    AppFixture::settle();
}

QList<int> RecordScreenActions::filterTicks(AppFixture &app, QWidget *screen)
{
    QList<int> ticked;
    PopupDialog *dialog = openFilter(app, screen);
    if (!dialog) {
        return ticked;
    }
    for (int type = 1; type <= 5; ++type) {
        if (item(dialog, type)->isChecked()) {
            ticked.append(type);
        }
    }
    dialog->closeDialog();
    AppFixture::settle();
    return ticked;
}

void RecordScreenActions::pickDate(AppFixture &app, QWidget *screen, const QString &field, QDate date)
{
    auto *edit = screen->findChild<QLineEdit *>(field);
    QVERIFY2(edit, qPrintable(field));
    QTest::mouseClick(edit, Qt::LeftButton);
    PopupDialog *picker = app.dialog(QStringLiteral("datePickerDialog"));
    QVERIFY(picker);
    picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(date);
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("confirmButton")), Qt::LeftButton);
    AppFixture::settle();
}
