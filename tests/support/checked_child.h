#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>

#include <source_location>

// A child looked up by its class and objectName, checked before it is used. A screen that lost or
// renamed a widget would hand back nullptr from findChild, and the test that went on with it would
// end the whole test program; here a missing child fails the test at that line, naming what was
// looked for and where, and returns from the test function, as QVERIFY does. Used as an expression:
//
//     QVERIFY(CHECKED_CHILD(screen, QPushButton, "saveButton")->isEnabled());
//     auto *types = CHECKED_CHILD(form, QComboBox, QStringLiteral("userTypeDropdown"));
//     auto *passwords = CHECKED_CHILD(form, NewPasswordFields); // the first of its class, any name
//
// The parent may be nullptr (a lookup before it found nothing): that fails the test too. Like
// QVERIFY it can only be used where a bare return ends the test; in a helper that returns something,
// or a lambda, CheckedChild::find() fails the test the same way and gives nullptr to be handled
// there. A test that has failed already only returns: its failure has said what went wrong first.
#define CHECKED_CHILD(parent, Type, ...)                                                                               \
    __extension__({                                                                                                    \
        Type *checkedChild_ = CheckedChild::findUnder<Type>((parent), #parent __VA_OPT__(, ) __VA_ARGS__);             \
        if (!checkedChild_) {                                                                                          \
            return;                                                                                                    \
        }                                                                                                              \
        checkedChild_;                                                                                                 \
    })

// The pointer a checked lookup (CheckedChild::find() or a helper built on it) handed back, checked
// where it is used: nullptr returns from the test function. The lookup has failed the test with its
// own message already; a pointer that is null without that fails it here, naming the expression.
//
//     QCOMPARE(CHECKED_FOUND(field(form, "emailField"))->text(), email);
#define CHECKED_FOUND(pointer)                                                                                         \
    __extension__({                                                                                                    \
        auto *checkedFound_ = (pointer);                                                                               \
        if (!checkedFound_) {                                                                                          \
            CheckedChild::failOnce("nothing found: " #pointer, __FILE__, __LINE__);                                    \
            return;                                                                                                    \
        }                                                                                                              \
        checkedFound_;                                                                                                 \
    })

namespace CheckedChild {

// Fails the running test with the message, unless it has failed already.
inline void failOnce(const char *message, const char *file, int line)
{
    if (!QTest::currentTestFailed()) {
        QTest::qFail(message, file, line);
    }
}

// What the parent is called in a message: its objectName, or its class when it has none.
inline QString describe(const QObject &parent)
{
    return parent.objectName().isEmpty() ? QString::fromLatin1(parent.metaObject()->className()) : parent.objectName();
}

// "no <Type> named <name> under <parent>", or "no <Type> under <parent>" for a lookup by class alone.
inline QByteArray missing(const char *type, const QString &name, const QObject *parent, const char *parentText)
{
    QString message = QStringLiteral("no ") + QLatin1String(type);
    if (!name.isEmpty()) {
        message += QStringLiteral(" named ") + name;
    }
    message += parent ? QStringLiteral(" under ") + describe(*parent)
                      : QStringLiteral(": nothing to look under (%1 is null)").arg(QLatin1String(parentText));
    return message.toUtf8();
}

// The parent's child of that class and objectName (any name when none is given), searched recursively
// as findChild does. A missing one, or a null parent, fails the running test at the caller's line
// (unless it has failed already) and gives nullptr. The parent is named by its text in the source
// when it is null.
template <typename T>
T *findUnder(const QObject *parent, const char *parentText, QAnyStringView name = {},
    std::source_location where = std::source_location::current())
{
    // A null name finds any objectName, as findChild's default does; an empty one only an empty one.
    const QString wanted = name.isNull() ? QString() : name.toString();
    T *child = parent ? parent->findChild<T *>(wanted) : nullptr;
    if (!child) {
        failOnce(missing(T::staticMetaObject.className(), wanted, parent, parentText).constData(), where.file_name(),
            int(where.line()));
    }
    return child;
}

// The same, for a parent that is not named in the source.
template <typename T>
T *find(const QObject *parent, QAnyStringView name = {}, std::source_location where = std::source_location::current())
{
    return findUnder<T>(parent, "the parent", name, where);
}

} // namespace CheckedChild
