/*
 * Converts one stored photo or video entry to and from JSON. fromJson reads the id, the creation
 * time from milliseconds, the file type and the file name through JsonFields, and returns its
 * error if any read failed. toJson writes the four keys back in the same order and units.
 */
#include "apimodels/stored_image.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"

Result<StoredImage> StoredImage::fromJson(const nlohmann::ordered_json &json)
{
    StoredImage image;
    JsonFields fields;
    fields.take(JsonRead::readInt(json, "id"), image.id);
    fields.take(JsonRead::readMillisecondsTime(json, "created_at"), image.createdAt);
    fields.take(JsonRead::readInt<int>(json, "file_type"), image.fileType);
    fields.take(JsonRead::readString(json, "file_name"), image.fileName);
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return image;
}

nlohmann::ordered_json StoredImage::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = JsonWrite::integer(id);
    json["created_at"] = JsonWrite::milliseconds(createdAt);
    json["file_type"] = JsonWrite::integer(fileType);
    json["file_name"] = JsonWrite::text(fileName);
    return json;
}
