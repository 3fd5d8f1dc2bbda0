#pragma once

#include "api/device_manager/logger_request.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

class RequestCanceller;

// A firmware package and its signature file, as the update screen sends them.
struct UpdatePackageUpload
{
    // The "auth" field, exactly as typed.
    QString password;
    QString packagePath;
    // The name the package is sent under (never its own).
    QString uploadName;
    QString signaturePath;
    // The upload has no overall limit, but fails once its body has not moved for this long.
    std::chrono::milliseconds sendSilenceLimit = defaultSendSilenceLimit;
    // Once the logger has taken the whole body, it stores and checks the package before it
    // answers, which may take it a while: the upload fails when its answer has not arrived whole
    // within this long, however it trickles.
    std::chrono::milliseconds answerTimeLimit = defaultAnswerTimeLimit;

    static constexpr std::chrono::milliseconds defaultSendSilenceLimit { 60'000 };
    static constexpr std::chrono::milliseconds defaultAnswerTimeLimit { 300'000 };
};

// What became of an upload: accepted on any status from 200 to 299. A refusal whose reply is a
// JSON object carries its integer "code"; no reply, a file that cannot be read or a refusal
// without a code leave it empty.
struct UpdatePackageOutcome
{
    bool accepted = false;
    std::optional<qint64> code;
    // When a bound refused the logger's answer (too large, a head past its bounds): the text that
    // says which.
    std::optional<QString> refusal;
};

// Sends the package and its signature, streamed from their files, without an overall time limit
// but within the upload's silence limit while the body goes out and its answer's time limit after.
// The canceller, when given, lets the user stop it; a stopped upload is not accepted.
QCoro::Task<UpdatePackageOutcome> uploadUpdatePackage(QString baseAddress, QString token, UpdatePackageUpload upload,
    SendProgress progress, RequestCanceller *canceller = nullptr);

// Starts the logger's firmware update service once the package has been uploaded. Succeeds on 201.
QCoro::Task<Result<bool>> startUpgradeService(QString baseAddress, QString token);
