#include "screens/korvalis_line_graphic.h"

#include "l10n/app_localizations.h"

KorvalisLineGraphic::KorvalisLineGraphic(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Grafik"), QStringLiteral("Graphics")), parent)
{
    setObjectName(QStringLiteral("korvalisLineGraphic"));
}
