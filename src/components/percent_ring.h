#pragma once

#include <QColor>
#include <QWidget>

// A circular percentage indicator: a ring of the given radius and line width, a track in one
// colour, an arc from the top clockwise for the fraction in another (with rounded ends), a
// transparent inside and a text in its centre. It draws without animation.
class PercentRing : public QWidget
{
    Q_OBJECT

public:
    explicit PercentRing(QWidget *parent = nullptr, qreal radius = 50, qreal lineWidth = 7);

    qreal fraction() const { return m_fraction; }
    // Kept within 0..1.
    void setFraction(qreal fraction);
    void setColors(const QColor &track, const QColor &progress, const QColor &text);
    QString centerText() const { return m_centerText; }
    void setCenterText(const QString &text, int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    qreal m_lineWidth;
    qreal m_fraction = 0;
    QColor m_track;
    QColor m_progress;
    QColor m_text;
    QString m_centerText;
    int m_textPixelSize = 14;
};
