#pragma once

#include "common/result.h"

#include <QString>

#include <optional>
#include <utility>

// Collects the fields of one model read in turn and keeps the first failure, so that a reader is
// one line per field and the model is only handed out when every field was read:
//     JsonFields fields;
//     fields.take(JsonRead::readString(json, "code"), settings.code);
//     return fields.result(std::move(settings));
class JsonFields
{
public:
    template<typename T, typename Field>
    JsonFields &take(Result<T> value, Field &into)
    {
        if (m_error) {
            return *this;
        }
        if (!value) {
            m_error = std::move(value.error());
            return *this;
        }
        into = std::move(*value);
        return *this;
    }

    bool ok() const { return !m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }

    template<typename T>
    Result<T> result(T model) const
    {
        if (m_error) {
            return failure(*m_error);
        }
        return model;
    }

private:
    std::optional<QString> m_error;
};
