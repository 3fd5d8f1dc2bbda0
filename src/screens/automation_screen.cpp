#include "screens/automation_screen.h"

#include "l10n/app_localizations.h"

AutomationScreen::AutomationScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Otomasyonlar"), QStringLiteral("Automations")), parent)
{
    setObjectName(QStringLiteral("automationScreen"));
}
