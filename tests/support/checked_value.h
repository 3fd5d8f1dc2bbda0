#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <expected>
#include <optional>
#include <type_traits>
#include <utility>

// The value of a Result (or of an optional) that a test goes on with, checked first. A Result that
// failed fails the test at that line with its failure text and returns from the test function, as
// QVERIFY does. Its .value() would throw instead, and QtTest ends the whole test program on an
// exception that leaves a test function, so the tests after it would never run. Used as an
// expression, or as a statement that only checks:
//
//     const DeviceStatusResponse status = CHECKED_VALUE(WAIT_FOR_TASK(fetchDeviceStatus(base, token)));
//     QCOMPARE(CHECKED_VALUE(manager.getSetups()), setups);
//     CHECKED_VALUE(database.execute(sql));
//
// It yields a copy (a move of a temporary). Like QVERIFY it can only be used where a bare return
// ends the test: in a test function or a helper that returns nothing. A test that has failed already
// only returns: a wait that ran out has reported itself, and its failure would say the same again.
// A _data function that returns early leaves its table short: a row begun and not filled, or a
// table without rows, ends the whole program at the QFETCH that reads it. There it is taken before
// its row is begun and after a first row is whole, or the row carries the Result for the test.
#define CHECKED_VALUE(result)                                                                                          \
    __extension__({                                                                                                    \
        auto &&checkedResult_ = (result);                                                                              \
        if (!CheckedValue::holdsValue(checkedResult_, #result, __FILE__, __LINE__)) {                                  \
            return;                                                                                                    \
        }                                                                                                              \
        CheckedValue::take(std::forward<decltype(checkedResult_)>(checkedResult_));                                    \
    })

// The failure text of a Result that is meant to have failed, checked first. A Result that holds a
// value fails the test at that line and returns from the test function: its .error() would read
// what is not there, and a routine that succeeded where it should not would crash the program or
// compare garbage instead of failing its own row. Used as an expression:
//
//     QCOMPARE(CHECKED_ERROR(WAIT_FOR_TASK(fetchLogin(base, user, password))), wrongPasswordText);
//
// Like CHECKED_VALUE it yields a copy, can only be used where a bare return ends the test (with
// the same care in a _data function), and only returns in a test that has failed already.
#define CHECKED_ERROR(result)                                                                                          \
    __extension__({                                                                                                    \
        auto &&checkedResult_ = (result);                                                                              \
        if (!CheckedValue::holdsError(checkedResult_, #result, __FILE__, __LINE__)) {                                  \
            return;                                                                                                    \
        }                                                                                                              \
        CheckedValue::takeError(std::forward<decltype(checkedResult_)>(checkedResult_));                               \
    })

namespace CheckedValue {

template <typename V> QByteArray failureMessage(const std::expected<V, QString> &result, const char *what)
{
    return QByteArray(what) + " failed: " + result.error().toUtf8();
}

template <typename V> QByteArray failureMessage(const std::optional<V> &, const char *what)
{
    return QByteArray(what) + " holds nothing";
}

// Whether the result holds a value; fails the running test if not.
template <typename R> bool holdsValue(const R &result, const char *what, const char *file, int line)
{
    if (result.has_value()) {
        return true;
    }
    if (!QTest::currentTestFailed()) {
        QTest::qFail(failureMessage(result, what).constData(), file, line);
    }
    return false;
}

// The value held, moved out of a temporary and copied out of anything else.
template <typename R> decltype(auto) take(R &&result)
{
    using Held = typename std::remove_cvref_t<R>::value_type;
    if constexpr (std::is_void_v<Held>) {
        return;
    } else {
        return Held(*std::forward<R>(result));
    }
}

// Whether the result failed; fails the running test if it holds a value.
template <typename V, typename E>
bool holdsError(const std::expected<V, E> &result, const char *what, const char *file, int line)
{
    if (!result.has_value()) {
        return true;
    }
    if (!QTest::currentTestFailed()) {
        const QByteArray message = QByteArray(what) + " succeeded";
        QTest::qFail(message.constData(), file, line);
    }
    return false;
}

// The failure held, moved out of a temporary and copied out of anything else.
template <typename R> auto takeError(R &&result)
{
    using Error = typename std::remove_cvref_t<R>::error_type;
    return Error(std::forward<R>(result).error());
}

} // namespace CheckedValue
