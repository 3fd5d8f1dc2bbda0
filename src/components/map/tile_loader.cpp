/*
 * Loads map tiles from three tiers: an in-memory QCache of pixmaps, PNG files under the cache
 * folder, and the tile server. setWanted filters the view's list into the m_wanted queue.
 * startWanted moves keys from that queue into m_inFlight, at most maximumInFlight at once, and
 * starts a bring coroutine for each. bring reads the disk off the interface thread, downloads when
 * the file is missing or stale, and fills the memory cache. Failed tiles are held in m_failed with
 * a deadline, and a single-shot timer replays the last wanted list when the earliest deadline
 * passes; the disk cache is pruned on a worker thread at construction and after every
 * writesBetweenPrunes downloads.
 */
#include "components/map/tile_loader.h"

#include "common/app_paths.h"
#include "common/my_http_overrides.h"
#include "common/timer_intervals.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

using namespace std::chrono_literals;

namespace {

// Passed as the transfer timeout: a request that moves no data for 30 seconds ends as a failed
// download.
constexpr int tileRequestTimeoutMs = 30'000;
// A tile older than this is shown and fetched again, so the map follows the server's updates.
constexpr qint64 tileLifetimeSeconds = 7 * 24 * 3600;

// A function-local atomic shared by all loaders, so the limit can be changed while a prune runs on
// another thread; each prune captures the value once, when it starts.
std::atomic<qint64> &diskLimit()
{
    static std::atomic<qint64> limit = TileLoader::defaultDiskCacheLimit;
    return limit;
}

struct DiskTile
{
    QImage image;
    bool stale = false;
};

// Gives nothing when the file is missing, cannot be opened or does not decode; bring treats all
// three alike and downloads the tile.
std::optional<DiskTile> readDiskTile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QImage image;
    if (!image.loadFromData(file.readAll())) {
        return std::nullopt;
    }
    // The time of the last use orders the tiles when the cache is pruned; the time of writing
    // still tells how old the tile is.
    file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileAccessTime);
    // Example: a tile written eight days ago is 691200 seconds old, which is over the
    // 604800-second lifetime, so it is marked stale but still returned with its image.
    const bool stale
        = file.fileTime(QFileDevice::FileModificationTime).secsTo(QDateTime::currentDateTime()) > tileLifetimeSeconds;
    return DiskTile { image, stale };
}

// Whole or not at all, so that a broken download never becomes a cached tile.
void writeDiskTile(const QString &path, const QByteArray &bytes)
{
    // If the folders cannot be made, the tile is simply not cached.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return;
    }
    QSaveFile file(path);
    // After a short write commit is skipped, and QSaveFile discards its temporary file, so either
    // the earlier file or no file remains.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        file.commit();
    }
}

} // namespace

