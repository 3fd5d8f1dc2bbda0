#include "platform/windows_display_sleep_inhibitor.h"

#ifdef Q_OS_WIN

#include <windows.h>

namespace {

// Holds are made and ended on the interface thread only, whose execution state this is.
int liveHolds = 0;

class ExecutionStateHold : public DisplaySleepInhibitor::Hold
{
public:
    ExecutionStateHold()
    {
        if (liveHolds++ == 0) {
            SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
        }
    }

    ~ExecutionStateHold() override
    {
        if (--liveHolds == 0) {
            SetThreadExecutionState(ES_CONTINUOUS);
        }
    }
};

} // namespace

std::unique_ptr<DisplaySleepInhibitor::Hold> WindowsDisplaySleepInhibitor::keepDisplayAwake(const QString &reason)
{
    Q_UNUSED(reason);
    return std::make_unique<ExecutionStateHold>();
}

#endif
