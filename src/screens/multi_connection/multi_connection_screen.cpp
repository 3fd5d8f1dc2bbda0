#include "screens/multi_connection/multi_connection_screen.h"

#include "l10n/app_localizations.h"

MultiConnectionScreen::MultiConnectionScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("İSTASYONLARIM"), QStringLiteral("ALL STATİON VİEW")), parent)
{
    setObjectName(QStringLiteral("multiConnectionScreen"));
}
