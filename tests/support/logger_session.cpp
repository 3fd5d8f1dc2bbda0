/*
 * Runs a fake logger with one admin user and a clock a test sets, plus data-driven checks:
 * addRequestColumns with verifyRequestAsSent check the one request a routine sends,
 * addAnswerColumns with verifyAnswer what it makes of a scripted reply. Each verify function reads
 * its row through QFETCH, so its test's _data function must add the matching columns.
 */
#include "logger_session.h"

#include "routes/fake_area_support.h"

#include <QTest>

LoggerSession::LoggerSession()
    : m_logger(std::make_unique<FakeLogger>())
{
    m_logger->start();
    m_logger->addUser(QStringLiteral("admin"), QStringLiteral("admin-secret"), 1);
    m_token = m_logger->tokenFor(QStringLiteral("admin"));
    // The clock reads the session's now on each call, so a test moves time by assigning it.
    m_logger->state().area<FakeClock>().now = [this] { return now; };
}

void LoggerSession::answer(const QString &path, int status, const QByteArray &body, const QByteArray &contentType)
{
    // An empty body goes out without a Content-Type.
    m_logger->setFault(
        path, FakeFault::reply(FakeResponse::raw(status, body.isEmpty() ? QByteArray() : contentType, body)));
}

void addRequestColumns()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
}

void verifyRequestAsSent(LoggerSession &session, const Routines &routines)
{
    QFETCH(QString, routine);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    QVERIFY(routines.contains(routine));
    // nullopt is what a routine that succeeded returns; the count that follows then allows exactly
    // one request.
    QCOMPARE(routines.value(routine)(session.base(), session.token()), std::nullopt);
    QCOMPARE(session.logger().requests().size(), 1);
    const FakeRequest request = session.logger().lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.header("Authorization"), session.token().toUtf8());
    QCOMPARE(request.header("Connection"), QByteArrayLiteral("close"));
    // Together these two mean an empty expected type requires the header to be absent, not just
    // empty.
    QCOMPARE(request.hasHeader("Content-Type"), !contentType.isEmpty());
    QCOMPARE(request.header("Content-Type"), contentType);
    QCOMPARE(request.body, body);
}

void addAnswerColumns()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
}

void verifyAnswer(LoggerSession &session, const Routines &routines)
{
    QFETCH(QString, routine);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);

    QVERIFY(routines.contains(routine));
    session.answer(path, status, body);
    const std::optional<QString> outcome = routines.value(routine)(session.base(), session.token());
    // A null failure expects success; an empty but non-null one expects a failure with empty text.
    QCOMPARE(outcome, failure.isNull() ? std::nullopt : std::optional<QString>(failure));
}
