#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class ChoiceDropdown;
class QComboBox;

// Driving a form's controls as the user would, and reading what its lists offer.

// The control of that objectName below the root, or nullptr (also when there is no root).
template <typename Control> Control *control(QWidget *root, const QString &objectName)
{
    return root ? root->findChild<Control *>(objectName) : nullptr;
}

template <typename Control> Control *control(QWidget *root, const char *objectName)
{
    return control<Control>(root, QString::fromLatin1(objectName));
}

// Types the text into the field key by key; a missing field fails the test.
void typeInto(QWidget *field, const QString &text);
// Empties the field, then types the text.
void retype(QWidget *field, const QString &text);
// Takes the keyboard focus away from the field, as a click elsewhere does.
void leaveField(QWidget *field);
// Chooses the entry of that value as the user would; a missing dropdown or a value without an entry
// fails the test.
void chooseValue(ChoiceDropdown *dropdown, const QVariant &value);
// The texts of every entry of the dropdown, placeholder included; none without a dropdown.
QStringList entries(const QComboBox *dropdown);
