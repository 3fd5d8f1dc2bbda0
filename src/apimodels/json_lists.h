#pragma once

#include "apimodels/json_read.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <string_view>

// Lists inside the logger's documents: arrays of models and arrays of integers.

// The array under `key` read element by element with `read` (Json -> Result<T>), in order; a missing
// key, a value that is not an array or one element that does not read fails the whole list.
template <typename Read>
auto readModelList(const nlohmann::ordered_json &object, std::string_view key, Read read)
    -> Result<QList<typename decltype(read(object))::value_type>>
{
    const Result<nlohmann::ordered_json> list = JsonRead::readList(object, key);
    if (!list) {
        return failure(list.error());
    }
    return JsonRead::readEach(*list, JsonRead::keyName(key), read);
}

// Each model's toJson() in order, as a JSON array.
template <typename T> nlohmann::ordered_json writeModelList(const QList<T> &models)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const T &model : models) {
        array.push_back(model.toJson());
    }
    return array;
}

// A list of integers under `key`: every element must be a JSON integer.
Result<QList<int>> readIntList(const nlohmann::ordered_json &object, std::string_view key);
// The integers as a JSON array, in order.
nlohmann::ordered_json writeIntList(const QList<int> &values);
