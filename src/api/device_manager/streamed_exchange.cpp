/*
 * Wraps a logger exchange so that one coroutine at a time can wait for its next progress or its
 * end. The exchange's signals post a single queued wake-up, which resumes the stored coroutine
 * handle. The shared pointer's deleter aborts the exchange when the last holder lets go.
 */
#include "api/device_manager/streamed_exchange.h"

std::shared_ptr<StreamedExchange> StreamedExchange::make(LoggerExchange::Settings settings)
{
    return std::shared_ptr<StreamedExchange>(new StreamedExchange(std::move(settings)), [](StreamedExchange *watch) {
        watch->abort();
        // Any wake-up already posted then finds no coroutine to resume.
        watch->m_waiting = {};
        watch->deleteLater();
    });
}

StreamedExchange::StreamedExchange(LoggerExchange::Settings settings)
    : m_exchange(new LoggerExchange(std::move(settings), this))
{
    connect(m_exchange, &LoggerExchange::readProgressed, this, &StreamedExchange::noteChange);
    connect(m_exchange, &LoggerExchange::finished, this, &StreamedExchange::noteChange);
}

void StreamedExchange::abort()
{
    m_exchange->abort();
}

void StreamedExchange::close()
{
    m_closed = true;
    abort();
}

void StreamedExchange::noteChange()
{
    if (m_wakeUpPosted) {
        return;
    }
    m_wakeUpPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_wakeUpPosted = false;
            if (std::coroutine_handle<> waiting = std::exchange(m_waiting, {})) {
                waiting.resume();
            }
        },
        Qt::QueuedConnection);
}
