#pragma once

#include <QSemaphore>
#include <QThreadPool>

// Keeps a thread pool from starting any job until released: a test sees a screen while its work is
// on the pool however fast the machine does it (a fast thread could otherwise end the job before
// the screen awaits it, and the screen would never be seen waiting).
class HeldWorkers
{
public:
    explicit HeldWorkers(QThreadPool *pool = QThreadPool::globalInstance())
        : m_pool(pool)
        , m_savedMaximum(pool->maxThreadCount())
    {
        m_pool->setMaxThreadCount(1);
        m_pool->start([this] { m_gate.acquire(); });
    }

    ~HeldWorkers()
    {
        release();
        m_pool->waitForDone();
        m_pool->setMaxThreadCount(m_savedMaximum);
    }

    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_gate.release();
        }
    }

private:
    QThreadPool *m_pool;
    QSemaphore m_gate;
    int m_savedMaximum;
    bool m_released = false;
};
