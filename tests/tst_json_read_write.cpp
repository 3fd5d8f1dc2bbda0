/*
 * Checks the JSON helpers in both directions: the typed JsonRead readers on small parsed
 * documents, their failure texts, parsing, positional and per-element list reading, time
 * conversions, the JsonWrite dump format, and the SettingsJsonWriter and SettingsJsonReader pair
 * used for stored settings texts. Most slots come in pairs, where a _data slot adds rows and the
 * slot of the same name fetches one row and runs it. readAs turns the result of any reader into a
 * QVariant, so a single table covers every reader. Reader results are Result values, and each
 * failure must carry a message. The settings reader keeps an ok() state, and one failed read ends
 * all the reads after it.
 */
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"
#include "apimodels/settings_json_reader.h"
#include "apimodels/settings_json_writer.h"
#include "support/checked_value.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Reads "v" of `document` with the reader named `kind`, as a QVariant for comparison; an absent
// optional value reads as an invalid QVariant.
Result<QVariant> readAs(const QString &kind, const Json &document)
{
    // Wraps the Result of each typed reader into a Result<QVariant>. A failure passes its message
    // through unchanged, so the readers slot can check that every failure carries one.
    const auto wrap = [](const auto &result) -> Result<QVariant> {
        if (!result) {
            return failure(result.error());
        }
        using Value = std::decay_t<decltype(*result)>;
        // Chosen at compile time: a result whose value has has_value() comes from an optional
        // reader, and an empty optional becomes an invalid QVariant, equal to the `none` used in
        // the rows.
        if constexpr (requires { result->has_value(); }) {
            return *result ? QVariant::fromValue(**result) : QVariant();
        } else {
            // The value keeps its own type inside the QVariant. A qint64 from readInt and an int
            // from readInt<int> are therefore told apart, so each row gives its expected value in
            // the exact type.
            return QVariant::fromValue<Value>(*result);
        }
    };
    if (kind == QLatin1String("int")) {
        return wrap(JsonRead::readInt(document, "v"));
    }
    if (kind == QLatin1String("int32")) {
        // Reads into int instead of the default 64-bit type. The row with 3000000000, above the
        // int maximum of 2147483647, must therefore fail.
        return wrap(JsonRead::readInt<int>(document, "v"));
    }
    if (kind == QLatin1String("real")) {
        return wrap(JsonRead::readReal(document, "v"));
    }
    if (kind == QLatin1String("string")) {
        return wrap(JsonRead::readString(document, "v"));
    }
    if (kind == QLatin1String("bool")) {
        return wrap(JsonRead::readBool(document, "v"));
    }
    if (kind == QLatin1String("list")) {
        // A list is compared by its element count only, e.g. [1,2] gives QVariant(2).
        const Result<Json> list = JsonRead::readList(document, "v");
        return list ? Result<QVariant>(QVariant(int(list->size()))) : failure(list.error());
    }
    if (kind == QLatin1String("list taken")) {
        // The form that moves the list out of a document no longer needed.
        const Result<Json> list = JsonRead::readList(Json(document), "v");
        return list ? Result<QVariant>(QVariant(int(list->size()))) : failure(list.error());
    }
    if (kind == QLatin1String("optional int")) {
        return wrap(JsonRead::readOptionalInt(document, "v"));
    }
    if (kind == QLatin1String("optional real")) {
        return wrap(JsonRead::readOptionalReal(document, "v"));
    }
    if (kind == QLatin1String("optional string")) {
        return wrap(JsonRead::readOptionalString(document, "v"));
    }
    if (kind == QLatin1String("optional bool")) {
        return wrap(JsonRead::readOptionalBool(document, "v"));
    }
    // A kind that no branch matches fails with a message. A misspelled kind in a row that expects
    // success therefore shows up as a failed comparison.
    return failure(QStringLiteral("unknown reader"));
}

// One element of a positional list: an integer at index 0 and a text at index 1.
struct Pair
{
    qint64 number;
    QString text;
};

