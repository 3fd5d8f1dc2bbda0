/*
 * Reads and writes JSON arrays of integers on top of the generic list reader.
 */
#include "apimodels/json_lists.h"

#include "apimodels/json_write.h"

Result<QList<int>> readIntList(const nlohmann::ordered_json &object, std::string_view key)
{
    // Built once and captured by reference for the whole read, so a bad element fails with text
    // such as: an element of "system_issues" is not an integer.
    const QString what = QStringLiteral("an element of ") + JsonRead::keyName(key);
    return readModelList(
        object, key, [&what](const nlohmann::ordered_json &value) { return JsonRead::toInt<int>(value, what); });
}

nlohmann::ordered_json writeIntList(const QList<int> &values)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const int value : values) {
        array.push_back(JsonWrite::integer(value));
    }
    return array;
}
