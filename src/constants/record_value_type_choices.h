#pragma once

#include <QList>
#include <QString>

#include <utility>

// The record value types a user can choose to show, by their number, named in the current
// language: 1 periodic, 2 daily minimum, 3 daily maximum, 4 daily average, 5 daily total.
// Value type 0 (unknown) is never offered.
QList<std::pair<int, QString>> recordValueTypeChoices();
