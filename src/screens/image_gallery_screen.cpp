#include "screens/image_gallery_screen.h"

#include "l10n/app_localizations.h"

ImageGalleryScreen::ImageGalleryScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Galeri"), QStringLiteral("Gallery")), parent)
{
    setObjectName(QStringLiteral("imageGalleryScreen"));
}