TileLoader::TileLoader(TileSource source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_network(MyHttpOverrides::createHttpClient(this))
    , m_memory(memoryTiles)
{
    // Redirects are followed only when they do not go from https to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->setTransferTimeout(tileRequestTimeoutMs);
    m_retryTimer.setSingleShot(true);
    // Replaying the last list lets setWanted queue the failed tiles whose deadline has passed.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { setWanted(m_lastWanted); });
    // What earlier maps left is brought within the bound once a map opens.
    startPrune();
}

TileLoader::~TileLoader() = default;

std::optional<QPixmap> TileLoader::cached(const TileKey &key) const
{
    if (const QPixmap *tile = m_memory.object(key)) {
        return *tile;
    }
    return std::nullopt;
}

void TileLoader::setWanted(const QList<TileKey> &keys)
{
    m_lastWanted = keys;
    // The queue is emptied first, so tiles the view no longer asks for are never started.
    m_wanted.clear();
    for (const TileKey &key : keys) {
        if (m_memory.contains(key) || m_inFlight.contains(key)) {
            continue;
        }
        // Once the deadline has expired the tile is queued again but stays in m_failed, so its
        // count keeps growing if it fails again.
        if (const auto failed = m_failed.constFind(key); failed != m_failed.cend() && !failed->retryAt.hasExpired()) {
            continue;
        }
        m_wanted.append(key);
    }
    startWanted();
    scheduleRetry();
}

std::optional<std::chrono::milliseconds> TileLoader::retryPause(const TileKey &key) const
{
    const auto failed = m_failed.constFind(key);
    if (failed == m_failed.cend()) {
        return std::nullopt;
    }
    // Example: count 1 gives one interval, count 3 gives four, count 7 or more gives 2^6 = 64.
    // Every entry has count ≥ 1 because bring increments it before asking, so the shift is never
    // negative.
    return TimerIntervals::interval(TimerInterval::MapTileRetry)
        * (1 << std::min(failed->count - 1, maximumRetryDoublings));
}

QString TileLoader::cacheFolder()
{
    return QDir(AppPaths::cache()).filePath(QStringLiteral("map-tiles"));
}

QString TileLoader::cachePath(const TileKey &key)
{
    // Example: zoom 5, x 17, y 11 gives "<cache>/map-tiles/5/17/11.png".
    return QDir(cacheFolder()).filePath(QStringLiteral("%1/%2/%3.png").arg(key.zoom).arg(key.x).arg(key.y));
}

qint64 TileLoader::diskCacheLimit()
{
    return diskLimit();
}

void TileLoader::setDiskCacheLimit(qint64 bytes)
{
    diskLimit() = bytes;
}

void TileLoader::pruneDiskCache(const QString &folder, qint64 limit)
{
    struct Tile
    {
        QString path;
        qint64 size;
        QDateTime used;
    };
    QList<Tile> tiles;
    qint64 total = 0;
    QDirIterator files(folder, { QStringLiteral("*.png") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        // Takes the later of the read and write times, so a tile just written but not yet read
        // counts as recently used.
        tiles.append({ info.filePath(), info.size(), std::max(info.lastRead(), info.lastModified()) });
        total += info.size();
    }
    if (total <= limit) {
        return;
    }
    // Oldest use first.
    std::sort(tiles.begin(), tiles.end(), [](const Tile &a, const Tile &b) { return a.used < b.used; });
    // Down to nine tenths, so the next few tiles do not start another pruning at once.
    const qint64 target = limit - limit / 10;
    for (const Tile &tile : std::as_const(tiles)) {
        if (total <= target) {
            break;
        }
        // A file that cannot be removed keeps its size in the total, and the loop moves on to the
        // next oldest.
        if (QFile::remove(tile.path)) {
            total -= tile.size;
        }
    }
}

void TileLoader::startPrune()
{
    m_writesSincePrune = 0;
    // The folder and limit are captured now; the future is dropped and nothing waits for the
    // prune.
    [[maybe_unused]] const QFuture<void> pruning
        = QtConcurrent::run([folder = cacheFolder(), limit = diskCacheLimit()] { pruneDiskCache(folder, limit); });
}

void TileLoader::startWanted()
{
    // Keys leave the queue in order. Each bring starts without being awaited and runs up to its
    // first co_await, the disk read, before the loop goes on.
    while (m_inFlight.size() < maximumInFlight && !m_wanted.isEmpty()) {
        const TileKey key = m_wanted.takeFirst();
        m_inFlight.insert(key);
        bring(key);
    }
}

void TileLoader::scheduleRetry()
{
    std::optional<qint64> soonest;
    for (const TileKey &key : std::as_const(m_lastWanted)) {
        const auto failed = m_failed.constFind(key);
        // Only tiles in the last wanted list count, so a failed tile the view has left never wakes
        // the loader.
        if (failed == m_failed.cend() || m_inFlight.contains(key) || m_memory.contains(key)) {
            continue;
        }
        // An expired deadline counts as zero, so the timer fires on the next pass of the event
        // loop; the wait is capped to fit QTimer's int.
        const qint64 remaining = std::max<qint64>(0, failed->retryAt.remainingTime());
        soonest = std::min(soonest.value_or(remaining), remaining);
    }
    if (soonest) {
        m_retryTimer.start(int(std::min<qint64>(*soonest, std::numeric_limits<int>::max())));
    } else {
        m_retryTimer.stop();
    }
}

void TileLoader::setFetchFailing(bool failing)
{
    if (m_fetchFailing != failing) {
        m_fetchFailing = failing;
        Q_EMIT fetchFailingChanged(failing);
    }
}

QCoro::Task<> TileLoader::bring(TileKey key)
{
    QPointer<TileLoader> self(this);
    const QString path = cachePath(key);
    QFuture<std::optional<DiskTile>> reading = QtConcurrent::run([path] { return readDiskTile(path); });
    const std::optional<DiskTile> disk = co_await reading;
    if (!self) {
        co_return;
    }
    std::optional<QImage> image;
    if (disk) {
        image = disk->image;
    }
    // A missing file or a stale one leads to a download.
    if (!disk || disk->stale) {
        if (disk) {
            // The stale tile shows while its fresh copy is on the way.
            m_memory.insert(key, new QPixmap(QPixmap::fromImage(disk->image)));
            Q_EMIT tileReady(key);
        }
        std::optional<QImage> fetched = co_await download(key);
        if (!self) {
            co_return;
        }
        if (fetched) {
            image = std::move(fetched);
            m_failed.remove(key);
        } else if (!disk) {
            Failure &failure = m_failed[key];
            ++failure.count;
            failure.retryAt = QDeadlineTimer(*retryPause(key));
        }
        // Set after every download, whether it succeeds or fails, so the flag follows the latest
        // answer.
        setFetchFailing(!fetched);
    }
    // Leaves m_inFlight before scheduleRetry, which skips tiles in flight, so this tile's own new
    // deadline is taken into account.
    m_inFlight.remove(key);
    if (image) {
        // QCache takes ownership of the pixmap; inserted at the default cost of 1, so memoryTiles
        // counts tiles.
        m_memory.insert(key, new QPixmap(QPixmap::fromImage(*image)));
        Q_EMIT tileReady(key);
    }
    // The freed slot goes to the next queued tile.
    startWanted();
    scheduleRetry();
    if (!image) {
        Q_EMIT tileFailed(key);
    }
}

QCoro::Task<std::optional<QImage>> TileLoader::download(TileKey key)
{
    QNetworkRequest request(m_source.url(key));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_source.userAgent);
    QPointer<QNetworkReply> reply = m_network->get(request);
    // The QPointer catches a reply destroyed during the wait, for example along with the network
    // manager; that counts as a failure.
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply) {
        co_return std::nullopt;
    }
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any network error or any status other than 200 is a failure.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        co_return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    QImage image = QImage::fromData(bytes);
    // Bytes that do not decode are neither returned nor written, so every cache file this writes
    // holds a decodable image.
    if (image.isNull()) {
        co_return std::nullopt;
    }
    const QString path = cachePath(key);
    // The write runs beside the interface; nothing waits for it.
    [[maybe_unused]] const QFuture<void> writing = QtConcurrent::run([path, bytes] { writeDiskTile(path, bytes); });
    // Counts downloads whose write was started, not writes that finished.
    if (++m_writesSincePrune >= writesBetweenPrunes) {
        startPrune();
    }
    co_return image;
}
