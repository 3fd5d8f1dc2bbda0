#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QUrl>

// One square tile of an XYZ map: its zoom, column and row.
struct TileKey
{
    int zoom = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileKey &) const = default;
};

inline size_t qHash(const TileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.zoom, key.x, key.y);
}

// Where the map's tiles come from: an address template in which "{z}", "{x}" and "{y}" stand for
// zoom, column and row, the User-Agent every tile request carries (public tile servers refuse
// requests that do not name their application), and the highest zoom that has tiles of its own;
// beyond it the tiles of that zoom are enlarged.
struct TileSource
{
    QString urlTemplate;
    QByteArray userAgent;
    int maximumZoom = 19;

    QUrl url(const TileKey &key) const;

    // The preference that replaces the default address template (a tile server of one's own).
    static QString urlTemplateKey();
    static QString defaultUrlTemplate();
};

// The map's tile source: the public OpenStreetMap tile server unless the preference names another.
TileSource openStreetMapTileLayer();
