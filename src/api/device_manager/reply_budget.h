#pragma once

#include <QtGlobal>

// The memory that the bodies of all replies in flight may hold together, shared by every thread
// that sends requests. One reply is bounded by its own cap; this bounds many at once, so that fifty
// stations answering together cannot take fifty times the largest cap.
class ReplyBudget
{
public:
    // Room for the largest single reply (a stored video of 64 MB) beside many ordinary ones.
    static constexpr qint64 defaultBytes = 128 * 1024 * 1024;

    static qint64 limit();
    // Tests set a smaller budget; reset() puts the default back.
    static void setLimit(qint64 bytes);
    static void reset();
    // What the replies in flight hold now.
    static qint64 inUse();

    // What one reply holds of the budget; all of it goes back when the lease goes.
    class Lease
    {
    public:
        Lease() = default;
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        // Takes `bytes` more; false, taking nothing, when the budget has no room for them.
        bool take(qint64 bytes);
        void giveBack(qint64 bytes);
        qint64 held() const { return m_held; }

    private:
        qint64 m_held = 0;
    };
};
