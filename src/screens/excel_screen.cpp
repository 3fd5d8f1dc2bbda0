#include "screens/excel_screen.h"

#include "l10n/app_localizations.h"

ExcelScreen::ExcelScreen(QWidget *parent)
    : TitledPage(
        trEn(QStringLiteral("Excel Oluşturma & Görüntüleme"), QStringLiteral("Excel Creation & Display")), parent)
{
    setObjectName(QStringLiteral("excelScreen"));
}
