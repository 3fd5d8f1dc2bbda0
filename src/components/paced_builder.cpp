#include "components/paced_builder.h"

#include <QElapsedTimer>
#include <QTimer>

PacedBuilder::PacedBuilder(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { makeItems(1); });
}

void PacedBuilder::start(qsizetype count, MakeItem make, qsizetype first)
{
    stop();
    m_make = std::move(make);
    m_count = count;
    m_made = 0;
    makeItems(first);
}

void PacedBuilder::stop()
{
    m_timer->stop();
    ++m_run;
    m_make = {};
    m_count = 0;
    m_made = 0;
}

void PacedBuilder::makeItems(qsizetype atLeast)
{
    QElapsedTimer spent;
    spent.start();
    const qsizetype first = m_made;
    const quint64 run = m_run;
    while (isBusy() && (m_made - first < atLeast || spent.nsecsElapsed() < std::chrono::nanoseconds(budget).count())) {
        // Counted before it is made: making an item may stop or restart the builder.
        const qsizetype index = m_made++;
        const MakeItem make = m_make;
        make(index);
        if (run != m_run) {
            return;
        }
    }
    if (isBusy()) {
        // The rest at the next turn of the event loop, once this frame is laid out and drawn.
        m_timer->start();
    } else {
        m_make = {};
    }
}
