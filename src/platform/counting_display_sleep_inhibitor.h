#pragma once

#include "platform/display_sleep_inhibitor.h"

#include <QStringList>

// A display-sleep inhibitor for tests and the screenshot tool: counts the holds that live now and
// remembers the reasons given.
class CountingDisplaySleepInhibitor : public DisplaySleepInhibitor
{
public:
    std::unique_ptr<Hold> keepDisplayAwake(const QString &reason) override
    {
        m_reasons.append(reason);
        return std::make_unique<CountedHold>(m_liveHolds);
    }

    int liveHolds() const { return *m_liveHolds; }
    const QStringList &reasons() const { return m_reasons; }

private:
    class CountedHold : public Hold
    {
    public:
        explicit CountedHold(std::shared_ptr<int> count)
            : m_count(std::move(count))
        {
            ++*m_count;
        }
        ~CountedHold() override { --*m_count; }

    private:
        std::shared_ptr<int> m_count;
    };

    // Shared with the holds, which may outlive this inhibitor.
    std::shared_ptr<int> m_liveHolds = std::make_shared<int>(0);
    QStringList m_reasons;
};
