/*
 * Builds the logger's gate controller requests. Two GETs read the module list and one module's
 * detail. Two POSTs carry JSON commands with the GateCommand headers. requestModel sends each one,
 * expects 200, and parses the reply with the model's fromJson.
 */
#include "api/device_manager/gate_controller_requests.h"

#include "api/device_manager/logger_request.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_write.h"

namespace {

QString devicesPath()
{
    return QStringLiteral("/api/v1/gate-controller-module/devices");
}

// The modules come from the "devices" array of the reply, each read by
// GateControllerModule::fromJson.
Result<QList<GateControllerModule>> readModules(const nlohmann::ordered_json &json)
{
    return readModelList(json, "devices", &GateControllerModule::fromJson);
}

// Both commands share this shape: POST, GateCommand headers (a JSON Content-Type with the token),
// success on 200, and the given JSON object as the body.
LoggerRequest gateCommand(const QString &path, const QString &token, nlohmann::ordered_json body)
{
    LoggerRequest request(QByteArrayLiteral("POST"), path, HeaderKind::GateCommand, token, 200);
    request.body = std::move(body);
    return request;
}

} // namespace

QCoro::Task<Result<QList<GateControllerModule>>> fetchDeviceGateControllerModule(QString baseAddress, QString token)
{
    co_return co_await requestModel(std::move(baseAddress),
        LoggerRequest(QByteArrayLiteral("GET"), devicesPath(), HeaderKind::Read, token, 200), &readModules);
}

QCoro::Task<Result<GateControllerModuleDetail>> fetchDeviceGateControllerModuleDetail(
    QString baseAddress, QString token, int moduleId)
{
    // The detail uses the list's path with the id appended as a path segment. For example, id 7
    // gives .../gate-controller-module/devices/7.
    LoggerRequest request(QByteArrayLiteral("GET"), devicesPath(), HeaderKind::Read, token, 200);
    request.pathArguments = { QString::number(moduleId) };
    co_return co_await requestModel(std::move(baseAddress), std::move(request), &GateControllerModuleDetail::fromJson);
}

QCoro::Task<Result<StartGateMoveToTarget>> fetchStartGateMoveToTarget(
    QString baseAddress, QString token, int moduleId, double targetLevel)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // For module 3 and level 120.5 the body is {"id":3,"target_level":120.5}, with keys kept in
    // this order by ordered_json.
    body["id"] = JsonWrite::integer(moduleId);
    body["target_level"] = JsonWrite::real(targetLevel);
    co_return co_await requestModel(std::move(baseAddress),
        gateCommand(QStringLiteral("/api/v1/gate-controller-module/start-gate-move-to-target"), token, std::move(body)),
        &StartGateMoveToTarget::fromJson);
}

QCoro::Task<Result<StartGateMoveToTarget>> fetchStopGateMovement(QString baseAddress, QString token, int moduleId)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = JsonWrite::integer(moduleId);
    // A stop's reply is read with the same model as a start's.
    co_return co_await requestModel(std::move(baseAddress),
        gateCommand(QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement"), token, std::move(body)),
        &StartGateMoveToTarget::fromJson);
}
