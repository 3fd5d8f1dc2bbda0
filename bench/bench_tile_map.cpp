// The station map at 1920 x 1080, panned across an area of 4 x 4 screens with every tile in the
// disk cache: the time to move the view and paint one frame. A frame must stay under 16 ms.

#include "common/app_paths.h"
#include "components/map/tile_loader.h"
#include "components/map/tile_map_view.h"
#include "components/map/web_mercator.h"
#include "offscreen_benchmark_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QSize screenSize(1920, 1080);
constexpr int screensAcross = 4;
constexpr double zoom = 10.0;
const Coordinate areaCentre { 39.9, 32.8 };
// A frame moves the view this far, about what a quick drag does.
constexpr double stepPixels = 48.0;

// A tile with some drawing on it, so that painting it costs what a real one does.
QImage tileImage(const TileKey &key)
{
    QImage image(WebMercator::tileSize, WebMercator::tileSize, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((key.x * 13 + key.y * 7) % 360, 40, 235));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkGray, 2));
    for (int line = 0; line < 8; ++line) {
        painter.drawLine(0, line * 32 + key.x % 32, 255, line * 29 + key.y % 32);
    }
    painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(key.zoom).arg(key.x).arg(key.y));
    return image;
}

// The centres of a serpentine path that shows every part of the area, one frame a step.
QList<QPointF> panPath()
{
    const QPointF middle = WebMercator::project(areaCentre, zoom);
    const QSizeF area(screenSize.width() * screensAcross, screenSize.height() * screensAcross);
    const QPointF first = middle - QPointF(area.width() / 2, area.height() / 2)
        + QPointF(screenSize.width() / 2.0, screenSize.height() / 2.0);
    QList<QPointF> path;
    const double lastX = area.width() - screenSize.width();
    const double lastY = area.height() - screenSize.height();
    bool rightwards = true;
    for (double y = 0; y <= lastY; y += screenSize.height() / 2.0) {
        for (double x = 0; x <= lastX; x += stepPixels) {
            path.append(first + QPointF(rightwards ? x : lastX - x, y));
        }
        rightwards = !rightwards;
    }
    return path;
}

class CachedArea
{
public:
    CachedArea()
    {
        AppPaths::setCacheRoot(m_folder.path());
        const QPointF middle = WebMercator::project(areaCentre, zoom);
        const int half = screensAcross * screenSize.width() / 2 + WebMercator::tileSize;
        const int halfHigh = screensAcross * screenSize.height() / 2 + WebMercator::tileSize;
        for (int y = int(middle.y() - halfHigh) / 256; y <= int(middle.y() + halfHigh) / 256; ++y) {
            for (int x = int(middle.x() - half) / 256; x <= int(middle.x() + half) / 256; ++x) {
                const TileKey key { int(zoom), x, y };
                QDir().mkpath(QFileInfo(TileLoader::cachePath(key)).path());
                tileImage(key).save(TileLoader::cachePath(key), "PNG");
                ++m_tiles;
            }
        }
    }

    ~CachedArea() { AppPaths::setCacheRoot(QString()); }

    int tiles() const { return m_tiles; }

private:
    QTemporaryDir m_folder;
    int m_tiles = 0;
};

void render(TileMapView &view, QImage &frame)
{
    QPainter painter(&frame);
    view.render(&painter);
}

// Goes along the path once, painting, until every tile it passes is in memory.
bool warm(TileMapView &view, const QList<QPointF> &path, QImage &frame)
{
    QElapsedTimer timer;
    timer.start();
    for (const QPointF &centre : path) {
        view.moveTo(WebMercator::unproject(centre, zoom), zoom);
        for (;;) {
            render(view, frame);
            bool complete = true;
            for (const TileMapView::PlacedTile &tile : view.visibleTiles()) {
                complete = complete && view.loader().cached(tile.key).has_value();
            }
            if (complete) {
                break;
            }
            if (timer.elapsed() > 120'000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return true;
}

void panAcrossCachedArea(benchmark::State &state)
{
    CachedArea area;
    // Nothing is fetched: every tile is on disk, and the address leads nowhere.
    TileMapView view(TileSource { QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"), QByteArrayLiteral("bench"), 19 });
    view.resize(screenSize);
    QImage frame(screenSize, QImage::Format_ARGB32_Premultiplied);
    const QList<QPointF> path = panPath();
    if (!warm(view, path, frame)) {
        state.SkipWithError("the cached tiles did not load");
        return;
    }
    qsizetype step = 0;
    for (auto _ : state) {
        view.moveTo(WebMercator::unproject(path.at(step), zoom), zoom);
        render(view, frame);
        benchmark::DoNotOptimize(frame.constBits());
        step = (step + 1) % path.size();
    }
    state.SetLabel(std::to_string(area.tiles()) + " tiles cached, " + std::to_string(path.size()) + " frames a pass");
}
BENCHMARK(panAcrossCachedArea)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bounds check of the disk cache, run off the interface thread when a map opens and after every
// TileLoader::writesBetweenPrunes tiles written: a walk over 10,000 tiles (what the default bound holds
// of tiles of about 25 KB), first within the bound, then with the tenth used longest ago to remove.
void checkDiskCacheBound(benchmark::State &state)
{
    const bool overTheBound = state.range(0) != 0;
    constexpr int tiles = 10'000;
    constexpr qint64 tileBytes = 512;
    QTemporaryDir folder;
    const QByteArray bytes(tileBytes, 'x');
    const auto fill = [&] {
        for (int index = 0; index < tiles; ++index) {
            const QString path = QStringLiteral("%1/15/%2/%3.png").arg(folder.path()).arg(index / 100).arg(index % 100);
            if (QFileInfo::exists(path)) {
                continue;
            }
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
            }
        }
    };
    fill();
    const qint64 limit = overTheBound ? tiles * tileBytes - 1 : tiles * tileBytes;
    for (auto _ : state) {
        TileLoader::pruneDiskCache(folder.path(), limit);
        if (overTheBound) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    state.SetLabel(overTheBound ? "10000 tiles, 1000 removed" : "10000 tiles, none removed");
}
BENCHMARK(checkDiskCacheBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
