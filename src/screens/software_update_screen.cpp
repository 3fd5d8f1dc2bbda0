#include "screens/software_update_screen.h"

#include "l10n/app_localizations.h"

SoftwareUpdateScreen::SoftwareUpdateScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Yazılım Güncelleme"), QStringLiteral("Software Update")), parent)
{
    setObjectName(QStringLiteral("softwareUpdateScreen"));
}
