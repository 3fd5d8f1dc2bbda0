// Runs the model fuzzer's body on its seed corpus and on every input it once crashed on, so that
// a mended fault stays mended in the ordinary build.
#include "../fuzz/fuzz_device_models.cpp"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceModelInputs_data()
    {
        QTest::addColumn<QByteArray>("input");
        const QDir fuzz(qEnvironmentVariable("STELVANE_SOURCE_DIR") + QStringLiteral("/fuzz"));
        for (const QString &folder :
            { QStringLiteral("corpus/device_models"), QStringLiteral("regressions/device_models") }) {
            const QDir inputs(fuzz.filePath(folder));
            for (const QString &name : inputs.entryList(QDir::Files, QDir::Name)) {
                QFile file(inputs.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QTest::addRow("%s", qPrintable(folder + QLatin1Char('/') + name)) << file.readAll();
            }
        }
        // A reply nested hundreds of thousands deep once overflowed the stack when it was copied.
        const int depth = 300000;
        QTest::newRow("status nested 300000 deep")
            << QByteArray("{\"status\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + '}');
        QTest::newRow("setup nested 300000 deep") << QByteArray(
            "{\"setup\":" + QByteArray(depth, '{').replace("{", "{\"a\":") + "1" + QByteArray(depth, '}') + '}');
    }

    void deviceModelInputs()
    {
        QFETCH(QByteArray, input);
        QCOMPARE(LLVMFuzzerTestOneInput(
                     reinterpret_cast<const std::uint8_t *>(input.constData()), static_cast<std::size_t>(input.size())),
            0);
    }

    void nestingDepthLimit_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("accepted");
        const auto nested = [](int depth, const QByteArray &inside = {}) -> QByteArray {
            return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
        };
        const int limit = JsonRead::maximumDepth;
        QTest::newRow("deepest accepted") << nested(limit) << true;
        QTest::newRow("one deeper") << nested(limit + 1) << false;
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
        const Result<Json> parsed = JsonRead::parse(document);
        QCOMPARE(parsed.has_value(), accepted);
        if (!accepted) {
            QCOMPARE(parsed.error(), QStringLiteral("nested too deeply"));
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
