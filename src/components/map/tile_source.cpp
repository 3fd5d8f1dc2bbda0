/*
 * Builds tile addresses from an address template and picks the map's tile source from the
 * preferences. Each placeholder becomes a plain decimal number, and the User-Agent carries the
 * application's name.
 */
#include "components/map/tile_source.h"

#include <QCoreApplication>
#include <QSettings>

QUrl TileSource::url(const TileKey &key) const
{
    // Every occurrence of a placeholder is replaced, and a template without one simply leaves that
    // value out of the address.
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(key.zoom));
    text.replace(QLatin1String("{x}"), QString::number(key.x));
    text.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(text);
}

QString TileSource::urlTemplateKey()
{
    return QStringLiteral("map_tile_url_template");
}

QString TileSource::defaultUrlTemplate()
{
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

TileSource openStreetMapTileLayer()
{
    const QString configured = QSettings().value(TileSource::urlTemplateKey()).toString();
    TileSource source;
    // An absent preference and an empty one both fall back to the default template.
    source.urlTemplate = configured.isEmpty() ? TileSource::defaultUrlTemplate() : configured;
    source.userAgent = QByteArrayLiteral("StelvaneTileMap/1.0 (") + QCoreApplication::applicationName().toUtf8()
        + QByteArrayLiteral(")");
    return source;
}
