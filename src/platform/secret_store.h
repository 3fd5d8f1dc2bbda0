#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <optional>

// Protected per-user storage for the passwords the application remembers. Passwords go here and
// nowhere else: never into QSettings, a log or a file.
// Every operation may complete later; callers that only want to remember a value may start a write
// and drop the task (it runs to its end on its own).
class SecretStore
{
public:
    virtual ~SecretStore();

    // The secret kept under the key; none when there is none or it cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Keeps the secret under the key, replacing what was there; false when it could not be kept.
    virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    // Forgets the key; true when nothing is kept under it afterwards.
    virtual QCoro::Task<bool> remove(QString key) = 0;

protected:
    SecretStore() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(SecretStore)
};

// The secret kept under `key`. When the store has none but the preferences hold a value under the
// same key (a password an earlier version left there in clear), that value is given, moved into the
// store and erased from the preferences (as is a clear value beside a kept one). Where the store
// cannot keep it, it is left where it was rather than lost; nothing is ever written to the
// preferences.
QCoro::Task<std::optional<QString>> readSecretMovingClearPreference(SecretStore &store, QString key);
