#pragma once

#include <QWidget>

// The third step of the setup wizard: the virtual sensors computed from the physical ones.
// Empty until its content is built; the wizard already hosts it.
class Step3_ChooseVirtualSensors : public QWidget
{
    Q_OBJECT

public:
    explicit Step3_ChooseVirtualSensors(QWidget *parent = nullptr);
};
