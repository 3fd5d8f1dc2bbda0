#pragma once

#include "apimodels/fetch_record_list_params.h"
#include "apimodels/record_setup_info_response.h"
#include "apimodels/records_response.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// The setups with their recorded channels, and one page of records after a position.

QCoro::Task<Result<RecordSetupInfoResponse>> fetchRecordSetupList(QString baseAddress, QString token);
QCoro::Task<Result<RecordsResponse>> fetchRecordListByData(
    QString baseAddress, QString token, FetchRecordListParams params);
