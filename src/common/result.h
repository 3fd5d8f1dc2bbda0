#pragma once

#include <QString>

#include <expected>

// The outcome of anything that can fail with a text for the user: the value, or the failure text.
template<typename T>
using Result = std::expected<T, QString>;

inline std::unexpected<QString> failure(const QString &text)
{
    return std::unexpected<QString>(text);
}
