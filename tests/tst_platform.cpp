#include "support/test_environment.h"

#include "platform/keychain_secret_store.h"
#include "platform/linux_wifi_gateway.h"
#include "platform/system_wifi_settings_opener.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

const QString routeHeader
    = QStringLiteral("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");

// One line of the kernel's route table; addresses as the kernel prints them (little-endian hosts).
QString route(const QString &interfaceName, const QString &destination, const QString &gateway, const QString &flags,
    int metric, const QString &mask = QStringLiteral("00000000"))
{
    return QStringLiteral("%1\t%2\t%3\t%4\t0\t0\t%5\t%6\t0\t0\t0\n")
        .arg(interfaceName, destination, gateway, flags)
        .arg(metric)
        .arg(mask);
}

void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (permissions) {
        QVERIFY(file.setPermissions(permissions));
    }
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wifiGateway_data()
    {
        QTest::addColumn<QString>("table");
        // Interfaces with a wireless entry ("wlan0" or "wlan0/phy80211").
        QTest::addColumn<QStringList>("wirelessEntries");
        QTest::addColumn<QString>("expected");

        const QString any = QStringLiteral("00000000");
        const QString home = QStringLiteral("0101A8C0"); // 192.168.1.1
        const QString logger = QStringLiteral("0104A8C0"); // 192.168.4.1
        const QString upGateway = QStringLiteral("0003");
        const QStringList wlan0 { QStringLiteral("wlan0/wireless") };
        const QString none;

        QTest::newRow("wireless default route")
            << route(QStringLiteral("wlan0"), any, logger, upGateway, 600) << wlan0 << QStringLiteral("192.168.4.1");
        QTest::newRow("wireless by its phy80211 link")
            << route(QStringLiteral("wlp2s0"), any, logger, upGateway, 600)
            << QStringList { QStringLiteral("wlp2s0/phy80211") } << QStringLiteral("192.168.4.1");
        QTest::newRow("wired default route only")
            << route(QStringLiteral("eth0"), any, home, upGateway, 100) << wlan0 << none;
        QTest::newRow("wired preferred, wireless gateway still found")
            << route(QStringLiteral("eth0"), any, home, upGateway, 100)
                + route(QStringLiteral("wlan0"), any, logger, upGateway, 600)
            << wlan0 << QStringLiteral("192.168.4.1");
        QTest::newRow("two wireless: lowest metric")
            << route(QStringLiteral("wlan0"), any, home, upGateway, 700)
                + route(QStringLiteral("wlan1"), any, logger, upGateway, 600)
            << QStringList { QStringLiteral("wlan0/wireless"), QStringLiteral("wlan1/wireless") }
            << QStringLiteral("192.168.4.1");
        QTest::newRow("only the local network route") << route(QStringLiteral("wlan0"), QStringLiteral("0004A8C0"), any,
            QStringLiteral("0001"), 600, QStringLiteral("00FFFFFF"))
                                                      << wlan0 << none;
        QTest::newRow("default route down")
            << route(QStringLiteral("wlan0"), any, logger, QStringLiteral("0002"), 600) << wlan0 << none;
        QTest::newRow("malformed lines skipped") << QStringLiteral("garbage\nwlan0\tzz\t0104A8C0\n")
                + route(QStringLiteral("wlan0"), any, logger, upGateway, 0)
                                                 << wlan0 << QStringLiteral("192.168.4.1");
        QTest::newRow("empty table") << QString() << wlan0 << none;
    }

    void wifiGateway()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, wirelessEntries);
        QFETCH(QString, expected);
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
            QSKIP("the table's addresses are written as a little-endian host prints them");
        }

        QTemporaryDir folder;
        const QString routes = folder.filePath(QStringLiteral("route"));
        writeFile(routes, (routeHeader + table).toLatin1());
        const QString interfaces = folder.filePath(QStringLiteral("net"));
        for (const QString &entry : wirelessEntries) {
            QVERIFY(QDir().mkpath(QDir(interfaces).filePath(entry)));
        }
        QVERIFY(QDir().mkpath(QDir(interfaces).filePath(QStringLiteral("eth0"))));

        LinuxWifiGateway gateway(routes, interfaces);
        const Result<std::optional<QString>> address = gateway.gatewayAddress();
        QVERIFY(address.has_value());
        QCOMPARE(address->value_or(QString()), expected);
        QCOMPARE(address->has_value(), !expected.isEmpty());
    }

    void wifiGatewayUnreadableTableFails()
    {
        QTemporaryDir folder;
        LinuxWifiGateway gateway(folder.filePath(QStringLiteral("missing")), folder.path());
        const Result<std::optional<QString>> address = gateway.gatewayAddress();
        QVERIFY(!address.has_value());
        QVERIFY(address.error().contains(QStringLiteral("missing")));
    }

    void wifiSettingsCommand_data()
    {
        QTest::addColumn<QString>("desktops");
        // Programs put into the first, absolute search folder.
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("expectedProgram");
        QTest::addColumn<QStringList>("expectedArguments");

        const QStringList all { QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
            QStringLiteral("nm-connection-editor") };
        QTest::newRow("gnome") << QStringLiteral("GNOME") << all << QStringLiteral("gnome-control-center")
                               << QStringList { QStringLiteral("wifi") };
        QTest::newRow("ubuntu gnome") << QStringLiteral("ubuntu:GNOME") << all << QStringLiteral("gnome-control-center")
                                      << QStringList { QStringLiteral("wifi") };
        QTest::newRow("kde") << QStringLiteral("KDE") << all << QStringLiteral("systemsettings")
                             << QStringList { QStringLiteral("kcm_networkmanagement") };
        QTest::newRow("kde 5") << QStringLiteral("KDE") << QStringList { QStringLiteral("systemsettings5") }
                               << QStringLiteral("systemsettings5")
                               << QStringList { QStringLiteral("kcm_networkmanagement") };
        QTest::newRow("gnome without its settings")
            << QStringLiteral("GNOME") << QStringList { QStringLiteral("nm-connection-editor") }
            << QStringLiteral("nm-connection-editor") << QStringList();
        QTest::newRow("other desktop") << QStringLiteral("XFCE") << all << QStringLiteral("nm-connection-editor")
                                       << QStringList();
        QTest::newRow("nothing found") << QStringLiteral("GNOME") << QStringList() << QString() << QStringList();
    }

    void wifiSettingsCommand()
    {
        QFETCH(QString, desktops);
        QFETCH(QStringList, programs);
        QFETCH(QString, expectedProgram);
        QFETCH(QStringList, expectedArguments);

        QTemporaryDir folder;
        const QString bin = folder.filePath(QStringLiteral("bin"));
        for (const QString &program : programs) {
            writeFile(
                QDir(bin).filePath(program), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const std::optional<SystemWifiSettingsOpener::Command> command
            = SystemWifiSettingsOpener::desktopWifiSettingsCommand(desktops, { bin });
        QCOMPARE(command.has_value(), !expectedProgram.isEmpty());
        if (command) {
            QCOMPARE(command->program, QDir(bin).filePath(expectedProgram));
            QCOMPARE(command->arguments, expectedArguments);
        }
    }

    void wifiSettingsCommandNeverFromRelativeOrUnrunnableFiles()
    {
        QTemporaryDir folder;
        const QString planted = folder.filePath(QStringLiteral("work"));
        writeFile(QDir(planted).filePath(QStringLiteral("gnome-control-center")), "#!/bin/sh\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString bin = folder.filePath(QStringLiteral("bin"));
        writeFile(QDir(bin).filePath(QStringLiteral("gnome-control-center")), "not a program\n",
            QFile::ReadOwner | QFile::WriteOwner);

        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(planted));
        const std::optional<SystemWifiSettingsOpener::Command> command
            = SystemWifiSettingsOpener::desktopWifiSettingsCommand(
                QStringLiteral("GNOME"), { QStringLiteral("../work"), QStringLiteral("."), bin });
        QDir::setCurrent(previous);
        QVERIFY(!command.has_value());
    }

    // Whatever the computer offers, a password never lands in clear text beside the preferences.
    void keychainNeverFallsBackToClearText()
    {
        TestEnvironment environment;
        KeychainSecretStore store(QStringLiteral("StelvaneTests"));
        const QString key = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString secret = QStringLiteral("clear-text-marker-") + QUuid::createUuid().toString(QUuid::Id128);

        const bool written = QCoro::waitFor(store.write(key, secret));
        const std::optional<QString> read = QCoro::waitFor(store.read(key));
        if (written) {
            QCOMPARE(read, std::optional<QString>(secret));
            QVERIFY(QCoro::waitFor(store.remove(key)));
            QCOMPARE(QCoro::waitFor(store.read(key)), std::nullopt);
        } else {
            QCOMPARE(read, std::nullopt);
        }

        QDirIterator files(environment.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
