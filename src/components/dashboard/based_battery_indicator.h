#pragma once

#include "components/dashboard/based_battery_status.h"

#include <QColor>
#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

// A battery-shaped gauge: an outlined body with a tip on its right, filled from the left to the
// status's value in the status's colour. A new value slides the bar to its new width.
class BasedBatteryIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit BasedBatteryIndicator(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // The outline and tip colour.
    void setColor(const QColor &color);

    BasedBatteryStatus status() const { return m_status; }
    // The first status is shown at once; later ones animate the bar to their width.
    void setStatus(const BasedBatteryStatus &status);

    qreal trackHeight() const { return m_trackHeight; }
    qreal trackAspectRatio() const { return m_trackAspectRatio; }
    QEasingCurve curve() const { return m_animation.easingCurve(); }
    std::chrono::milliseconds duration() const { return std::chrono::milliseconds(m_animation.duration()); }

    // The fraction of the inner width the bar covers at this moment (0 to 1).
    qreal shownFraction() const { return m_shownValue / 100.0; }
    // The bar's width at this moment, in logical pixels.
    qreal barWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    BasedBatteryStatus m_status;
    bool m_hasStatus = false;
    qreal m_shownValue = 0;
    qreal m_trackHeight = 35;
    qreal m_trackAspectRatio = 3.5;
    QVariantAnimation m_animation;
};
