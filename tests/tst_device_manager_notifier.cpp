/*
 * Qt Test cases for DeviceManagerNotifier, which holds the login fields and the data read from a
 * logger. The cases check three things: a new holder starts empty, each data setter stores its
 * value and emits changed exactly once, and a second makeAuthentication replaces the credentials
 * and clears everything read under the first login. Helpers in the anonymous namespace build
 * sample values, so a test can build the same value again to compare against.
 */
#include "providers/device_manager_notifier.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The uuid ends in the code, so two calls with the same code compare equal and different codes
// give different settings.
StationSettings station(const QString &code)
{
    return StationSettings { code, QStringLiteral("12-03-1201"), QStringLiteral("Köprübaşı"),
        QStringLiteral("uuid-") + code };
}

// The value is derived from the id, so id 2 gives 3.0 and distinct ids always give distinct
// entries.
InstantValue instant(int id)
{
    InstantValue value;
    value.id = id;
    value.value = id * 1.5;
    return value;
}

DeviceStatus status(double gsmSignal)
{
    DeviceStatus deviceStatus;
    deviceStatus.gsmSignal = gsmSignal;
    deviceStatus.gsmNumber = QStringLiteral("N/A");
    return deviceStatus;
}

} // namespace

class TestDeviceManagerNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty()
    {
        const DeviceManagerNotifier holder;
        QVERIFY(!holder.token());
        QVERIFY(!holder.username());
        QVERIFY(!holder.userType());
        QVERIFY(!holder.ip());
        QVERIFY(!holder.stationSettings());
        QVERIFY(holder.instantValues().isEmpty());
        QVERIFY(holder.activeAlarms().isEmpty());
        QVERIFY(!holder.deviceStatus());
    }

    // Each row's integer picks a branch of the switch in the test; row 2 stores no status instead
    // of a new one.
    void eachSetterStoresAndNotifiesOnce_data()
    {
        QTest::addColumn<int>("setter");
        QTest::newRow("station settings") << 0;
        QTest::newRow("device status") << 1;
        QTest::newRow("no device status") << 2;
        QTest::newRow("active alarms") << 3;
        QTest::newRow("instant values") << 4;
    }

    void eachSetterStoresAndNotifiesOnce()
    {
        QFETCH(int, setter);
        DeviceManagerNotifier holder;
        // A status is stored before the spy exists, so its signal is not counted and the clearing
        // case really removes a stored value.
        holder.setDeviceStatus(status(10.0));
        QSignalSpy spy(&holder, &DeviceManagerNotifier::changed);
        ActiveAlarms alarm { 3, 1, QDateTime::fromSecsSinceEpoch(100, Qt::UTC), 4.0 };

        switch (setter) {
        case 0:
            holder.setStationSettings(station(QStringLiteral("A")));
            QCOMPARE(holder.stationSettings(), station(QStringLiteral("A")));
            break;
        case 1:
            holder.setDeviceStatus(status(74.0));
            QCOMPARE(holder.deviceStatus()->gsmSignal, 74.0);
            break;
        case 2:
            // The dashboard stores none when the status reply is too short.
            holder.setDeviceStatus(std::nullopt);
            QVERIFY(!holder.deviceStatus());
            break;
        case 3:
            holder.setActiveAlarms({ alarm });
            QCOMPARE(holder.activeAlarms(), QList<ActiveAlarms> { alarm });
            break;
        case 4:
            holder.setInstantValues({ instant(1), instant(2) });
            QCOMPARE(holder.instantValues(), (QList<InstantValue> { instant(1), instant(2) }));
            break;
        }
        // Whichever branch ran, one setter call must emit exactly one changed signal.
        QCOMPARE(spy.count(), 1);
    }

    void newLoginStoresItsFieldsAndForgetsThePreviousLoggersData()
    {
        DeviceManagerNotifier holder;
        // The first login is filled with every kind of data so the test can show that the second
        // login clears each kind.
        holder.makeAuthentication(QStringLiteral("10.0.0.5"), QStringLiteral("first-token"), QStringLiteral("ali"), 1);
        holder.setInstantValues({ instant(1) });
        holder.setActiveAlarms({ ActiveAlarms { 1, 2, QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 1.0 } });
        holder.setStationSettings(station(QStringLiteral("FIRST")));
        holder.setDeviceStatus(status(50.0));

        // The spy starts after the first login's setup, so only the second makeAuthentication's
        // signal is counted.
        QSignalSpy spy(&holder, &DeviceManagerNotifier::changed);
        holder.makeAuthentication(
            QStringLiteral("192.168.4.1:8080"), QStringLiteral("second-token"), QStringLiteral("ayşe"), 3);

        QCOMPARE(spy.count(), 1);
        QCOMPARE(holder.ip(), QStringLiteral("192.168.4.1:8080"));
        QCOMPARE(holder.token(), QStringLiteral("second-token"));
        QCOMPARE(holder.username(), QStringLiteral("ayşe"));
        QCOMPARE(holder.userType(), 3);
        // Nothing read from the first logger may pass for the second one's.
        QVERIFY(!holder.stationSettings());
        QVERIFY(holder.instantValues().isEmpty());
        QVERIFY(holder.activeAlarms().isEmpty());
        QVERIFY(!holder.deviceStatus());
    }
};

// Runs the cases under a QCoreApplication, since no widgets are involved.
QTEST_GUILESS_MAIN(TestDeviceManagerNotifier)
#include "tst_device_manager_notifier.moc"
