#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class AppContext;

// One picture the screenshot tool takes: a scene built on a fresh navigation stack, rendered in
// each language and theme. Later screens add their scenes from a file of their own with a
// ScreenshotRegistration at namespace scope:
//
//     static const ScreenshotRegistration homeScene{{QStringLiteral("home"), [](AppContext &context) {
//         context.navigator()->replaceAll(new Choose_Function_Screen);
//     }}};
struct ScreenshotScene
{
    QString name;
    // Puts the screen (and any dialog over it) on the navigator; the language and theme are set.
    std::function<void(AppContext &context)> build;
    QSize windowSize { 1280, 800 };
};

// Every screen is also pictured at the two ends of the widths it must stay readable at: the
// narrowest phone and a full HD desktop. Tall screens give a height that shows all of them.
inline QSize narrowWindow(int height = 760)
{
    return { 360, height };
}
inline QSize wideWindow(int height = 1080)
{
    return { 1920, height };
}

namespace ScreenshotRegistry {
void add(const ScreenshotScene &scene);
// In the order they were added.
const QList<ScreenshotScene> &scenes();
} // namespace ScreenshotRegistry

struct ScreenshotRegistration
{
    explicit ScreenshotRegistration(const ScreenshotScene &scene) { ScreenshotRegistry::add(scene); }
};
