#pragma once

// The fake logger's firmware update service.
struct FakeFirmwareState
{
    // How often the service was started.
    int upgradeServiceStarts = 0;
};
