#include "screens/system_logs_screen.h"

#include "l10n/app_localizations.h"

SystemLogsScreen::SystemLogsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Sistem Girişleri"), QStringLiteral("System Logins")), parent)
{
    setObjectName(QStringLiteral("systemLogsScreen"));
}
