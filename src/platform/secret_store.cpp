#include "platform/secret_store.h"

#include <QSettings>

SecretStore::~SecretStore() = default;

QCoro::Task<std::optional<QString>> readSecretMovingClearPreference(SecretStore &store, QString key)
{
    std::optional<QString> secret = co_await store.read(key);
    if (secret) {
        // A clear value beside it is an older copy: nothing is lost with it.
        QSettings().remove(key);
        co_return secret;
    }
    const QVariant clear = QSettings().value(key);
    if (!clear.isValid()) {
        co_return std::nullopt;
    }
    if (co_await store.write(key, clear.toString())) {
        QSettings().remove(key);
    }
    co_return clear.toString();
}
