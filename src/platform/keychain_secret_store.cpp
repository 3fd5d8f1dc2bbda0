#include "platform/keychain_secret_store.h"

#include <QCoro/QCoroSignal>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

namespace {

// Runs the job and waits for its end. The caller reads the job's result and then deletes it.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job, QString key)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    // Started from the event loop, so that the wait below is in place before the job can finish.
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{ }

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    const QKeychain::Error error = co_await run(job, std::move(key));
    std::optional<QString> secret;
    if (error == QKeychain::NoError) {
        secret = job->textData();
    }
    job->deleteLater();
    co_return secret;
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    const QKeychain::Error error = co_await run(job, std::move(key));
    job->deleteLater();
    co_return error == QKeychain::NoError;
}

QCoro::Task<bool> KeychainSecretStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    const QKeychain::Error error = co_await run(job, std::move(key));
    job->deleteLater();
    co_return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}
