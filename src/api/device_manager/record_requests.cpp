/*
 * Builds the logger's requests for record setups and for pages of records. A page's query comes
 * from FetchRecordListParams. fetchRecordListByData sends a record page through requestModel on
 * the calling thread. The two halves, recordPageRequest and readRecordPage, give the same exchange
 * for a caller that sends on one thread and decodes on another. Both paths accept only status 200.
 */
#include "api/device_manager/record_requests.h"

#include "api/device_manager/logger_request.h"
#include "api/http/request_canceller.h"

QCoro::Task<Result<RecordSetupInfoResponse>> fetchRecordSetupList(
    QString baseAddress, QString token, RequestCanceller *canceller)
{
    LoggerRequest request(QByteArrayLiteral("GET"), QStringLiteral("/api/v1/record-setup-informations"),
        HeaderKind::Read, std::move(token), 200);
    // Only the setup list takes a canceller; a null one, the default, is passed on as it is.
    request.canceller = canceller;
    co_return co_await requestModel(std::move(baseAddress), std::move(request), &RecordSetupInfoResponse::fromJson);
}

LoggerRequest recordPageRequest(QString token, const FetchRecordListParams &params)
{
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/records"), HeaderKind::Read, std::move(token), 200);
    request.query.append({ QStringLiteral("start_date"), QString::number(params.startDate) });
    // end_date is sent only when set, while start_date, limit, ch_id and vt_id always go, in that
    // order.
    if (params.endDate) {
        request.query.append({ QStringLiteral("end_date"), QString::number(*params.endDate) });
    }
    request.query.append({ QStringLiteral("limit"), QString::number(params.limit) });
    request.query.append({ QStringLiteral("ch_id"), QString::number(params.chId) });
    request.query.append({ QStringLiteral("vt_id"), QString::number(params.vtId) });
    // A record page gets the body cap kept for record pages instead of the request's own.
    request.maximumBodyBytes = LoggerRequest::recordPageMaximumBodyBytes;
    return request;
}

QCoro::Task<Result<RecordsResponse>> fetchRecordListByData(
    QString baseAddress, QString token, FetchRecordListParams params)
{
    co_return co_await requestModel(
        std::move(baseAddress), recordPageRequest(std::move(token), params), &RecordsResponse::fromJson);
}

Result<RecordsResponse> readRecordPage(const LoggerReply &reply)
{
    Result<nlohmann::ordered_json> value = decodeFirst(reply, 200);
    if (!value) {
        return failure(value.error());
    }
    Result<RecordsResponse> page = RecordsResponse::fromJson(std::move(*value));
    if (!page) {
        // A body that is JSON but not a page reports the general connection error text, not the
        // model's error.
        return failure(connectionErrorText());
    }
    return page;
}
