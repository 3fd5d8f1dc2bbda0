#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <vector>

// The interface thread watched by a timer every 5 ms: the times between its ticks, in
// milliseconds. A thread that is never held up ticks every 5 ms; the longest time between two
// ticks is the longest the window stood still.
class TickWatch
{
public:
    static constexpr int tickMilliseconds = 5;

    TickWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMilliseconds);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_ticks.clear();
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    void stop()
    {
        m_timer.stop();
        // The time since the last tick counts too: a run that ends held up was held up.
        tick();
    }

    double longest() const { return m_ticks.empty() ? 0.0 : *std::max_element(m_ticks.cbegin(), m_ticks.cend()); }

    // The time between two ticks that `share` (0.99 for the 99th percentile) of them stay within.
    double percentile(double share) const
    {
        if (m_ticks.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = m_ticks;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1)));
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_ticks.push_back(static_cast<double>(now - m_last) / 1e6);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<double> m_ticks;
};
