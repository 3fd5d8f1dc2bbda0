/*
 * Converts between positions and world pixels at a zoom. The world's size doubles with each zoom
 * step. unproject wraps longitude around the globe, but does not clamp latitude.
 */
#include "components/map/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double WebMercator::worldSize(double zoom)
{
    // Example: zoom 2 gives 256 * 4 = 1024 pixels, and zoom 2.5 gives about 1448.
    return tileSize * std::exp2(zoom);
}

QPointF WebMercator::project(const Coordinate &position, double zoom)
{
    const double size = worldSize(zoom);
    // Clamping keeps the sine below 1, so the logarithm stays finite at the poles.
    const double latitude = std::clamp(position.latitude, -maximumLatitude, maximumLatitude);
    const double sine = std::sin(latitude * std::numbers::pi / 180.0);
    const double x = (position.longitude + 180.0) / 360.0 * size;
    // At the equator the sine is 0 and log(1) is 0, so y is size / 2.
    const double y = (0.5 - std::log((1.0 + sine) / (1.0 - sine)) / (4.0 * std::numbers::pi)) * size;
    return { x, y };
}

Coordinate WebMercator::unproject(const QPointF &world, double zoom)
{
    const double size = worldSize(zoom);
    double longitude = world.x() / size * 360.0 - 180.0;
    // fmod keeps the sign of its first argument, so negative results are moved up by 360. Example:
    // x = -10 at zoom 0 gives about 165.9.
    longitude = std::fmod(longitude + 180.0, 360.0);
    if (longitude < 0) {
        longitude += 360.0;
    }
    longitude -= 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * world.y() / size);
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return { latitude, longitude };
}
