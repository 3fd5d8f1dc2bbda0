// Runs each fuzzer's body on its seed corpus and on every input it once crashed on, so that a
// mended fault stays mended in the ordinary build.
#define STELVANE_FUZZ_BODIES_ONLY
#include "../fuzz/fuzz_device_models.cpp"
#include "../fuzz/fuzz_digest_challenge.cpp"
#include "../fuzz/fuzz_http_reply_reader.cpp"
#include "../fuzz/fuzz_key_value_xml.cpp"
#include "../fuzz/fuzz_mjpeg_frame_cutter.cpp"
#include "../fuzz/fuzz_sensor_settings.cpp"
#include "../fuzz/fuzz_system_settings.cpp"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using FuzzBody = int (*)(const std::uint8_t *, std::size_t);

// Each fuzzer by the name of its folders below fuzz/corpus and fuzz/regressions.
const QMap<QString, FuzzBody> &fuzzers()
{
    // Built once on first call; each key is both a fuzzer's folder name and the row prefix in the
    // data function.
    static const QMap<QString, FuzzBody> bodies {
        { QStringLiteral("device_models"), &deviceModelsFuzz::run },
        { QStringLiteral("digest_challenge"), &digestChallengeFuzz::run },
        { QStringLiteral("http_reply_reader"), &httpReplyReaderFuzz::run },
        { QStringLiteral("key_value_xml"), &keyValueXmlFuzz::run },
        { QStringLiteral("mjpeg_frame_cutter"), &mjpegFrameCutterFuzz::run },
        { QStringLiteral("sensor_settings"), &sensorSettingsFuzz::run },
        { QStringLiteral("system_settings"), &systemSettingsFuzz::run },
    };
    return bodies;
}

// Hands the input to the named body as a pointer and length pair. The name must be a key of
// fuzzers(): value() gives a null pointer for any other name, and the data rows only ever use
// keys.
int runFuzzer(const QString &fuzzer, const QByteArray &input)
{
    return fuzzers().value(fuzzer)(
        reinterpret_cast<const std::uint8_t *>(input.constData()), static_cast<std::size_t>(input.size()));
}

} // namespace

// Every saved input becomes a data row for one fuzzer body, and a second test pins the JSON
// reader's nesting limit.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedInputs_data()
    {
        QTest::addColumn<QString>("fuzzer");
        QTest::addColumn<QByteArray>("input");
        // Input files are read from the source tree named by STELVANE_SOURCE_DIR.
        const QDir fuzz(qEnvironmentVariable("STELVANE_SOURCE_DIR") + QStringLiteral("/fuzz"));
        for (const QString &fuzzer : fuzzers().keys()) {
            for (const QString &kind : { QStringLiteral("corpus"), QStringLiteral("regressions") }) {
                const QDir inputs(fuzz.filePath(kind + QLatin1Char('/') + fuzzer));
                // Files are taken in name order; a fuzzer with no folder of a kind yields no rows
                // for it.
                for (const QString &name : inputs.entryList(QDir::Files, QDir::Name)) {
                    QFile file(inputs.filePath(name));
                    // A file that cannot be read stops the data function instead of silently
                    // dropping the row.
                    QVERIFY(file.open(QIODevice::ReadOnly));
                    QTest::addRow("%s/%s/%s", qPrintable(kind), qPrintable(fuzzer), qPrintable(name))
                        << fuzzer << file.readAll();
                }
            }
        }
        // A reply nested hundreds of thousands deep once overflowed the stack when it was copied.
        const int depth = 300000;
        // Built as {"status": followed by 300000 opening and 300000 closing square brackets, then
        // }.
        QTest::newRow("status nested 300000 deep") << QStringLiteral(
            "device_models") << QByteArray("{\"status\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + '}');
        // Each { becomes {"a":, so a depth of 2 would give {"setup":{"a":{"a":1}}}.
        QTest::newRow("setup nested 300000 deep")
            << QStringLiteral("device_models")
            << QByteArray(
                   "{\"setup\":" + QByteArray(depth, '{').replace("{", "{\"a\":") + "1" + QByteArray(depth, '}') + '}');
    }

    void savedInputs()
    {
        QFETCH(QString, fuzzer);
        QFETCH(QByteArray, input);
        // A row passes when the body returns 0 and does not crash.
        QCOMPARE(runFuzzer(fuzzer, input), 0);
    }

    void nestingDepthLimit_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("accepted");
        // Wraps inside in depth square brackets: depth 2 around x gives [[x]].
        const auto nested = [](int depth, const QByteArray &inside = {}) -> QByteArray {
            return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
        };
        // The rows are built from the reader's own constant, so they follow it if it changes.
        const int limit = JsonRead::maximumDepth;
        QTest::newRow("deepest accepted") << nested(limit) << true;
        QTest::newRow("one deeper") << nested(limit + 1) << false;
        // An object counts as one level: limit-1 lists plus {} reach the limit exactly, while
        // limit lists plus {} go one past it.
        QTest::newRow("an object deepest") << nested(limit - 1, "{}") << true;
        QTest::newRow("an object one deeper") << nested(limit, "{}") << false;
        // Only lists and objects count, not the brackets of a text.
        QTest::newRow("brackets inside a text") << nested(1, '"' + QByteArray(500, '[') + '"') << true;
        QTest::newRow("after an escaped quote, still inside the text")
            << nested(1, "\"\\\"" + QByteArray(500, '{') + '"') << true;
        QTest::newRow("after an escaped backslash, the text has ended")
            << nested(1, "\"a\\\\\"," + nested(limit)) << false;
    }

    void nestingDepthLimit()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, accepted);
        const Result<nlohmann::ordered_json> parsed = JsonRead::parse(document);
        QCOMPARE(parsed.has_value(), accepted);
        if (!accepted) {
            // A rejected document reports this exact text, distinct from other parse failures.
            QCOMPARE(parsed.error(), QStringLiteral("nested too deeply"));
        }
    }
};

// No widgets are needed, so QTEST_GUILESS_MAIN runs without a GUI application.
QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
