/*
 * Drives form controls through QTest key clicks and sent events and reads a dropdown's entries;
 * the helpers that check their argument fail the test and return when it is missing.
 */
#include "form_input.h"

#include "app_fixture.h"

#include "components/choice_dropdown.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

void typeInto(QWidget *field, const QString &text)
{
    QVERIFY(field);
    QTest::keyClicks(field, text);
}

void retype(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        // Only a QLineEdit is emptied; another widget gets the text typed after what it holds.
        line->clear();
    }
    typeInto(field, text);
}

void leaveField(QWidget *field)
{
    QVERIFY(field);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void chooseValue(ChoiceDropdown *dropdown, const QVariant &value)
{
    QVERIFY(dropdown);
    const int index = dropdown->findData(value);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no entry %1 in %2").arg(value.toString(), dropdown->objectName())));
    dropdown->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so it is emitted here and the events settled.
    Q_EMIT dropdown->activated(index);
    AppFixture::settle();
}

QStringList entries(const QComboBox *dropdown)
{
    QStringList texts;
    for (int index = 0; dropdown && index < dropdown->count(); ++index) {
        texts.append(dropdown->itemText(index));
    }
    return texts;
}
