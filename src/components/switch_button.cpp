/*
 * Draws an on/off switch as a rounded track with a white knob, centred in whatever size the widget
 * is given, and repaints whenever the shared theme colours change. When checked, the track is the
 * fixed green accent; when unchecked, it is the theme's second text colour at half opacity. A
 * focused switch is outlined in the text colour.
 */
#include "components/switch_button.h"

#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QPainter>

namespace {
constexpr int trackWidth = 44;
constexpr int trackHeight = 24;
constexpr int knobMargin = 3;
const QColor accent = QColor::fromRgb(0x2E, 0x7D, 0x32);
} // namespace

SwitchButton::SwitchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, qOverload<>(&QWidget::update));
}

QSize SwitchButton::sizeHint() const
{
    // The extra 4 px leave 2 px around the track on each side, room for the 1.5 px focus outline
    // drawn on the track's edge.
    return { trackWidth + 4, trackHeight + 4 };
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    QColor trackColor = isChecked() ? accent : colors.textcolore2();
    if (!isChecked()) {
        trackColor.setAlphaF(0.5);
    }
    painter.setPen(hasFocus() ? QPen(colors.textcolore(), 1.5) : Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);

    const qreal knob = trackHeight - 2 * knobMargin;
    // With a height of 24 and a margin of 3 the knob is 18 across. Its left edge is at
    // track.right() - 21 when on and track.left() + 3 when off, so 3 px of track show around it
    // either way.
    const qreal left = isChecked() ? track.right() - knobMargin - knob : track.left() + knobMargin;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, track.top() + knobMargin, knob, knob));
}
