/*
 * Records a single cancellation and signals it once, however often cancel() is called.
 */
#include "api/http/request_canceller.h"

RequestCanceller::RequestCanceller(QObject *parent)
    : QObject(parent)
{
}

void RequestCanceller::cancel()
{
    if (m_cancelled) {
        return;
    }
    m_cancelled = true;
    Q_EMIT cancelled();
}
