#pragma once

#include <QByteArray>

// The failure text of a Result for a test message, empty when it holds a value (the text of a
// successful Result must not be read).
template <typename R> QByteArray failureText(const R &result)
{
    return result.has_value() ? QByteArray() : result.error().toUtf8();
}
