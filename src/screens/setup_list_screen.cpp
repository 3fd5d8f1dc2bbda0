#include "screens/setup_list_screen.h"

#include "l10n/app_localizations.h"

Setup_List_Screen::Setup_List_Screen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Kurulum Seçenekleri"), QStringLiteral("Setup Parameters")), parent)
{
    setObjectName(QStringLiteral("setupListScreen"));
}
