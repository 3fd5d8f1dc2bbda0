#pragma once

#include <QPixmap>
#include <QString>

// The product logo and other image assets, drawn at a given logical height.
namespace LogoImage {

inline const QString lightLogo = QStringLiteral(":/assets/korvalis_logo_text.png");
inline const QString darkLogo = QStringLiteral(":/assets/korvalis_logo_text_white.png");

// The image scaled smoothly to the given logical height, sharp on high-density screens.
QPixmap atHeight(const QString &resource, int height);

} // namespace LogoImage
