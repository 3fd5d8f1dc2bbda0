/*
 * Draws one picture into imageRect, the picture's size times m_scale centred at the view's centre
 * plus m_offset. Wheel, keys and double click go through zoomBy, drags change m_offset, and
 * resizes refit; each path ends in clampView, which holds m_scale between fitScale and coverScale
 * and the offset within the picture's overhang, then update repaints.
 */
#include "components/zoomable_image_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Factor per wheel notch and per "+" or "-" press: two notches give 1.25 squared, 1.5625.
constexpr double wheelStep = 1.25;

} // namespace

ZoomableImageView::ZoomableImageView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ZoomableImageView::setImage(const QImage &image)
{
    m_image = image;
    m_pixmap = QPixmap::fromImage(image);
    // If the view has no size yet, fitScale gives 1.0; because m_fitting is set, the next resize
    // refits.
    m_scale = fitScale();
    m_fitting = true;
    m_offset = {};
    update();
}

double ZoomableImageView::fitScale() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return 1.0;
    }
    // The smaller ratio lets the whole picture in: an 800×400 picture in a 400×300 view gives
    // min(0.5, 0.75) = 0.5, and coverScale takes the larger, 0.75.
    return std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
}

double ZoomableImageView::coverScale() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return 1.0;
    }
    return std::max(double(width()) / m_image.width(), double(height()) / m_image.height());
}

void ZoomableImageView::zoomBy(double factor, const QPointF &anchor)
{
    if (m_image.isNull()) {
        return;
    }
    const double before = m_scale;
    m_scale = std::clamp(m_scale * factor, fitScale(), coverScale());
    // The picture point under the anchor stays under it.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF fromPictureCentre = anchor - centre - m_offset;
    // Example: a 400×300 view, offset zero, scale 1 doubled with the anchor 100 px right of
    // centre; fromPictureCentre is (100, 0) and the offset becomes (100 − 200, 0) = (−100, 0), so
    // the point now 200 px right of the picture's centre lands back under the anchor.
    m_offset += fromPictureCentre - fromPictureCentre * (m_scale / before);
    m_fitting = m_scale <= fitScale();
    clampView();
    update();
}

QRectF ZoomableImageView::imageRect() const
{
    const QSizeF size(m_image.width() * m_scale, m_image.height() * m_scale);
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + m_offset;
    return { centre - QPointF(size.width() / 2.0, size.height() / 2.0), size };
}

void ZoomableImageView::clampView()
{
    m_scale = std::clamp(m_scale, fitScale(), coverScale());
    // Half the scaled picture's overhang on each axis, or zero when it is smaller: at scale 0.75
    // the 800×400 picture is 600×300, so x may shift by ±100 and y not at all.
    const double spareX = std::max(0.0, (m_image.width() * m_scale - width()) / 2.0);
    const double spareY = std::max(0.0, (m_image.height() * m_scale - height()) / 2.0);
    m_offset.setX(std::clamp(m_offset.x(), -spareX, spareX));
    m_offset.setY(std::clamp(m_offset.y(), -spareY, spareY));
}

void ZoomableImageView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_pixmap.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRect(), m_pixmap, m_pixmap.rect());
}

void ZoomableImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A picture shown whole stays whole at the new size.
    if (m_fitting) {
        m_scale = fitScale();
    }
    clampView();
}

void ZoomableImageView::wheelEvent(QWheelEvent *event)
{
    // One notch reports 120; finer wheels give fractions, and a negative delta zooms out by the
    // reciprocal.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0) {
        zoomBy(std::pow(wheelStep, steps), event->position());
    }
    event->accept();
}

void ZoomableImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void ZoomableImageView::mouseMoveEvent(QMouseEvent *event)
{
    // Set only by a left press, so plain moves pan nothing; clampView keeps a picture without
    // overhang from moving.
    if (m_dragFrom) {
        m_offset += event->position() - *m_dragFrom;
        m_dragFrom = event->position();
        clampView();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ZoomableImageView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragFrom.reset();
    unsetCursor();
    QWidget::mouseReleaseEvent(event);
}

// The factor is chosen so that m_scale times it lands exactly on the other end of the range.
void ZoomableImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Between the two ends: from the whole picture to the view covered, and back.
    zoomBy(m_fitting ? coverScale() / m_scale : fitScale() / m_scale, event->position());
}

void ZoomableImageView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(wheelStep, centre);
        break;
    case Qt::Key_Minus:
        zoomBy(1.0 / wheelStep, centre);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}
