#include "components/logo_image.h"

#include <QGuiApplication>

QPixmap LogoImage::atHeight(const QString &resource, int height)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image = QPixmap(resource).scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}
