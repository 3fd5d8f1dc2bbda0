/*
 * Loads a resource image at a logical height and hands it to AppIcons::drawnOnce under a key made
 * of the resource and the height.
 */
#include "components/logo_image.h"

#include "components/app_icons.h"

#include <QGuiApplication>

QPixmap LogoImage::atHeight(const QString &resource, int height)
{
    return AppIcons::drawnOnce(QStringLiteral("LogoImage %1 %2").arg(resource).arg(height), [&resource, height] {
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        // At height 40 and ratio 2 the pixmap is 80 pixels tall; marking it with ratio 2 lays it
        // out 40 high.
        QPixmap image = QPixmap(resource).scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
        return image;
    });
}
