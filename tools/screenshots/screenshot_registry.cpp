/*
 * Keeps the scenes in a function-local static list, so registrations made during static
 * initialisation in any file can append to it before it is read.
 */
#include "screenshot_registry.h"

namespace {
QList<ScreenshotScene> &registered()
{
    static QList<ScreenshotScene> scenes;
    return scenes;
}
} // namespace

void ScreenshotRegistry::add(const ScreenshotScene &scene)
{
    registered().append(scene);
}

const QList<ScreenshotScene> &ScreenshotRegistry::scenes()
{
    return registered();
}
