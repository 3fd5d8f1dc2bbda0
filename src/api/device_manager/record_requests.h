#pragma once

#include "api/device_manager/logger_request.h"
#include "apimodels/fetch_record_list_params.h"
#include "apimodels/record_setup_info_response.h"
#include "apimodels/records_response.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

class RequestCanceller;

// The setups with their recorded channels, and one page of records after a position.

QCoro::Task<Result<RecordSetupInfoResponse>> fetchRecordSetupList(
    QString baseAddress, QString token, RequestCanceller *canceller = nullptr);
QCoro::Task<Result<RecordsResponse>> fetchRecordListByData(
    QString baseAddress, QString token, FetchRecordListParams params);

// The same request in two halves, so that a long page can be sent from one thread and read on
// another: the request, and the reading of its reply, which may run on any thread.
LoggerRequest recordPageRequest(QString token, const FetchRecordListParams &params);
Result<RecordsResponse> readRecordPage(const LoggerReply &reply);
