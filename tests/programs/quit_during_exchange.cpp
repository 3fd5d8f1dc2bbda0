// Sends one request to the logger at the address it is given (its first argument) and quits as soon
// as anything arrives on its standard input, while the exchange is still under way: the test that
// starts it reads what the application printed as it ended.

#include "api/device_manager/logger_request.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: quit_during_exchange <logger address>\n");
        return 2;
    }
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/test"), HeaderKind::Read, QStringLiteral("token"), 200);
    // Never awaited: the application ends before the logger answers.
    QCoro::Task<Result<ReplyBytes>> reading = requestStatus(application.arguments().at(1), std::move(request));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    return application.exec();
}
