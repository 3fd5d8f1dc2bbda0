#include "platform/memory_secret_store.h"

#include <QCoro/QCoroTimer>

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    const std::optional<QString> secret
        = m_available && m_secrets.contains(key) ? std::optional(m_secrets.value(key)) : std::nullopt;
    if (m_readDelay.count() > 0) {
        // The store may be gone when the wait ends: nothing of it is touched after.
        co_await QCoro::sleepFor(m_readDelay);
    }
    co_return secret;
}

QCoro::Task<bool> MemorySecretStore::write(QString key, QString secret)
{
    if (!m_available) {
        co_return false;
    }
    m_secrets.insert(key, secret);
    co_return true;
}

QCoro::Task<bool> MemorySecretStore::remove(QString key)
{
    if (!m_available) {
        co_return false;
    }
    m_secrets.remove(key);
    co_return true;
}
