#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Told, on the calling thread, how much of a request body has gone out: bytes sent, bytes in all.
// Steps that come faster than the calling thread takes them are told once, the newest.
using SendProgress = std::function<void(qint64 sent, qint64 total)>;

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
