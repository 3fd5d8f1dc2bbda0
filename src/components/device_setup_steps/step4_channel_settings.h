#pragma once

#include <QWidget>

// The fourth step of the setup wizard: the data channels the logger records.
// Empty until its content is built; the wizard already hosts it.
class Step4_ChannelSettings : public QWidget
{
    Q_OBJECT

public:
    explicit Step4_ChannelSettings(QWidget *parent = nullptr);
};
