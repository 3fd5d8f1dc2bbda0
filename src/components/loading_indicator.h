#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The spinning progress indicator: an arc that turns while the indicator is visible.
class LoadingIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingIndicator(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_rotation;
    QColor m_color;
};
