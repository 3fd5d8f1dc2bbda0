#include "screens/key_value_table_screen.h"

#include "l10n/app_localizations.h"

KeyValueTableScreen::KeyValueTableScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Anahtar / Değer tabloları"), QStringLiteral("Key / Value tables")), parent)
{
    setObjectName(QStringLiteral("keyValueTableScreen"));
}
