#pragma once

#include "components/map/tile_source.h"

#include <QCache>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

// Brings the map's tiles: from memory, else from the disk cache under the application's cache
// folder, else from the tile server, which is asked for a few tiles at a time only. The view says
// which tiles it wants at every paint; tiles it no longer wants are not fetched.
//
// A tile that cannot be fetched is asked for again while it is still wanted (on the view) once a
// pause has passed: TimerInterval::MapTileRetry after the first failure, doubling with each further
// one up to maximumRetryDoublings times. Whether the last answer of the server was a failure is
// told, so the view can say that tiles cannot be fetched.
//
// The disk cache is bounded: past diskCacheLimit() bytes the tiles read or written longest ago go.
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
    // cap allows. Tiles in memory or on their way are left out, and failed ones until their pause
    // has passed.
    void setWanted(const QList<TileKey> &keys);

    // Tiles being read from disk or fetched at this moment, and the cap on them.
    int inFlight() const { return int(m_inFlight.size()); }
    static constexpr int maximumInFlight = 6;
    // Tiles kept in memory (about 256 KB each): enough for a few screens of a large window.
    static constexpr int memoryTiles = 640;

    // The pause before a failed tile is asked for again; none for a tile that has not failed.
    std::optional<std::chrono::milliseconds> retryPause(const TileKey &key) const;
    static constexpr int maximumRetryDoublings = 6;
    // Whether the tile server's last answer was a failure.
    bool isFetchFailing() const { return m_fetchFailing; }

    // "<cache>/map-tiles": the disk cache, one file "<z>/<x>/<y>.png" a tile.
    static QString cacheFolder();
    static QString cachePath(const TileKey &key);
    // The most the disk cache holds, and a replacement for tests.
    static qint64 diskCacheLimit();
    static void setDiskCacheLimit(qint64 bytes);
    static constexpr qint64 defaultDiskCacheLimit = 256LL * 1024 * 1024;
    // Removes the tiles read or written longest ago from the folder until it holds at most nine
    // tenths of `limit`, when it holds more than `limit`. Runs off the interface thread.
    static void pruneDiskCache(const QString &folder, qint64 limit);
    // Tiles written between two bounds checks of the disk cache.
    static constexpr int writesBetweenPrunes = 256;

Q_SIGNALS:
    // The tile is now in memory.
    void tileReady(const TileKey &key);
    void fetchFailingChanged(bool failing);
    // The tile could not be fetched; it waits for its pause.
    void tileFailed(const TileKey &key);

private:
    struct Failure
    {
        int count = 0;
        QDeadlineTimer retryAt;
    };

    void startWanted();
    // Wakes the loader when the first failed tile still wanted may be asked for again.
    void scheduleRetry();
    void setFetchFailing(bool failing);
    void startPrune();
    QCoro::Task<> bring(TileKey key);
    QCoro::Task<std::optional<QImage>> download(TileKey key);

    TileSource m_source;
    QNetworkAccessManager *m_network;
    QCache<TileKey, QPixmap> m_memory;
    // What the view wanted last, failed tiles included.
    QList<TileKey> m_lastWanted;
    QList<TileKey> m_wanted;
    QSet<TileKey> m_inFlight;
    QHash<TileKey, Failure> m_failed;
    QTimer m_retryTimer;
    bool m_fetchFailing = false;
    int m_writesSincePrune = 0;
};
