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
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("deepest accepted") << JsonRead::maximumDepth << true;
        QTest::newRow("one deeper") << JsonRead::maximumDepth + 1 << false;
    }

    void nestingDepthLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        QCOMPARE(JsonRead::parse(QByteArray(depth, '[') + QByteArray(depth, ']')).has_value(), accepted);
        QCOMPARE(JsonRead::parse(QByteArray(depth - 1, '[') + "{}" + QByteArray(depth - 1, ']')).has_value(), accepted);
    }
};

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzz_regressions.moc"