// Converts one array element for readPositional. Both positions are read before either is checked,
// and when both fail the number's failure is the one reported.
Result<Pair> readPair(const Json &item)
{
    const Result<qint64> number = JsonRead::readIntAt(item, 0);
    const Result<QString> text = JsonRead::readStringAt(item, 1);
    if (!number) {
        return failure(number.error());
    }
    if (!text) {
        return failure(text.error());
    }
    return Pair { *number, *text };
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner runs once per row
// added there.
class TestJsonReadWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("succeeds");

        // The default QVariant is invalid. Failing rows carry it, and readers never compares it,
        // since only the error is checked on failure.
        const QVariant none;
        // Integer rows expect qint64 because readInt returns that type by default; an int QVariant
        // would not compare equal.
        QTest::newRow("int") << QStringLiteral("int") << QByteArray(R"({"v":5})") << QVariant(qint64(5)) << true;
        QTest::newRow("int negative") << QStringLiteral("int") << QByteArray(R"({"v":-3})") << QVariant(qint64(-3))
                                      << true;
        // The readers do not convert between JSON types. 5.0 is a real and the integer reader
        // refuses it although its value is whole, while the real reader takes the integer 5 as 5.0
        // in a later row.
        QTest::newRow("int from a real") << QStringLiteral("int") << QByteArray(R"({"v":5.0})") << none << false;
        QTest::newRow("int from a text") << QStringLiteral("int") << QByteArray(R"({"v":"5"})") << none << false;
        QTest::newRow("int from a boolean") << QStringLiteral("int") << QByteArray(R"({"v":true})") << none << false;
        // For the required readers, null counts as a present value of the wrong type. The optional
        // readers below read it as absent instead.
        QTest::newRow("int null") << QStringLiteral("int") << QByteArray(R"({"v":null})") << none << false;
        QTest::newRow("int missing") << QStringLiteral("int") << QByteArray(R"({"w":1})") << none << false;
        // 9223372036854775808 is 2^63, one past the largest qint64, so it cannot be read as a
        // signed 64-bit integer.
        QTest::newRow("int beyond 64 bits")
            << QStringLiteral("int") << QByteArray(R"({"v":9223372036854775808})") << none << false;
        QTest::newRow("int32 beyond its range")
            << QStringLiteral("int32") << QByteArray(R"({"v":3000000000})") << none << false;
        QTest::newRow("int32") << QStringLiteral("int32") << QByteArray(R"({"v":-7})") << QVariant(-7) << true;
        QTest::newRow("real from an integer")
            << QStringLiteral("real") << QByteArray(R"({"v":5})") << QVariant(5.0) << true;
        QTest::newRow("real") << QStringLiteral("real") << QByteArray(R"({"v":5.25})") << QVariant(5.25) << true;
        QTest::newRow("real from a text") << QStringLiteral("real") << QByteArray(R"({"v":"5.25"})") << none << false;
        QTest::newRow("real null") << QStringLiteral("real") << QByteArray(R"({"v":null})") << none << false;
        QTest::newRow("string") << QStringLiteral("string") << QByteArray(R"({"v":"Çığ"})")
                                << QVariant(QStringLiteral("Çığ")) << true;
        QTest::newRow("string from a number") << QStringLiteral("string") << QByteArray(R"({"v":1})") << none << false;
        QTest::newRow("bool") << QStringLiteral("bool") << QByteArray(R"({"v":false})") << QVariant(false) << true;
        QTest::newRow("bool from a number") << QStringLiteral("bool") << QByteArray(R"({"v":0})") << none << false;
        QTest::newRow("list") << QStringLiteral("list") << QByteArray(R"({"v":[1,2]})") << QVariant(2) << true;
        QTest::newRow("list from an object") << QStringLiteral("list") << QByteArray(R"({"v":{}})") << none << false;
        QTest::newRow("list taken") << QStringLiteral("list taken") << QByteArray(R"({"v":[1,2,3]})") << QVariant(3)
                                    << true;
        QTest::newRow("list taken from an object")
            << QStringLiteral("list taken") << QByteArray(R"({"v":{}})") << none << false;
        QTest::newRow("list taken missing") << QStringLiteral("list taken") << QByteArray(R"({})") << none << false;
        // The root here is an array, so looking up the key fails before any value is read.
        QTest::newRow("not an object") << QStringLiteral("int") << QByteArray(R"([5])") << none << false;
        // For the optional readers, a missing key and a null both succeed with no value. A present
        // value of the wrong type still fails.
        QTest::newRow("optional missing") << QStringLiteral("optional int") << QByteArray(R"({})") << none << true;
        QTest::newRow("optional null") << QStringLiteral("optional string") << QByteArray(R"({"v":null})") << none
                                       << true;
        QTest::newRow("optional present")
            << QStringLiteral("optional int") << QByteArray(R"({"v":7})") << QVariant(qint64(7)) << true;
        QTest::newRow("optional real from an integer")
            << QStringLiteral("optional real") << QByteArray(R"({"v":7})") << QVariant(7.0) << true;
        QTest::newRow("optional mistyped")
            << QStringLiteral("optional int") << QByteArray(R"({"v":7.5})") << none << false;
        QTest::newRow("optional bool mistyped")
            << QStringLiteral("optional bool") << QByteArray(R"({"v":"true"})") << none << false;
        // A null root is not an object, and the optional reader fails there instead of reporting
        // the key as absent.
        QTest::newRow("optional in not an object")
            << QStringLiteral("optional int") << QByteArray(R"(null)") << none << false;
    }

    void readers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, document);
        QFETCH(QVariant, value);
        QFETCH(bool, succeeds);

        // Every row's document is valid JSON, so only the read itself is under test.
        const Result<Json> parsed = JsonRead::parse(document);
        QVERIFY(parsed.has_value());
        const Result<QVariant> read = readAs(kind, *parsed);
        QCOMPARE(read.has_value(), succeeds);
        if (succeeds) {
            QCOMPARE(*read, value);
        } else {
            // On failure only the presence of a message is checked here; its wording is checked in
            // failureNamesTheValueNotItsContent.
            QVERIFY(!read.error().isEmpty());
        }
    }

    void failureNamesTheValueNotItsContent_data()
    {
        // What became of each read; its failure is checked in the row, where a read that succeeds
        // fails that row alone.
        QTest::addColumn<Result<void>>("read");
        QTest::addColumn<QString>("name");

        // Keeps only success or the error text, so results of different value types fit into one
        // column.
        const auto outcome = [](const auto &result) { return result ? Result<void>() : failure(result.error()); };
        // The values 12345 and "secret" stand for content that must never appear in an error text.
        // The key or position of the value must begin that text instead.
        const Json document = { { "token", 12345 }, { "row", { 1, "secret", 3 } } };
        QTest::newRow("key") << outcome(JsonRead::readString(document, "token")) << QStringLiteral("\"token\"");
        QTest::newRow("key of an integer") << outcome(JsonRead::readInt(document, "row")) << QStringLiteral("\"row\"");
        // Element 1 of row is the text "secret", which is not an integer, so the error must name
        // it only as "item 1".
        QTest::newRow("item") << outcome(JsonRead::readIntAt(document["row"], 1)) << QStringLiteral("item 1");
        QTest::newRow("item of a time") << outcome(JsonRead::readSecondsTimeAt(document["row"], 1))
                                        << QStringLiteral("item 1");
        // toReal takes the name to report from its caller, so this error must begin with "the
        // level".
        QTest::newRow("caller's name") << outcome(JsonRead::toReal(document["row"][1], QStringLiteral("the level")))
                                       << QStringLiteral("the level");
    }

    void failureNamesTheValueNotItsContent()
    {
        QFETCH(Result<void>, read);
        QFETCH(QString, name);
        const QString error = CHECKED_ERROR(read);
        QVERIFY2(error.startsWith(name), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("12345")));
        QVERIFY(!error.contains(QStringLiteral("secret")));
    }

    void parseRefusesWhatIsNotJson()
    {
        // An empty input, a truncated object and text after a complete value are all refused.
        // White space around a value is accepted.
        QVERIFY(!JsonRead::parse("").has_value());
        QVERIFY(!JsonRead::parse("{\"a\":").has_value());
        QVERIFY(!JsonRead::parse("{} trailing").has_value());
        QVERIFY(JsonRead::parse(" [1] ").has_value());
    }

    void positional_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QStringList>("texts");

        // Elements that are not arrays, or that have fewer than 2 entries, are skipped without
        // failing. Extra entries such as the true in [3,"c",true] are ignored, so this row reads
        // 1a and 3c.
        QTest::newRow("skips what is not an array or too short")
            << QByteArray(R"([[1,"a"], "x", [2], null, {"a":1}, [3,"c",true]])") << true
            << QStringList({ QStringLiteral("1a"), QStringLiteral("3c") });
        // An element long enough to be read but holding the wrong type fails the whole list. Here
        // a 2 stands where a text belongs.
        QTest::newRow("wrong item type fails the list") << QByteArray(R"([[1,"a"], [2,2]])") << false << QStringList();
        QTest::newRow("a real where an integer belongs") << QByteArray(R"([[1.0,"a"]])") << false << QStringList();
        QTest::newRow("null item fails") << QByteArray(R"([[null,"a"]])") << false << QStringList();
        QTest::newRow("empty") << QByteArray("[]") << true << QStringList();
        QTest::newRow("not a list") << QByteArray(R"({"a":[1,"a"]})") << false << QStringList();
    }

    void positional()
    {
        QFETCH(QByteArray, elements);
        QFETCH(bool, succeeds);
        QFETCH(QStringList, texts);

        // The parse result is dereferenced directly because every row holds valid JSON. The 2 is
        // the least element size that readPair needs.
        const Result<QList<Pair>> pairs = JsonRead::readPositional(*JsonRead::parse(elements), 2, readPair);
        QCOMPARE(pairs.has_value(), succeeds);
        if (succeeds) {
            QStringList read;
            for (const Pair &pair : *pairs) {
                // Each pair is joined as number then text, e.g. {1, "a"} becomes "1a", so order
                // and contents are compared in one list.
                read.append(QString::number(pair.number) + pair.text);
            }
            QCOMPARE(read, texts);
        }
    }

    void readEachFailsOnOneBadElement()
    {
        // toInt refuses 2.5, so one bad element fails the whole readEach. A non-array input fails
        // as well.
        const auto readNumber = [](const Json &value) { return JsonRead::toInt(value, QStringLiteral("element")); };
        QCOMPARE(CHECKED_VALUE(JsonRead::readEach(Json::parse("[1,2,3]"), QStringLiteral("list"), readNumber)),
            QList<qint64>({ 1, 2, 3 }));
        QVERIFY(!JsonRead::readEach(Json::parse("[1,2.5]"), QStringLiteral("list"), readNumber).has_value());
        QVERIFY(!JsonRead::readEach(Json::parse("{}"), QStringLiteral("list"), readNumber).has_value());
    }

    void times()
    {
        // row holds a number at index 0, a null at index 1 and nothing at index 2, and the checks
        // below use all three positions.
        const Json document = Json::parse(R"({"s":1700000000,"ms":1700000000123,"none":null,"row":[5,null]})");
        const QDateTime seconds = CHECKED_VALUE(JsonRead::readSecondsTime(document, "s"));
        // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC. The reader must return a
        // UTC QDateTime, not local time.
        QCOMPARE(seconds, QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC));
        QCOMPARE(seconds.timeSpec(), Qt::UTC);
        QCOMPARE(CHECKED_VALUE(JsonRead::readMillisecondsTime(document, "ms")).toMSecsSinceEpoch(), 1700000000123);
        QVERIFY(!CHECKED_VALUE(JsonRead::readOptionalSecondsTime(document, "none")).has_value());
        QCOMPARE(CHECKED_VALUE(JsonRead::readSecondsTimeAt(document["row"], 0)).toSecsSinceEpoch(), 5);
        QVERIFY(!CHECKED_VALUE(JsonRead::readOptionalSecondsTimeAt(document["row"], 1)).has_value());
        // Index 2 is past the end of row. Unlike the null at index 1, this is a failure and not an
        // absent value.
        QVERIFY(!JsonRead::readOptionalSecondsTimeAt(document["row"], 2).has_value());
    }

    void writers()
    {
        // ordered_json keeps keys in insertion order, so the dump below lists z_text before
        // a_real.
        Json document = Json::object();
        document["z_text"] = JsonWrite::text(QStringLiteral("Şule"));
        document["a_real"] = JsonWrite::real(5.0);
        document["m_integer"] = JsonWrite::integer(5);
        // An empty optional is written as JSON null, for reals and texts alike.
        document["absent"] = JsonWrite::real(std::optional<double>());
        document["absent_text"] = JsonWrite::text(std::optional<QString>());
        // A time 9.999 seconds after the epoch must be written as 9, because the fraction is cut
        // off and not rounded.
        document["seconds"] = JsonWrite::seconds(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 9, 999), Qt::UTC));
        document["milliseconds"] = JsonWrite::milliseconds(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
        // The dump has no spaces, keeps 5.0 as a real and 5 as an integer, and writes non-ASCII
        // letters unescaped.
        QCOMPARE(JsonWrite::dump(document),
            QStringLiteral(R"({"z_text":"Şule","a_real":5.0,"m_integer":5,"absent":null,"absent_text":null,)"
                           R"("seconds":9,"milliseconds":1500})")
                .toUtf8());
    }

    // The forms' settings texts: keys in the order the form gives, no blanks, reals with a fraction.
    void settingsTexts_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        // The -5 given to real() is written as -5.0, so a reader that tells integers from reals
        // still sees a real.
        QTest::newRow("whole reals keep a fraction")
            << SettingsJsonWriter()
                   .integer("analog_input_channel_index", 3)
                   .real("value_of_4_mah", -5)
                   .real("value_of_20_mah", 5.5)
                   .toText()
            << QStringLiteral(R"({"analog_input_channel_index":3,"value_of_4_mah":-5.0,"value_of_20_mah":5.5})");
        QTest::newRow("order as added, not sorted")
            << SettingsJsonWriter()
                   .integer("referense_sensor_channel_index", 1)
                   .real("reservoir_max_value", 100)
                   .toText()
            << QStringLiteral(R"({"referense_sensor_channel_index":1,"reservoir_max_value":100.0})");
        // Reals are written in the shortest form that reads back as the same double. 0.1 + 0.2
        // needs 17 digits, and 1e21 and 1e-7 become 1e+21 and 1e-07.
        QTest::newRow("shortest reals")
            << SettingsJsonWriter().real("a", 0.1 + 0.2).real("b", 1e21).real("c", 1e-7).toText()
            << QStringLiteral(R"({"a":0.30000000000000004,"b":1e+21,"c":1e-07})");
        // Quotes and backslashes are escaped while non-ASCII letters are kept. A null QString is
        // written as an empty text.
        QTest::newRow("texts escaped, letters kept")
            << SettingsJsonWriter().text("slave_ip", QStringLiteral("Köprü \"1\"\\")).text("empty", QString()).toText()
            << QStringLiteral("{\"slave_ip\":\"Köprü \\\"1\\\"\\\\\",\"empty\":\"\"}");
        // object() returns the record built so far as JSON, so it can be nested inside another
        // record through value().
        QTest::newRow("nested records")
            << SettingsJsonWriter()
                   .integer("channel_count", 2)
                   .value("parameters",
                       Json::array({ SettingsJsonWriter().integer("slave_id", 1).integer("function_code", 3).object(),
                           SettingsJsonWriter().integer("slave_id", 2).integer("function_code", 4).object() }))
                   .toText()
            << QStringLiteral(R"({"channel_count":2,"parameters":[{"slave_id":1,"function_code":3},)"
                              R"({"slave_id":2,"function_code":4}]})");
        // 9007199254740993 is 2^53 + 1, which no double holds exactly. The writer must keep the
        // full 64-bit integer and not round it through a double.
        QTest::newRow("64-bit integer") << SettingsJsonWriter().integer("v", 9007199254740993).toText()
                                        << QStringLiteral(R"({"v":9007199254740993})");
        QTest::newRow("nothing") << SettingsJsonWriter().toText() << QStringLiteral("{}");
    }

    void settingsTexts()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    // A form opening on a stored settings text: present keys are taken, absent or null ones keep the
    // start value, and the first failure ends the reading but keeps what was read before it.
    void settingsReading_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<bool>("ok");
        // readValueText keeps a number as it was written, so 4.0 stays "4.0" and 20 stays "20".
        QTest::newRow("all present") << QStringLiteral(R"({"input":3,"low":4.0,"high":20})") << 3
                                     << QStringLiteral("4.0") << QStringLiteral("20") << true;
        // Keys that are not read are ignored, and the start values of -1 and empty texts stay.
        QTest::newRow("fresh sensor") << QStringLiteral(R"({"channel_count":1})") << -1 << QString() << QString()
                                      << true;
        QTest::newRow("null is absent") << QStringLiteral(R"({"input":null,"low":1.5})") << -1 << QStringLiteral("1.5")
                                        << QString() << true;
        // readValueText also takes a stored text and gives it back unchanged.
        QTest::newRow("number stored as text")
            << QStringLiteral(R"({"low":"12.5"})") << -1 << QStringLiteral("12.5") << QString() << true;
        // An empty text, invalid JSON and a non-object root all fail when the reader is
        // constructed. Every read after that leaves its start value, and ok() is false.
        QTest::newRow("empty text") << QString() << -1 << QString() << QString() << false;
        QTest::newRow("not JSON") << QStringLiteral("{input:3}") << -1 << QString() << QString() << false;
        QTest::newRow("not an object") << QStringLiteral("[3,4.0,20.0]") << -1 << QString() << QString() << false;
        QTest::newRow("first value wrong")
            << QStringLiteral(R"({"input":"3","low":4.0,"high":20.0})") << -1 << QString() << QString() << false;
        // readInteger refuses 3.0 and also values past 32 bits, such as 4294967296 (2^32). The
        // failure on input ends the reading, so low is never taken.
        QTest::newRow("real for an integer")
            << QStringLiteral(R"({"input":3.0,"low":4.0})") << -1 << QString() << QString() << false;
        QTest::newRow("integer beyond 32 bits")
            << QStringLiteral(R"({"input":4294967296,"low":4.0})") << -1 << QString() << QString() << false;
        // low fails because it holds an array, so high is never read although 20.0 would be valid.
        // input keeps the 3 that was read before the failure.
        QTest::newRow("later value wrong keeps the earlier")
            << QStringLiteral(R"({"input":3,"low":[4],"high":20.0})") << 3 << QString() << QString() << false;
    }

    void settingsReading()
    {
        QFETCH(QString, stored);
        QFETCH(int, input);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(bool, ok);
        SettingsJsonReader settings(stored);
        int readInput = -1;
        QString readLow;
        QString readHigh;
        // The three reads run in a fixed order, so each row can show which reads happen before the
        // first failure.
        settings.readInteger("input", readInput);
        settings.readValueText("low", readLow);
        settings.readValueText("high", readHigh);
        QCOMPARE(readInput, input);
        QCOMPARE(readLow, low);
        QCOMPARE(readHigh, high);
        QCOMPARE(settings.ok(), ok);
    }

    // A level stored as 20 instead of 20.0 is not a real: the reading ends there.
    void settingsRealIsStrict()
    {
        double level = 8.0;
        int input = -1;
        SettingsJsonReader integerLevel(QStringLiteral(R"({"max_level":20,"input":2})"));
        // readReal refuses the integer 20. After that failure even the valid integer in input is
        // not read, and both targets keep their start values.
        QVERIFY(!integerLevel.readReal("max_level", level));
        QVERIFY(!integerLevel.readInteger("input", input));
        QCOMPARE(level, 8.0);
        QCOMPARE(input, -1);

        SettingsJsonReader realLevel(QStringLiteral(R"({"max_level":20.0,"list":[1],"name":"x"})"));
        QVERIFY(realLevel.readReal("max_level", level));
        QCOMPARE(level, 20.0);
        // find returns a pointer to the stored value, or null when the key is absent.
        QVERIFY(realLevel.find("list") && realLevel.find("list")->is_array());
        QVERIFY(!realLevel.find("missing"));
        // fail() ends the reading by hand. Later reads return false, and find returns null even
        // for keys that exist.
        realLevel.fail();
        QString name;
        QVERIFY(!realLevel.readText("name", name));
        QVERIFY(!realLevel.find("list"));
    }

    // A level written either way is a level; anything else ends the reading.
    void settingsNumberTakesEitherForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("ok");
        // readNumber takes either an integer or a real and reads 20 as 20.0, unlike readReal
        // above.
        QTest::newRow("an integer") << QStringLiteral(R"({"max_level":20})") << true << 20.0 << true;
        QTest::newRow("a real") << QStringLiteral(R"({"max_level":12.5})") << true << 12.5 << true;
        // An absent key returns false but leaves ok() true. A present value of another type
        // returns false and ends the reading.
        QTest::newRow("absent") << QStringLiteral(R"({"other":1})") << false << 8.0 << true;
        QTest::newRow("a text") << QStringLiteral(R"({"max_level":"20"})") << false << 8.0 << false;
        QTest::newRow("a boolean") << QStringLiteral(R"({"max_level":true})") << false << 8.0 << false;
    }

    void settingsNumberTakesEitherForm()
    {
        QFETCH(QString, stored);
        QFETCH(bool, taken);
        QFETCH(double, level);
        QFETCH(bool, ok);
        SettingsJsonReader settings(stored);
        double read = 8.0;
        QCOMPARE(settings.readNumber("max_level", read), taken);
        QCOMPARE(read, level);
        QCOMPARE(settings.ok(), ok);
    }
};

QTEST_MAIN(TestJsonReadWrite)
#include "tst_json_read_write.moc"
