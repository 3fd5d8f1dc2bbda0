#include "screens/profile_settings.h"

#include "l10n/app_localizations.h"

ProfileSettings::ProfileSettings(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Profil ayarları"), QStringLiteral("Profile Settings")), parent)
{
    setObjectName(QStringLiteral("profileSettings"));
}
