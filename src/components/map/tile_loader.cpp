#include "components/map/tile_loader.h"

#include "common/app_paths.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent>

using namespace std::chrono_literals;

namespace {

constexpr int tileRequestTimeoutMs = 30'000;
// A tile older than this is shown and fetched again, so the map follows the server's updates.
constexpr qint64 tileLifetimeSeconds = 7 * 24 * 3600;

struct DiskTile
{
    QImage image;
    bool stale = false;
};

std::optional<DiskTile> readDiskTile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        return std::nullopt;
    }
    QImage image(path);
    if (image.isNull()) {
        return std::nullopt;
    }
    const bool stale = info.lastModified().secsTo(QDateTime::currentDateTime()) > tileLifetimeSeconds;
    return DiskTile { image, stale };
}

// Whole or not at all, so that a broken download never becomes a cached tile.
void writeDiskTile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) {
        file.commit();
    }
}

} // namespace

TileLoader::TileLoader(TileSource source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_memory(memoryTiles)
{
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network.setTransferTimeout(tileRequestTimeoutMs);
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
    m_wanted.clear();
    for (const TileKey &key : keys) {
        if (!m_memory.contains(key) && !m_inFlight.contains(key) && !m_failed.contains(key)) {
            m_wanted.append(key);
        }
    }
    startWanted();
}

QString TileLoader::cacheFolder()
{
    return QDir(AppPaths::cache()).filePath(QStringLiteral("map-tiles"));
}

QString TileLoader::cachePath(const TileKey &key)
{
    return QDir(cacheFolder()).filePath(QStringLiteral("%1/%2/%3.png").arg(key.zoom).arg(key.x).arg(key.y));
}

void TileLoader::startWanted()
{
    while (m_inFlight.size() < maximumInFlight && !m_wanted.isEmpty()) {
        const TileKey key = m_wanted.takeFirst();
        m_inFlight.insert(key);
        bring(key);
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
        } else if (!disk) {
            m_failed.insert(key);
        }
    }
    m_inFlight.remove(key);
    if (image) {
        m_memory.insert(key, new QPixmap(QPixmap::fromImage(*image)));
        Q_EMIT tileReady(key);
    }
    startWanted();
}

QCoro::Task<std::optional<QImage>> TileLoader::download(TileKey key)
{
    QNetworkRequest request(m_source.url(key));
    request.setHeader(QNetworkRequest::UserAgentHeader, m_source.userAgent);
    QPointer<QNetworkReply> reply = m_network.get(request);
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply) {
        co_return std::nullopt;
    }
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        co_return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        co_return std::nullopt;
    }
    const QString path = cachePath(key);
    // The write runs beside the interface; nothing waits for it.
    [[maybe_unused]] const QFuture<void> writing = QtConcurrent::run([path, bytes] { writeDiskTile(path, bytes); });
    co_return image;
}
