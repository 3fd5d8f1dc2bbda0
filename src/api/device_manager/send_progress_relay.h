#pragma once

#include "api/device_manager/logger_request.h"

#include <memory>

// Tells a request's send progress on the thread that sent the request, while the request goes out
// from the request thread. The request thread reports every step through forwarder(); the caller is
// told the newest step from its own event loop, once however many came meanwhile, and never once
// the relay has gone.
class SendProgressRelay
{
public:
    // Made on the calling thread, which `progress` is told on.
    explicit SendProgressRelay(SendProgress progress);
    ~SendProgressRelay();
    SendProgressRelay(const SendProgressRelay &) = delete;
    SendProgressRelay &operator=(const SendProgressRelay &) = delete;

    // What the request thread calls; it may outlive the relay, and then tells nothing.
    SendProgress forwarder() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
