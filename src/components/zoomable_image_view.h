#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

// One picture on a black ground. It opens scaled to fit the view entirely; the wheel, the "+" and
// "-" keys and a double click zoom it up to the scale at which it covers the whole view and back,
// and dragging pans it while it is larger than the view.
class ZoomableImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomableImageView(QWidget *parent = nullptr);

    // Shows the picture scaled to fit.
    void setImage(const QImage &image);
    QImage image() const { return m_image; }

    double scale() const { return m_scale; }
    // The smallest scale: the whole picture in view. The largest: the view covered.
    double fitScale() const;
    double coverScale() const;
    // Multiplies the scale by `factor`, within fit and cover, keeping the point under `anchor` (a
    // position in the view) where it is.
    void zoomBy(double factor, const QPointF &anchor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Where the picture is drawn.
    QRectF imageRect() const;
    // Keeps the scale within its bounds and the picture from leaving a gap it need not leave.
    void clampView();

    QImage m_image;
    QPixmap m_pixmap;
    double m_scale = 1.0;
    // Shown whole: a new size of the view fits it anew.
    bool m_fitting = true;
    // The picture's centre relative to the view's centre.
    QPointF m_offset;
    std::optional<QPointF> m_dragFrom;
};
