#pragma once

#include <QWidget>

// The second step of the setup wizard: the physical sensors of the held document.
// Empty until its content is built; the wizard already hosts it.
class Step2_ChooseConnectedSensors : public QWidget
{
    Q_OBJECT

public:
    explicit Step2_ChooseConnectedSensors(QWidget *parent = nullptr);
};
