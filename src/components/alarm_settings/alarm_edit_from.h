#pragma once

#include "apimodels/alarm_settings.h"
#include "apimodels/device_setup_detail.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class InfoPopupButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class SmsNumberListEditor;

// The editor of one alarm, opened inside the alarm table's expanded row. It starts from the row's
// values (the alarm's nine keys and "index"), offers the channels of the setup and the alarm types,
// keeps the SMS numbers, and on Apply hands a complete new alarm to onApply. It sends nothing to
// the logger; what was not applied goes when its row closes.
//
// Controls: "alarmNameField", "targetChannelDropdown", "alarmTypeDropdown", "alarmStageField",
// "triggerValueField", "resetValueField", the SMS number editor, "smsRepeatTimeField", "applyButton".
class AlarmEditFrom : public QWidget
{
    Q_OBJECT

public:
    using ApplyCallback = std::function<void(const AlarmSettings &alarm)>;

    AlarmEditFrom(
        const QVariantMap &row, const DeviceSetupDetail &setupDetail, ApplyCallback onApply, QWidget *parent = nullptr);

    // The channel's entry in the channel list: its name and its sensor type, or empty when the
    // setup has no such channel.
    QString getTargetChannelDesc(int channelId) const;

    // The Apply button: refuses a missing channel or type and numbers that do not read, telling why;
    // otherwise hands the new alarm to onApply.
    void apply();

private:
    QComboBox *choiceList(const QString &objectName, const QString &accessibleName);
    void addChoice(QComboBox *list, int value, const QString &text);
    void selectChoice(QComboBox *list, int value);
    void showChoiceColour(QComboBox *list);
    QLineEdit *textField(const QString &objectName, const QString &label, const QString &hint, const QString &text);
    QWidget *labelledCell(const QString &label, const QString &help, QWidget *control);
    void refuse(const QString &message);

    QVariantMap m_row;
    DeviceSetupDetail m_setupDetail;
    ApplyCallback m_onApply;

    int m_alarmType = -1;
    int m_channelId = -1;
    QLineEdit *m_nameField = nullptr;
    QComboBox *m_channelList = nullptr;
    QComboBox *m_typeList = nullptr;
    QLineEdit *m_levelField = nullptr;
    QLineEdit *m_triggerValueField = nullptr;
    QLineEdit *m_resetValueField = nullptr;
    SmsNumberListEditor *m_smsNumbers = nullptr;
    QLineEdit *m_smsResendIntervalField = nullptr;
    QPushButton *m_applyButton = nullptr;
};
