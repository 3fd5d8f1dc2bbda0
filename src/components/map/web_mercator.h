#pragma once

#include "apimodels/coordinate.h"

#include <QPointF>

// The spherical ("Web") Mercator projection of XYZ tile maps. A position on the world map is given
// in pixels at a zoom: the whole world is 256 * 2^zoom pixels wide and high, x grows eastwards from
// longitude -180 and y southwards from the northern edge (latitude about 85.05).
namespace WebMercator {

inline constexpr int tileSize = 256;
// The latitude at which the square world map ends.
inline constexpr double maximumLatitude = 85.05112878;

// The world's width and height in pixels at a zoom (fractional zooms included).
double worldSize(double zoom);
// The world pixel of a position; latitudes beyond the map's edge are held at it.
QPointF project(const Coordinate &position, double zoom);
// The position of a world pixel; x outside the world wraps around the globe.
Coordinate unproject(const QPointF &world, double zoom);

} // namespace WebMercator
