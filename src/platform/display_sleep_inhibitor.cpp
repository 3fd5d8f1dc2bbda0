/*
 * Defines the inhibitor's and its hold's virtual destructors out of line.
 */
#include "platform/display_sleep_inhibitor.h"

DisplaySleepInhibitor::Hold::~Hold() = default;

DisplaySleepInhibitor::~DisplaySleepInhibitor() = default;
