#pragma once

#include <QStringList>

// Counts the QObjects alive in the process through the toolkit's object hooks (the ones inspection
// tools use), from the moment it is made until it goes. Only one may exist at a time.
class LiveObjects
{
public:
    LiveObjects();
    ~LiveObjects();
    LiveObjects(const LiveObjects &) = delete;
    LiveObjects &operator=(const LiveObjects &) = delete;

    // Objects made since this one and not yet deleted.
    qsizetype count() const;
    // Their class names, sorted, for a failure message.
    QStringList classNames() const;
};
