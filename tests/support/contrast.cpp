/*
 * Measures colour contrast by relative luminance and scores a field's focus frame from two grabs
 * of its window, taken before and after the field takes the focus. luminance feeds contrastRatio,
 * which focusFrameContrast applies to pixels at the middle of each side of the field.
 */
#include "contrast.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor &color)
{
    // Each sRGB channel is made linear before the weighted sum: small values scale by 1/12.92,
    // larger ones follow the 2.4 power curve.
    const auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    // The 0.05 offsets keep the ratio finite for black: black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21, two equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

QColor over(const QColor &top, const QColor &below)
{
    const double alpha = top.alphaF();
    // Blends channel by channel by the top colour's alpha; the result is built without an alpha,
    // so it is opaque.
    const auto mix = [alpha](double upper, double lower) { return upper * alpha + lower * (1.0 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())), float(mix(top.greenF(), below.greenF())),
        float(mix(top.blueF(), below.blueF())));
}

double focusFrameContrast(QWidget *field)
{
    QWidget *window = field->window();
    window->activateWindow();
    // A field past a scrolled view's edge is brought into it whole, with room around it for its frame
    // (ensureWidgetVisible would bring a line edit's text cursor only).
    for (QWidget *parent = field->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent); area && area->widget()) {
            const QPoint centre = field->mapTo(area->widget(), field->rect().center());
            area->ensureVisible(centre.x(), centre.y(), field->width() / 2 + 8, field->height() / 2 + 8);
        }
    }
    QApplication::processEvents();
    // Clearing any focus first lets the unfocused grab show the field with no focus frame.
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    const QImage unfocused = window->grab().toImage();
    field->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }, 5000)) {
        // A field that has not taken the focus within 5 s scores 1, the ratio of no contrast at
        // all.
        return 1.0;
    }
    const QImage focused = window->grab().toImage();

    const QRect area(field->mapTo(window, QPoint(0, 0)), field->size());
    const QPoint middle = area.center();
    const std::pair<QPoint, QPoint> sides[] = {
        { QPoint(area.left(), middle.y()), QPoint(1, 0) },
        { QPoint(area.right(), middle.y()), QPoint(-1, 0) },
        { QPoint(middle.x(), area.top()), QPoint(0, 1) },
        { QPoint(middle.x(), area.bottom()), QPoint(0, -1) },
    };
    double weakest = 21.0;
    for (const auto &[edge, inward] : sides) {
        // Two pixels outside the edge lies the background the frame must stand out against.
        const QColor outside = focused.pixelColor(edge - 2 * inward);
        double best = 1.0;
        double secondBest = 1.0;
        for (int depth = 0; depth < 3; ++depth) {
            const QPoint at = edge + depth * inward;
            const QColor frame = focused.pixelColor(at);
            const double score
                = std::min(contrastRatio(frame, outside), contrastRatio(frame, unfocused.pixelColor(at)));
            // Keeps the two highest of the three scores: scores 4, 1.2, 3.5 give best 4, then
            // secondBest 1.2, then 3.5.
            secondBest = std::max(secondBest, std::min(best, score));
            best = std::max(best, score);
        }
        weakest = std::min(weakest, secondBest);
    }
    return weakest;
}
