#pragma once

#include "apimodels/device_key_value_table_file_response.h"
#include "apimodels/device_setup.h"
#include "apimodels/device_setup_detail.h"
#include "apimodels/totalizer_endex_data.h"
#include "apimodels/totalizer_endex_data_edit.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The logger's setup documents, their activation, the key/value table files it holds and the
// totalizer readings of a setup's channels. Setup ids go into the path as one encoded segment.

QCoro::Task<Result<QList<DeviceSetup>>> fetchDeviceSetupList(QString baseAddress, QString token);
QCoro::Task<Result<DeviceSetupDetail>> fetchDeviceSetupDetail(QString baseAddress, QString token, QString setupId);
QCoro::Task<Result<bool>> fetchCreateSetup(QString baseAddress, QString token, DeviceSetupDetail detail);
// The path names the setup by the document's own setup id.
QCoro::Task<Result<bool>> fetchEditSetup(QString baseAddress, QString token, DeviceSetupDetail detail);
QCoro::Task<Result<bool>> fetchActivateSetup(QString baseAddress, QString token, QString setupId);
QCoro::Task<Result<bool>> fetchDeActivateSetup(QString baseAddress, QString token, QString setupId);
QCoro::Task<Result<DeviceKeyValueTableFileResponse>> fetchDeviceKeyValueTableFile(QString baseAddress, QString token);
QCoro::Task<Result<QList<TotalizerEndexData>>> fetchChannelTotalizerEndexDataList(
    QString baseAddress, QString token, QString setupId);
QCoro::Task<Result<bool>> fetchEditTotalizerEndexData(
    QString baseAddress, QString token, QString setupId, QList<TotalizerEndexDataEdit> totalizers);
