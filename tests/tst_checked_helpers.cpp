// The checked helpers of the tests (support/checked_value.h, support/checked_child.h): a value, a
// failure text or a child that is not there fails the row at the helper's line, and the helper
// returns at once, so that the row never goes on with what is not there and the program goes on with
// its next row. Each such row fails on purpose, as an expected failure; a helper that went on, or one
// that did not fail, fails the row instead.

#include "common/result.h"
#include "support/checked_child.h"
#include "support/checked_value.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

// What one use of a helper did: whether the line after it was reached, and what it yielded there.
struct Outcome
{
    bool wentOn = false;
    QString taken;
};

// Each helper is used in a function of its own, as a test function uses it: its return ends that
// function, and the row looks at what happened. A helper that went on where it should have returned
// would hand over what is not there; the uses below read nothing a broken helper could make them
// read wrongly (the two halves of a Result<QString> are alike, and a child is looked at only when
// there is one), so such a helper fails its row instead of ending the program.

void takeValue(const Result<QString> &result, Outcome &outcome)
{
    const QString value = CHECKED_VALUE(result);
    outcome = { true, value };
}

void takeValueOfOptional(const std::optional<int> &held, Outcome &outcome)
{
    const int value = CHECKED_VALUE(held);
    outcome = { true, QString::number(value) };
}

void checkOnly(const Result<void> &result, Outcome &outcome)
{
    CHECKED_VALUE(result);
    outcome.wentOn = true;
}

void takeError(const Result<QString> &result, Outcome &outcome)
{
    const QString text = CHECKED_ERROR(result);
    outcome = { true, text };
}

QString nameOf(const QObject *child)
{
    return child ? child->objectName() : QString();
}

void takeLabel(const QObject *parent, const QString &name, Outcome &outcome)
{
    QLabel *label = CHECKED_CHILD(parent, QLabel, name);
    outcome = { true, nameOf(label) };
}

void takeFirstLabel(const QObject *parent, Outcome &outcome)
{
    QLabel *label = CHECKED_CHILD(parent, QLabel);
    outcome = { true, nameOf(label) };
}

void takeFound(QLabel *found, Outcome &outcome)
{
    QLabel *label = CHECKED_FOUND(found);
    outcome = { true, nameOf(label) };
}

} // namespace

class TestCheckedHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkedValues_data()
    {
        QTest::addColumn<QString>("use");
        // Whether the Result or optional holds a value.
        QTest::addColumn<bool>("holdsValue");
        // What the use yields when it goes on; empty: it must not go on.
        QTest::addColumn<QString>("taken");

        QTest::newRow("value of a Result that holds one") << "value" << true << "reading";
        QTest::newRow("value of a Result that failed") << "value" << false << QString();
        QTest::newRow("value of an optional that holds one") << "optional" << true << "250";
        QTest::newRow("value of an optional that holds nothing") << "optional" << false << QString();
        QTest::newRow("a Result without a value that succeeded") << "statement" << true << QString();
        QTest::newRow("a Result without a value that failed") << "statement" << false << QString();
        QTest::newRow("failure text of a Result that failed") << "error" << false << "Bağlantı hatası!";
        QTest::newRow("failure text of a Result that succeeded") << "error" << true << QString();
    }

    void checkedValues()
    {
        QFETCH(QString, use);
        QFETCH(bool, holdsValue);
        QFETCH(QString, taken);
        const bool goesOn = use == QLatin1String("error") ? !holdsValue : holdsValue;

        Outcome outcome;
        if (!goesOn) {
            QEXPECT_FAIL("", "what the row goes on with is not there", Continue);
        }
        if (use == QLatin1String("value")) {
            takeValue(holdsValue ? Result<QString>(QStringLiteral("reading")) : failure(QStringLiteral("refused")),
                outcome);
        } else if (use == QLatin1String("optional")) {
            takeValueOfOptional(holdsValue ? std::optional(250) : std::nullopt, outcome);
        } else if (use == QLatin1String("statement")) {
            checkOnly(holdsValue ? Result<void>() : failure(QStringLiteral("refused")), outcome);
        } else {
            takeError(holdsValue ? Result<QString>(QStringLiteral("reading")) : failure(taken), outcome);
        }
        QCOMPARE(outcome.wentOn, goesOn);
        QCOMPARE(outcome.taken, taken);
    }

    void checkedChildren_data()
    {
        QTest::addColumn<QString>("use");
        // The name looked up; "<none>" looks under no parent at all.
        QTest::addColumn<QString>("name");
        // The objectName of the child the use yields; empty: it must not go on.
        QTest::addColumn<QString>("taken");

        QTest::newRow("a child by its name, below another") << "child" << "stationName" << "stationName";
        QTest::newRow("the first child of its class") << "first" << QString() << "title";
        QTest::newRow("a name no child has") << "child" << "stationCode" << QString();
        QTest::newRow("a name a child of another class has") << "child" << "saveButton" << QString();
        QTest::newRow("under no parent") << "child" << "<none>" << QString();
        QTest::newRow("a found pointer") << "found" << "stationName" << "stationName";
        QTest::newRow("a null pointer") << "found" << "stationCode" << QString();
    }

    void checkedChildren()
    {
        QFETCH(QString, use);
        QFETCH(QString, name);
        QFETCH(QString, taken);

        // A form as a screen holds its controls: a title, and a row with a name and a button.
        QWidget form;
        form.setObjectName(QStringLiteral("form"));
        auto *title = new QLabel(QStringLiteral("Station"), &form);
        title->setObjectName(QStringLiteral("title"));
        auto *row = new QWidget(&form);
        auto *stationName = new QLabel(QStringLiteral("Köprübaşı"), row);
        stationName->setObjectName(QStringLiteral("stationName"));
        auto *save = new QPushButton(QStringLiteral("Save"), row);
        save->setObjectName(QStringLiteral("saveButton"));

        Outcome outcome;
        if (taken.isEmpty()) {
            QEXPECT_FAIL("", "the child the row goes on with is not there", Continue);
        }
        if (use == QLatin1String("first")) {
            takeFirstLabel(&form, outcome);
        } else if (use == QLatin1String("found")) {
            takeFound(form.findChild<QLabel *>(name), outcome);
        } else {
            takeLabel(name == QLatin1String("<none>") ? nullptr : &form, name, outcome);
        }
        QCOMPARE(outcome.wentOn, !taken.isEmpty());
        QCOMPARE(outcome.taken, taken);
    }
};

QTEST_MAIN(TestCheckedHelpers)
#include "tst_checked_helpers.moc"
