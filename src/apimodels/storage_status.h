#pragma once

#include <QString>

// One storage of the logger; sizes in megabytes.
struct StorageStatus
{
    QString name;
    double totalMb = 0.0;
    double freeMb = 0.0;

    bool operator==(const StorageStatus &) const = default;
};
