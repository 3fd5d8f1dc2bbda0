/*
 * Builds the logger's requests for setups, their key-value table file and their totalizer end
 * values. setupRequest has two overloads: one for a fixed path, and one that also records the
 * setup's id as a path argument. Reads go through requestModel, and list replies are read by
 * readModelList under the "setups" or "totalizers" key. Creating a setup expects 201 through
 * requestConfirmation. Editing, activating, deactivating and editing totalizers expect 204 through
 * requestAcknowledged.
 */
#include "api/device_manager/setup_requests.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/json_lists.h"

namespace {

LoggerRequest setupRequest(
    const char *method, const QString &path, HeaderKind headers, QString token, int successStatus)
{
    // The method text is copied from a C string into a QByteArray; callers pass string literals.
    return LoggerRequest(QByteArray(method), path, headers, std::move(token), successStatus);
}

// The same for a path that ends with the setup's id, as one segment.
LoggerRequest setupRequest(const char *method, const QString &path, HeaderKind headers, QString token,
    int successStatus, const QString &setupId)
{
    LoggerRequest request = setupRequest(method, path, headers, std::move(token), successStatus);
    // The id is kept in pathArguments apart from the fixed path text; how it is joined to the path
    // is left to LoggerRequest.
    request.pathArguments.append(setupId);
    return request;
}

} // namespace

QCoro::Task<Result<QList<DeviceSetup>>> fetchDeviceSetupList(QString baseAddress, QString token)
{
    // The reply's "setups" list is read element by element with DeviceSetup::fromJson.
    co_return co_await requestModel(std::move(baseAddress),
        setupRequest("GET", QStringLiteral("/api/v1/setups"), HeaderKind::Read, std::move(token), 200),
        [](const nlohmann::ordered_json &json) { return readModelList(json, "setups", &DeviceSetup::fromJson); });
}

QCoro::Task<Result<DeviceSetupDetail>> fetchDeviceSetupDetail(QString baseAddress, QString token, QString setupId)
{
    // The setup's id goes in the path; a GET carries no body.
    co_return co_await requestModel(std::move(baseAddress),
        setupRequest("GET", QStringLiteral("/api/v1/setups/details"), HeaderKind::Read, std::move(token), 200, setupId),
        &DeviceSetupDetail::fromJson);
}

QCoro::Task<Result<bool>> fetchCreateSetup(QString baseAddress, QString token, DeviceSetupDetail detail)
{
    LoggerRequest request
        = setupRequest("POST", QStringLiteral("/api/v1/setups"), HeaderKind::JsonWrite, std::move(token), 201);
    // The whole detail is the body; no id goes in the path, since the setup does not exist yet.
    request.body = detail.toJson();
    // Creation expects 201 and goes through requestConfirmation instead of requestAcknowledged,
    // which the 204 writes here use.
    co_return co_await requestConfirmation(std::move(baseAddress), std::move(request));
}

QCoro::Task<Result<bool>> fetchEditSetup(QString baseAddress, QString token, DeviceSetupDetail detail)
{
    LoggerRequest request = setupRequest(
        "PUT", QStringLiteral("/api/v1/setups"), HeaderKind::JsonWrite, std::move(token), 204, detail.setup.setupId);
    request.body = detail.toJson();
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}

QCoro::Task<Result<bool>> fetchActivateSetup(QString baseAddress, QString token, QString setupId)
{
    // Activation sends JsonWrite headers but sets no body; only the id in the path names the
    // setup.
    co_return co_await requestAcknowledged(std::move(baseAddress),
        setupRequest("PUT", QStringLiteral("/api/v1/setups/activate-setup"), HeaderKind::JsonWrite, std::move(token),
            204, setupId));
}

QCoro::Task<Result<bool>> fetchDeActivateSetup(QString baseAddress, QString token, QString setupId)
{
    // Deactivation mirrors activation: same headers, status 204 and no body, on its own path.
    co_return co_await requestAcknowledged(std::move(baseAddress),
        setupRequest("PUT", QStringLiteral("/api/v1/setups/deactivate-setup"), HeaderKind::JsonWrite, std::move(token),
            204, setupId));
}

QCoro::Task<Result<DeviceKeyValueTableFileResponse>> fetchDeviceKeyValueTableFile(QString baseAddress, QString token)
{
    // A plain read with no setup id; the reply is decoded whole by
    // DeviceKeyValueTableFileResponse::fromJson.
    co_return co_await requestModel(std::move(baseAddress),
        setupRequest("GET", QStringLiteral("/api/v1/key-value-table-file"), HeaderKind::Read, std::move(token), 200),
        &DeviceKeyValueTableFileResponse::fromJson);
}

QCoro::Task<Result<QList<TotalizerEndexData>>> fetchChannelTotalizerEndexDataList(
    QString baseAddress, QString token, QString setupId)
{
    co_return co_await requestModel(std::move(baseAddress),
        setupRequest("GET", QStringLiteral("/api/v1/setups/totalizer-endexes"), HeaderKind::Read, std::move(token), 200,
            setupId),
        [](const nlohmann::ordered_json &json) {
            // The reply's "totalizers" list is read with TotalizerEndexData::fromJson, one element
            // at a time.
            return readModelList(json, "totalizers", &TotalizerEndexData::fromJson);
        });
}

QCoro::Task<Result<bool>> fetchEditTotalizerEndexData(
    QString baseAddress, QString token, QString setupId, QList<TotalizerEndexDataEdit> totalizers)
{
    LoggerRequest request = setupRequest("PUT", QStringLiteral("/api/v1/setups/totalizer-endexes"),
        HeaderKind::JsonWrite, std::move(token), 204, setupId);
    // The body is an object whose only key, "totalizers", holds the edits as written by
    // writeModelList.
    request.body = nlohmann::ordered_json { { "totalizers", writeModelList(totalizers) } };
    co_return co_await requestAcknowledged(std::move(baseAddress), std::move(request));
}
