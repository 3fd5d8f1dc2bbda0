#include "screens/alarm_setting_screen.h"

#include "l10n/app_localizations.h"

AlarmSettingScreen::AlarmSettingScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Alarm Ayarları"), QStringLiteral("Alarm Settings")), parent)
{
    setObjectName(QStringLiteral("alarmSettingScreen"));
}
