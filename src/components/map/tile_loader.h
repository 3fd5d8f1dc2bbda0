#pragma once

#include "components/map/tile_source.h"

#include <QCache>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QSet>

#include <optional>

// Brings the map's tiles: from memory, else from the disk cache under the application's cache
// folder, else from the tile server, which is asked for a few tiles at a time only. The view says
// which tiles it wants at every paint; tiles it no longer wants are not fetched. A tile that cannot
// be fetched is not asked for again while the loader lives, and raises no message.
class TileLoader : public QObject
{
    Q_OBJECT

public:
    explicit TileLoader(TileSource source, QObject *parent = nullptr);
    ~TileLoader() override;

    const TileSource &source() const { return m_source; }

    // The tile when it is in memory.
    std::optional<QPixmap> cached(const TileKey &key) const;
    // Replaces the tiles waiting to be brought by these, in this order, and starts as many as the
    // cap allows. Tiles in memory, on their way or failed are left out.
    void setWanted(const QList<TileKey> &keys);

    // Tiles being read from disk or fetched at this moment, and the cap on them.
    int inFlight() const { return int(m_inFlight.size()); }
    static constexpr int maximumInFlight = 6;
    // Tiles kept in memory (about 256 KB each): enough for a few screens of a large window.
    static constexpr int memoryTiles = 640;

    // "<cache>/map-tiles": the disk cache, one file "<z>/<x>/<y>.png" a tile.
    static QString cacheFolder();
    static QString cachePath(const TileKey &key);

Q_SIGNALS:
    // The tile is now in memory.
    void tileReady(const TileKey &key);

private:
    void startWanted();
    QCoro::Task<> bring(TileKey key);
    QCoro::Task<std::optional<QImage>> download(TileKey key);

    TileSource m_source;
    QNetworkAccessManager m_network;
    QCache<TileKey, QPixmap> m_memory;
    QList<TileKey> m_wanted;
    QSet<TileKey> m_inFlight;
    QSet<TileKey> m_failed;
};
