#pragma once

#include "platform/secret_store.h"

// The operating system's keychain (Secret Service on Linux, Credential Store on Windows). Where no
// keychain service is available nothing is remembered: the library's clear-text fallback is never
// used.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Stelvane"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
};
