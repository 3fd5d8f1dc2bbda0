#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track with a knob at its right end (on, in the accent colour) or its
// left end (off). Checkable; clicking, Space or setChecked flips it.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SwitchButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
