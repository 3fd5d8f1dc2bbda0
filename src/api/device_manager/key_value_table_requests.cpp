#include "api/device_manager/key_value_table_requests.h"

#include "api/device_manager/multipart_form.h"

QCoro::Task<Result<void>> uploadKeyValueTableFile(
    QString baseAddress, QString token, QString databasePath, QString databaseName, SendProgress progress)
{
    auto form = std::make_shared<MultipartForm>();
    if (Result<void> added = form->addFile(QStringLiteral("key_value_table_file"), databaseName, databasePath);
        !added) {
        co_return added;
    }
    LoggerRequest request(QByteArrayLiteral("POST"), QStringLiteral("/api/v1/upload-key-value-table-file"),
        HeaderKind::Read, std::move(token), 200);
    request.form = std::move(form);
    request.sendProgress = std::move(progress);
    request.timeLimit = RequestTimeLimits::none;
    co_return co_await requestUploaded(std::move(baseAddress), std::move(request));
}
