#pragma once

#include <QString>

// One network interface of the logger ("eth0" and its IP address).
struct NetworkInterface
{
    QString name;
    QString address;

    bool operator==(const NetworkInterface &) const = default;
};
