#pragma once

#include "platform/secret_store.h"

#include <QHash>

#include <chrono>

// A secret store that keeps its secrets in memory, for tests and the screenshot tool. It can stand
// for a computer without a keychain service: then nothing is read or kept.
class MemorySecretStore : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<bool> remove(QString key) override;

    // False: every read gives none and every write and removal fails.
    void setAvailable(bool available) { m_available = available; }
    // Every read answers only after this long, as a keyring that has to be unlocked first does.
    void setReadDelay(std::chrono::milliseconds delay) { m_readDelay = delay; }
    QHash<QString, QString> secrets() const { return m_secrets; }

private:
    QHash<QString, QString> m_secrets;
    bool m_available = true;
    std::chrono::milliseconds m_readDelay { 0 };
};
