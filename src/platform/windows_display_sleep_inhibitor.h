#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/display_sleep_inhibitor.h"

// Windows: the execution state of the interface thread asks for the display while any hold lives.
class WindowsDisplaySleepInhibitor : public DisplaySleepInhibitor
{
public:
    std::unique_ptr<Hold> keepDisplayAwake(const QString &reason) override;
};

#endif
