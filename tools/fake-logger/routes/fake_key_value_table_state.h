#pragma once

#include <QByteArray>
#include <QHash>

#include <nlohmann/json.hpp>

// The key/value table files a fake logger keeps. It starts with two tables that the fake setups
// refer to; an upload adds its file to the list (or replaces the entry of the same name).
struct FakeKeyValueTableState
{
    using Json = nlohmann::ordered_json;

    // [file name, table name, measurement id] per file, as the logger lists them.
    Json files = Json::array({
        Json::array({ "kv_koprubasi.db", "Köprübaşı debi", 16 }),
        Json::array({ "kv_baraj_hacim.db", "Baraj hacim", 20 }),
    });
    // The uploaded files: file name -> bytes, as sent.
    QHash<QByteArray, QByteArray> uploads;
};
