#include "fake_router.h"

#include <QBuffer>
#include <QImage>

namespace {

constexpr int tileSize = 256;
constexpr int highestZoom = 19;

// A plain tile whose colour tells zoom, column and row apart, with a dark border so a test can
// see where one tile ends.
QByteArray tilePng(int zoom, int column, int row)
{
    QImage tile(tileSize, tileSize, QImage::Format_RGB32);
    tile.fill(QColor::fromHsv((zoom * 37 + column * 13 + row * 7) % 360, 60, 230));
    const QRgb border = qRgb(60, 60, 60);
    for (int i = 0; i < tileSize; ++i) {
        tile.setPixel(i, 0, border);
        tile.setPixel(0, i, border);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

} // namespace

// An XYZ tile server for the map: "/tiles/{z}/{x}/{y}.png", 256-pixel PNG tiles for zooms 0 to 19.
// Like public tile servers it refuses requests that do not name their application, Qt's default
// User-Agent included.
void registerMapTileRoutes(FakeRouter &router)
{
    router.add(
        "GET", QStringLiteral("/tiles/*/*/*"),
        [](FakeContext &context) {
            const QByteArray userAgent = context.request.header("User-Agent");
            if (userAgent.isEmpty() || userAgent == "Mozilla/5.0") {
                return FakeResponse::raw(403, "text/plain", "User-Agent required");
            }
            const QString rowName = context.arguments.at(2);
            bool zoomValid = false;
            bool columnValid = false;
            bool rowValid = false;
            const int zoom = context.arguments.at(0).toInt(&zoomValid);
            const int column = context.arguments.at(1).toInt(&columnValid);
            const int row = rowName.endsWith(QLatin1String(".png")) ? rowName.chopped(4).toInt(&rowValid) : 0;
            const int tiles = zoomValid && zoom >= 0 && zoom <= highestZoom ? 1 << zoom : 0;
            if (!columnValid || !rowValid || column < 0 || column >= tiles || row < 0 || row >= tiles) {
                return FakeResponse::raw(404, "text/plain", "No such tile");
            }
            return FakeResponse::raw(200, "image/png", tilePng(zoom, column, row));
        },
        FakeAccess::Open);
}
