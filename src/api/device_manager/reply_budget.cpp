/*
 * Keeps one process-wide count of reply bytes held against a limit that any thread may read or
 * set. A Lease adds to the count only while the sum stays within the limit, and gives its bytes
 * back on giveBack or when it goes.
 */
#include "api/device_manager/reply_budget.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<qint64> budgetLimit { ReplyBudget::defaultBytes };
std::atomic<qint64> budgetInUse { 0 };

} // namespace

qint64 ReplyBudget::limit()
{
    return budgetLimit.load();
}

void ReplyBudget::setLimit(qint64 bytes)
{
    budgetLimit = bytes;
}

void ReplyBudget::reset()
{
    setLimit(defaultBytes);
}

qint64 ReplyBudget::inUse()
{
    return budgetInUse.load();
}

ReplyBudget::Lease::~Lease()
{
    giveBack(m_held);
}

bool ReplyBudget::Lease::take(qint64 bytes)
{
    if (bytes <= 0) {
        return true;
    }
    qint64 used = budgetInUse.load();
    // compare_exchange_weak reloads `used` when another thread changed it, so each retry checks
    // the newest count; with limit 100 and 90 in use, take(20) fails.
    do {
        if (used + bytes > budgetLimit.load()) {
            return false;
        }
    } while (!budgetInUse.compare_exchange_weak(used, used + bytes));
    m_held += bytes;
    return true;
}

void ReplyBudget::Lease::giveBack(qint64 bytes)
{
    // A lease never returns more than it holds: with 30 held, giveBack(50) returns 30 and
    // giveBack(-5) returns nothing.
    bytes = std::clamp<qint64>(bytes, 0, m_held);
    m_held -= bytes;
    budgetInUse -= bytes;
}
