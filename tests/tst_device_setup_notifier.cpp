/*
 * Tests DeviceSetupNotifier, the holder of one setup document that steps edit. On construction the
 * holder is in create mode with a default document. Each setter replaces one part and emits
 * changed once, after the change. Entering edit mode stores a JSON snapshot of the logger's setup.
 * Later setters and create mode leave that snapshot alone, and rowExistedWhenEditingBegan answers
 * from it, but only in edit mode. The last test reads a setup from a logger session, loads it,
 * sends it back, and checks the bytes match in both directions.
 */
#include "api/device_manager/logger_request.h"
#include "api/device_manager/setup_requests.h"
#include "apimodels/json_write.h"
#include "providers/device_setup_notifier.h"
#include "routes/fake_setup_state.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using Json = nlohmann::ordered_json;
using Rows = DeviceSetupNotifier::SetupRows;

namespace {

// Fixed ids so the in-memory stored setup and the logger session's setups can be addressed by the
// same values.
const QString activeSetupId = QStringLiteral("c3b1f0e2-7a44-4d0b-8e3f-5a9c6d2e7f10");
const QString olderSetupId = QStringLiteral("6a0d2c4e-1f3b-4b8e-9c51-2f7e8d9a0b11");

DeviceSensor sensor(int id)
{
    DeviceSensor sensor;
    sensor.sensorId = id;
    sensor.sensorType = 6;
    // Sensor settings are kept as a raw JSON string, not as parsed fields.
    sensor.sensorSettingsAsJsonstr = QStringLiteral(R"({"channel_count":1})");
    return sensor;
}

DeviceVirtualSensor virtualSensor(int id)
{
    DeviceVirtualSensor sensor;
    sensor.sensorId = id;
    sensor.parentSensorId = 1;
    sensor.sensorType = 3;
    return sensor;
}

DeviceChannel channel(int id)
{
    DeviceChannel channel;
    channel.id = id;
    channel.name = QStringLiteral("Kanal %1").arg(id);
    channel.maxValue = 10;
    return channel;
}

// A setup as the logger would hand it over for editing: two rows in each list.
DeviceSetupDetail storedSetup()
{
    // Starts from the holder's own default so that only the fields set below differ from a fresh
    // document.
    DeviceSetupDetail detail = DeviceSetupNotifier::getDefaultDeviceSetupDetail();
    detail.setup.setupId = activeSetupId;
    detail.setup.description = QStringLiteral("Köprübaşı");
    // A fixed timestamp keeps the serialized snapshot identical on every run, so it can be
    // compared byte for byte.
    detail.setup.timestamp = QDateTime::fromSecsSinceEpoch(1707566400, Qt::UTC);
    detail.sensors = { sensor(1), sensor(2) };
    detail.virtualSensors = { virtualSensor(1001), virtualSensor(1002) };
    detail.channels = { channel(1), channel(2) };
    return detail;
}

QList<DeviceKeyValueTableFile> tableFiles()
{
    return { { QStringLiteral("kv_koprubasi.db"), QStringLiteral("Köprübaşı debi"), 16 } };
}

// The reply body exactly as the logger sent it.
QByteArray detailBytes(LoggerSession &session, const QString &setupId)
{
    LoggerRequest request(
        QByteArrayLiteral("GET"), QStringLiteral("/api/v1/setups/details"), HeaderKind::Read, session.token(), 200);
    // The setup id fills the path argument of the details route.
    request.pathArguments = { setupId };
    const LoggerReply reply = WAIT_FOR_TASK(sendLoggerRequest(session.base(), request));
    // A non-200 reply yields an empty array, which the caller's isEmpty check then turns into a
    // test failure.
    return reply.status == 200 ? reply.body : QByteArray();
}

} // namespace

using Change = std::function<void(DeviceSetupNotifier &)>;
// A std::function can only be used as a QTest data column once it is declared as a metatype.
Q_DECLARE_METATYPE(Change)

class TestDeviceSetupNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInCreateModeWithTheDefaultDocument()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        DeviceSetupNotifier holder;
        QSignalSpy changes(&holder, &DeviceSetupNotifier::changed);
        QVERIFY(!holder.isEditMode());
        // In create mode no logger setup was read, so the snapshot is an empty JSON object rather
        // than null.
        QVERIFY(holder.setupSnapshot().is_object() && holder.setupSnapshot().empty());
        QVERIFY(holder.keyValueTableFiles().isEmpty());
        const QString expected = QStringLiteral(
            R"({"setup":{"description":"","end_of_day_time":"20:59:00Z","is_active":false,)"
            R"("save_sensor_error_as_record":false,"setup_id":"","timestamp":%1,"wait_for_exact_time":true},)"
            R"("sensors":[],"virtual_sensors":[],"channels":[]})");
        const QString written = QString::fromUtf8(JsonWrite::dump(holder.setupDetail().toJson()));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // The default timestamp is the current time in seconds. Either bound is accepted because a
        // second boundary may pass between the two clock reads.
        QVERIFY(written == expected.arg(before) || written == expected.arg(after));
        // The spy is attached after construction, so this shows that the getters above emit
        // nothing.
        QCOMPARE(changes.count(), 0);
    }

    // Each setter changes its own part, notifies once, and listeners already see the change.
    void everySetterNotifiesOnceAfterItsChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("setup") << Change([](DeviceSetupNotifier &holder) {
            DeviceSetup setup = holder.setupDetail().setup;
            setup.description = QStringLiteral("Yeni");
            holder.setSetup(setup);
        }) << QStringLiteral("description Yeni");
        QTest::newRow("sensors") << Change([](DeviceSetupNotifier &holder) { holder.setSensors({ sensor(7) }); })
                                 << QStringLiteral("sensor 7");
        QTest::newRow("virtual sensors") << Change([](DeviceSetupNotifier &holder) {
            holder.setVirtualSensors({ virtualSensor(1007) });
        }) << QStringLiteral("virtual sensor 1007");
        QTest::newRow("channels") << Change([](DeviceSetupNotifier &holder) { holder.setChannels({ channel(7) }); })
                                  << QStringLiteral("channel 7");
        QTest::newRow("table files") << Change([](DeviceSetupNotifier &holder) {
            holder.setKeyValueTableFiles(tableFiles());
        }) << QStringLiteral("file kv_koprubasi.db");
        QTest::newRow("edit mode") << Change([](DeviceSetupNotifier &holder) {
            holder.setDetailAsEditMode(storedSetup());
        }) << QStringLiteral("edit Köprübaşı");
        QTest::newRow("create mode") << Change([](DeviceSetupNotifier &holder) { holder.setDetailAsCreateMode(); })
                                     << QStringLiteral("create");
        // Handing the held list back changes nothing and still notifies.
        QTest::newRow("held list back") << Change([](DeviceSetupNotifier &holder) {
            // storedSetup holds sensors 1 and 2, so the state seen in the handler must still list
            // sensor 1.
            holder.setSensors(holder.setupDetail().sensors);
        }) << QStringLiteral("sensor 1");
    }

    void everySetterNotifiesOnceAfterItsChange()
    {
        QFETCH(Change, change);
        QFETCH(QString, expected);
        DeviceSetupNotifier holder;
        holder.setDetailAsEditMode(storedSetup());
        QStringList seen;
        // The handler reads the holder inside the signal. This proves the new state is already in
        // place when changed is emitted.
        connect(&holder, &DeviceSetupNotifier::changed, this, [&holder, &seen] {
            const DeviceSetupDetail &detail = holder.setupDetail();
            QStringList state;
            state << QStringLiteral("description ") + detail.setup.description;
            for (const DeviceSensor &row : detail.sensors) {
                state << QStringLiteral("sensor %1").arg(row.sensorId);
            }
            for (const DeviceVirtualSensor &row : detail.virtualSensors) {
                state << QStringLiteral("virtual sensor %1").arg(row.sensorId);
            }
            for (const DeviceChannel &row : detail.channels) {
                state << QStringLiteral("channel %1").arg(row.id);
            }
            for (const DeviceKeyValueTableFile &file : holder.keyValueTableFiles()) {
                state << QStringLiteral("file ") + file.fileName;
            }
            state << (holder.isEditMode() ? QStringLiteral("edit ") + detail.setup.description
                                          : QStringLiteral("create"));
            seen << state.join(u'|');
        });
        // Edit mode was entered before the handler was connected, so only the change under test
        // can be recorded.
        change(holder);
        QCOMPARE(seen.size(), 1);
        // The expected text must be one whole part of the pipe-joined state. On failure, the full
        // state is printed.
        QVERIFY2(seen.first().split(u'|').contains(expected), qPrintable(seen.first()));
    }

    // The snapshot keeps the logger's rows whatever the steps do to the document afterwards.
    void snapshotSurvivesReplacingTheDocument()
    {
        DeviceSetupNotifier holder;
        const DeviceSetupDetail stored = storedSetup();
        holder.setDetailAsEditMode(stored);
        const QByteArray snapshot = JsonWrite::dump(stored.toJson());
        // Right after entering edit mode, the snapshot serializes exactly like the detail it was
        // taken from.
        QCOMPARE(JsonWrite::dump(holder.setupSnapshot()), snapshot);

        DeviceSetup header = holder.setupDetail().setup;
        header.description = QStringLiteral("Değişti");
        holder.setSetup(header);
        holder.setSensors({});
        holder.setVirtualSensors({});
        holder.setChannels({});
        QVERIFY(holder.setupDetail().sensors.isEmpty());
        QCOMPARE(holder.setupDetail().setup.description, QStringLiteral("Değişti"));
        QCOMPARE(JsonWrite::dump(holder.setupSnapshot()), snapshot);
        // The document now has no sensors, yet the snapshot still holds the two stored ones.
        QCOMPARE(holder.setupSnapshot()["sensors"].size(), std::size_t(2));
        // Sensor 2 was removed from the document but still counts, because the check reads the
        // snapshot.
        QVERIFY(holder.rowExistedWhenEditingBegan(Rows::Sensors, 2));

        // Create mode: a new document, the snapshot as the edit left it.
        holder.setDetailAsCreateMode();
        QVERIFY(!holder.isEditMode());
        QCOMPARE(holder.setupDetail().setup.setupId, QString());
        QVERIFY(holder.setupDetail().sensors.isEmpty() && holder.setupDetail().channels.isEmpty());
        // A new default document gets a fresh timestamp. The 60 second margin absorbs test run
        // time.
        QVERIFY(qAbs(holder.setupDetail().setup.timestamp.secsTo(QDateTime::currentDateTime())) < 60);
        // Create mode keeps the earlier edit's snapshot instead of clearing it.
        QCOMPARE(JsonWrite::dump(holder.setupSnapshot()), snapshot);

        // Entering edit mode again replaces document and snapshot.
        DeviceSetupDetail other = storedSetup();
        other.sensors = { sensor(9) };
        holder.setDetailAsEditMode(other);
        // Edit mode takes the given detail as the document unchanged, with only sensor 9.
        QCOMPARE(holder.setupDetail(), other);
        QCOMPARE(JsonWrite::dump(holder.setupSnapshot()), JsonWrite::dump(other.toJson()));
    }

    void tableFilesSurviveModeChanges()
    {
        DeviceSetupNotifier holder;
        holder.setKeyValueTableFiles(tableFiles());
        holder.setDetailAsEditMode(storedSetup());
        // Table files set before edit mode are kept both when entering edit mode and when
        // switching back to create mode.
        QCOMPARE(holder.keyValueTableFiles(), tableFiles());
        holder.setDetailAsCreateMode();
        QCOMPARE(holder.keyValueTableFiles(), tableFiles());
    }

    // Rows the logger had when editing began cannot be removed; rows added since, and every row in
    // create mode (even with an earlier edit's snapshot left behind), can.
    void rowsThatExistedWhenEditingBegan_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("existed");
        QTest::newRow("stored sensor") << true << Rows::Sensors << 2 << true;
        QTest::newRow("added sensor") << true << Rows::Sensors << 3 << false;
        QTest::newRow("stored virtual sensor") << true << Rows::VirtualSensors << 1001 << true;
        // Id 1 is a stored sensor but not a stored virtual sensor, so each list is looked up
        // separately.
        QTest::newRow("sensor id among virtual sensors") << true << Rows::VirtualSensors << 1 << false;
        QTest::newRow("stored channel") << true << Rows::Channels << 2 << true;
        QTest::newRow("added channel") << true << Rows::Channels << 3 << false;
        // The snapshot still holds sensor 2, but in create mode every row reports false.
        QTest::newRow("create mode after an edit") << false << Rows::Sensors << 2 << false;
    }

    void rowsThatExistedWhenEditingBegan()
    {
        QFETCH(bool, editing);
        QFETCH(Rows, rows);
        QFETCH(int, id);
        QFETCH(bool, existed);
        DeviceSetupNotifier holder;
        holder.setDetailAsEditMode(storedSetup());
        // The steps' edits do not count: only the rows the logger had.
        holder.setSensors({ sensor(3) });
        holder.setChannels({ channel(3) });
        if (!editing) {
            // Create mode is entered after the edits, with the snapshot from the edit left in
            // place.
            holder.setDetailAsCreateMode();
        }
        QCOMPARE(holder.rowExistedWhenEditingBegan(rows, id), existed);
    }

    // A setup read from the logger and sent back unchanged reaches it byte for byte as it was sent.
    void loggersDocumentGoesBackUnchanged_data()
    {
        QTest::addColumn<QString>("setupId");
        // The two setups cover optional sensor values that are set and ones that are null, so both
        // serialization paths are checked.
        QTest::newRow("active, every optional sensor value set") << activeSetupId;
        QTest::newRow("older, optional sensor values null") << olderSetupId;
    }

    void loggersDocumentGoesBackUnchanged()
    {
        QFETCH(QString, setupId);
        LoggerSession session;
        const QByteArray sent = detailBytes(session, setupId);
        // An empty body means the raw read failed, and the comparisons below would mean nothing.
        QVERIFY(!sent.isEmpty());

        const Result<DeviceSetupDetail> detail
            = WAIT_FOR_TASK(fetchDeviceSetupDetail(session.base(), session.token(), setupId));
        QCOMPARE(failureOf(detail), std::nullopt);
        DeviceSetupNotifier holder;
        // The result is dereferenced only after the line above confirms it holds no failure.
        holder.setDetailAsEditMode(*detail);
        // The snapshot written back must equal the logger's raw bytes, including key order. The
        // order is kept by the ordered_json alias.
        QCOMPARE(JsonWrite::dump(holder.setupSnapshot()), sent);

        const Result<bool> edited
            = WAIT_FOR_TASK(fetchEditSetup(session.base(), session.token(), holder.setupDetail()));
        QCOMPARE(failureOf(edited), std::nullopt);
        // The edit request carries exactly the bytes the logger sent, not merely equivalent JSON.
        QCOMPARE(session.logger().lastRequest().body, sent);
        // Reading the setup again shows that the logger's stored setup did not change.
        QCOMPARE(detailBytes(session, setupId), sent);
    }
};

// A QCoreApplication without widgets provides the event loop that signals and task waits need.
QTEST_GUILESS_MAIN(TestDeviceSetupNotifier)
#include "tst_device_setup_notifier.moc"
