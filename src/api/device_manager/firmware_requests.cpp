/*
 * Uploads a firmware package and its signature to the logger as one streamed multipart POST, then
 * turns the reply into an UpdatePackageOutcome. refusalCode reads a refusal's integer "code" from
 * the body, for replies outside 200 to 299 only. startUpgradeService is a separate POST that
 * counts as success only on 201.
 */
#include "api/device_manager/firmware_requests.h"

#include "api/http/multipart_form.h"
#include "api/http/request_canceller.h"
#include "apimodels/json_read.h"

#include <QFileInfo>

namespace {

// Gives up with no code at each step that fails: a non-JSON Content-Type, text that will not
// decode, a body that is not a JSON object, or a "code" that is not an integer. For example,
// {"code": 3} gives 3, and [3] gives none.
std::optional<qint64> refusalCode(const LoggerReply &reply)
{
    if (!isJsonContentType(reply.contentType)) {
        return std::nullopt;
    }
    const Result<QString> text = decodeReplyText(reply.contentType, reply.body);
    if (!text) {
        return std::nullopt;
    }
    const Result<nlohmann::ordered_json> document = JsonRead::parse(text->toUtf8());
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    const Result<qint64> code = JsonRead::readInt(*document, "code");
    return code ? std::optional<qint64>(*code) : std::nullopt;
}

} // namespace

QCoro::Task<UpdatePackageOutcome> uploadUpdatePackage(
    QString baseAddress, QString token, UpdatePackageUpload upload, SendProgress progress, RequestCanceller *canceller)
{
    // An empty package or signature is no update: it is never sent.
    if (QFileInfo(upload.packagePath).size() == 0 || QFileInfo(upload.signaturePath).size() == 0) {
        co_return UpdatePackageOutcome {};
    }
    auto form = std::make_shared<MultipartForm>();
    form->addField(QStringLiteral("auth"), upload.password);
    // The package goes under uploadName and the signature under its own file name. Either file
    // failing to be added ends the upload here, before any connection is made.
    if (!form->addFile(QStringLiteral("update_package"), upload.uploadName, upload.packagePath)
        || !form->addFile(
            QStringLiteral("update_signature"), QFileInfo(upload.signaturePath).fileName(), upload.signaturePath)) {
        co_return UpdatePackageOutcome {};
    }
    LoggerRequest request(QByteArrayLiteral("POST"), QStringLiteral("/api/v1/upload-update-package-file"),
        HeaderKind::Read, std::move(token), 200);
    request.form = std::move(form);
    request.sendProgress = std::move(progress);
    // No overall limit applies, so only the silence limit while sending and the answer limit
    // afterwards can end a slow upload.
    request.timeLimit = RequestTimeLimits::none;
    request.sendSilenceLimit = upload.sendSilenceLimit;
    request.answerTimeLimit = upload.answerTimeLimit;
    request.canceller = canceller;

    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    // Without a reply there is no code, only the bound's refusal text, if there was one.
    if (!reply.received) {
        co_return UpdatePackageOutcome { .accepted = false, .code = std::nullopt, .refusal = reply.refusal };
    }
    if (reply.status >= 200 && reply.status <= 299) {
        co_return UpdatePackageOutcome { .accepted = true, .code = std::nullopt, .refusal = std::nullopt };
    }
    // Any status outside 200 to 299, including another 1xx or 3xx final status, is a refusal.
    co_return UpdatePackageOutcome { .accepted = false, .code = refusalCode(reply), .refusal = std::nullopt };
}

QCoro::Task<Result<bool>> startUpgradeService(QString baseAddress, QString token)
{
    // requestConfirmation accepts 201 with an empty body or one that decodes as JSON.
    co_return co_await requestConfirmation(std::move(baseAddress),
        LoggerRequest(QByteArrayLiteral("POST"), QStringLiteral("/api/v1/start-update-firmware-software-service"),
            HeaderKind::Read, token, 201));
}
