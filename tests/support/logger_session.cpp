#include "logger_session.h"

#include "routes/fake_area_support.h"

LoggerSession::LoggerSession()
    : m_logger(std::make_unique<FakeLogger>())
{
    m_logger->start();
    m_logger->addUser(QStringLiteral("admin"), QStringLiteral("admin-secret"), 1);
    m_token = m_logger->tokenFor(QStringLiteral("admin"));
    m_logger->state().area<FakeClock>().now = [this] { return now; };
}

void LoggerSession::answer(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    m_logger->setFault(
        path, FakeFault::reply(FakeResponse::raw(status, body.isEmpty() ? QByteArray() : contentType, body)));
}
