/*
 * Uploads a key/value table file as a one-field multipart POST. If the file cannot be added, that
 * error is returned before anything is sent. requestUploaded then accepts any status from 200 to
 * 299.
 */
#include "api/device_manager/key_value_table_requests.h"

#include "api/http/multipart_form.h"
#include "api/http/request_canceller.h"

QCoro::Task<Result<void>> uploadKeyValueTableFile(QString baseAddress, QString token, QString databasePath,
    QString databaseName, SendProgress progress, RequestCanceller *canceller)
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
    // The standard limit is read now, so a later change to it does not affect an upload already
    // under way.
    request.sendSilenceLimit = RequestTimeLimits::standard();
    request.canceller = canceller;
    co_return co_await requestUploaded(std::move(baseAddress), std::move(request));
}
