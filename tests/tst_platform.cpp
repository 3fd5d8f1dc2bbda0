/*
 * Exercises the platform layer against fixtures built by the test itself. It writes route tables
 * and interface folders into temporary directories for LinuxWifiGateway, and places stub programs
 * on a search path for SystemWifiSettingsOpener. It starts a private dbus-daemon serving
 * FakeScreenSaver for ScreenSaverInhibitor, drives a live QFileDialog opened by SystemFilePicker,
 * and checks secret handling in the memory and keychain stores. Data-driven tests pair each
 * `_data` slot, which fills rows, with a same-named slot that fetches one row per run. Async calls
 * are awaited with WAIT_FOR_TASK or polled with QTRY_ macros.
 */
#include "support/task_wait.h"
#include "support/test_environment.h"

#include "platform/keychain_secret_store.h"
#include "platform/linux_wifi_gateway.h"
#include "platform/memory_secret_store.h"
#include "platform/screen_saver_inhibitor.h"
#include "platform/system_file_picker.h"
#include "platform/system_wifi_settings_opener.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Column header of the kernel route table, including the padding after Gateway and the doubled tab
// after Mask. Data rows built by route() follow it.
const QString routeHeader
    = QStringLiteral("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");

// One line of the kernel's route table; addresses as the kernel prints them (little-endian hosts).
QString route(const QString &interfaceName, const QString &destination, const QString &gateway, const QString &flags,
    int metric, const QString &mask = QStringLiteral("00000000"))
{
    // The four-argument arg() fills %1 to %4 in one pass, so a value containing a percent sign
    // cannot be reread as a placeholder. The later calls fill the metric as %5 and the mask as %6,
    // and RefCnt, Use, MTU, Window and IRTT are always zero.
    return QStringLiteral("%1\t%2\t%3\t%4\t0\t0\t%5\t%6\t0\t0\t0\n")
        .arg(interfaceName, destination, gateway, flags)
        .arg(metric)
        .arg(mask);
}

// Writes content to path and creates missing parent folders first. An empty permissions set leaves
// the file's default mode untouched.
void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    // mkpath succeeds when the folder already exists, so several files can share a folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Permissions are set after close so they also cover modes that would forbid writing, such as
    // the read-only "not a program" file.
    if (permissions) {
        QVERIFY(file.setPermissions(permissions));
    }
}

// The screen saver service of a desktop session, answering with cookies counted from 41.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // One entry per Inhibit call, holding the application name and then the reason, in call order.
    QList<QStringList> inhibitions;
    QList<uint> released;

public Q_SLOTS:
    // Called over D-Bus, because the object is registered with ExportAllSlots. Cookies depend only
    // on the call count: the first call returns 42 and the second returns 43.
    uint Inhibit(const QString &application, const QString &reason)
    {
        inhibitions.append({ application, reason });
        return 41 + uint(inhibitions.size());
    }

    // Records each returned cookie, so the tests can check both which holds were released and in
    // what order.
    void UnInhibit(uint cookie) { released.append(cookie); }
};

// A bus of its own for one test: a dbus-daemon started here and stopped with the object.
class PrivateBus
{
public:
    // If dbus-daemon is not on PATH, or if it starts but prints nothing, m_address stays empty.
    // Callers treat that as a reason to skip.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        m_daemon.start(
            daemon, { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address") });
        // With --print-address the daemon writes its address as its first output line. That line
        // is read after readyRead, and trimming drops the newline.
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead()) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }

    // Named connections are dropped before the daemon is killed, so no connection is left pointing
    // at a dead bus. waitForFinished reaps the process.
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_connections)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    QString address() const { return m_address; }

    // Each name is remembered for the destructor. Passing the same name twice would reuse Qt's
    // existing connection under that name.
    QDBusConnection connect(const QString &name)
    {
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// Returns the first visible QFileDialog among the top-level widgets, or nullptr. Tests poll it
// because the dialog opens asynchronously.
QFileDialog *openFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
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
        // Flag field in hex. The "default route down" row uses 0002 and the local-network row uses
        // 0001, and neither may produce an address.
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
        // eth0 has the lower metric (100 against 600), yet wlan0's gateway is expected. Interfaces
        // without a wireless entry are therefore ignored whatever their metric.
        QTest::newRow("wired preferred, wireless gateway still found")
            << route(QStringLiteral("eth0"), any, home, upGateway, 100)
                + route(QStringLiteral("wlan0"), any, logger, upGateway, 600)
            << wlan0 << QStringLiteral("192.168.4.1");
        // Both interfaces are wireless, so metric decides: wlan1 at 600 beats wlan0 at 700, giving
        // 192.168.4.1.
        QTest::newRow("two wireless: lowest metric")
            << route(QStringLiteral("wlan0"), any, home, upGateway, 700)
                + route(QStringLiteral("wlan1"), any, logger, upGateway, 600)
            << QStringList { QStringLiteral("wlan0/wireless"), QStringLiteral("wlan1/wireless") }
            << QStringLiteral("192.168.4.1");
        // A route with a destination and mask but no gateway is not a default route, so no address
        // comes out.
        QTest::newRow("only the local network route") << route(QStringLiteral("wlan0"), QStringLiteral("0004A8C0"), any,
            QStringLiteral("0001"), 600, QStringLiteral("00FFFFFF"))
                                                      << wlan0 << none;
        QTest::newRow("default route down")
            << route(QStringLiteral("wlan0"), any, logger, QStringLiteral("0002"), 600) << wlan0 << none;
        // The garbage line and the too-short wlan0 line are skipped. The later valid route, even
        // with metric 0, is still used.
        QTest::newRow("malformed lines skipped") << QStringLiteral("garbage\nwlan0\tzz\t0104A8C0\n")
                + route(QStringLiteral("wlan0"), any, logger, upGateway, 0)
                                                 << wlan0 << QStringLiteral("192.168.4.1");
        QTest::newRow("empty table") << QString() << wlan0 << none;
    }

    // Builds a route file and a net folder in a temporary directory, then points LinuxWifiGateway
    // at both paths.
    void wifiGateway()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, wirelessEntries);
        QFETCH(QString, expected);
        // The hex addresses in the rows are byte-swapped as a little-endian kernel prints them, so
        // on big-endian hosts they would decode differently.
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
        // eth0 always exists without a wireless entry, so every row also checks that a plain wired
        // interface is not counted as wireless.
        QVERIFY(QDir().mkpath(QDir(interfaces).filePath(QStringLiteral("eth0"))));

        LinuxWifiGateway gateway(routes, interfaces);
        const Result<std::optional<QString>> address = gateway.gatewayAddress();
        QVERIFY(address.has_value());
        // The outer Result must hold a value whenever the table is readable. The inner optional is
        // empty exactly when the row expects no gateway, which the next comparison checks.
        QCOMPARE(address->value_or(QString()), expected);
        QCOMPARE(address->has_value(), !expected.isEmpty());
    }

    // Points the gateway at a route file that does not exist. The read must then fail as an error
    // rather than return an empty optional.
    void wifiGatewayUnreadableTableFails()
    {
        QTemporaryDir folder;
        LinuxWifiGateway gateway(folder.filePath(QStringLiteral("missing")), folder.path());
        const Result<std::optional<QString>> address = gateway.gatewayAddress();
        QVERIFY(!address.has_value());
        // The error text is expected to name the unreadable path.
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
        // With only systemsettings5 present, KDE falls back to it and keeps the same module
        // argument.
        QTest::newRow("kde 5") << QStringLiteral("KDE") << QStringList { QStringLiteral("systemsettings5") }
                               << QStringLiteral("systemsettings5")
                               << QStringList { QStringLiteral("kcm_networkmanagement") };
        // When GNOME's own settings program is absent, the generic connection editor is chosen,
        // with no arguments.
        QTest::newRow("gnome without its settings")
            << QStringLiteral("GNOME") << QStringList { QStringLiteral("nm-connection-editor") }
            << QStringLiteral("nm-connection-editor") << QStringList();
        QTest::newRow("other desktop") << QStringLiteral("XFCE") << all << QStringLiteral("nm-connection-editor")
                                       << QStringList();
        QTest::newRow("nothing found") << QStringLiteral("GNOME") << QStringList() << QString() << QStringList();
    }

    // Stub programs are placed in one absolute folder, which is then passed as the only search
    // folder. The expected program is compared as a full path inside that folder.
    void wifiSettingsCommand()
    {
        QFETCH(QString, desktops);
        QFETCH(QStringList, programs);
        QFETCH(QString, expectedProgram);
        QFETCH(QStringList, expectedArguments);

        QTemporaryDir folder;
        const QString bin = folder.filePath(QStringLiteral("bin"));
        for (const QString &program : programs) {
            // The owner execute bit makes the stub count as runnable. The shebang line alone would
            // not.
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

    // A runnable gnome-control-center sits in the current directory. It is reachable only through
    // the relative entries "../work" and ".", while the absolute bin folder holds a non-executable
    // file of the same name. No command may result.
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
        // Changes the process-wide working directory, so it must be restored before any check can
        // return early.
        QVERIFY(QDir::setCurrent(planted));
        const std::optional<SystemWifiSettingsOpener::Command> command
            = SystemWifiSettingsOpener::desktopWifiSettingsCommand(
                QStringLiteral("GNOME"), { QStringLiteral("../work"), QStringLiteral("."), bin });
        QDir::setCurrent(previous);
        QVERIFY(!command.has_value());
    }

    // Needs a real bus, because ScreenSaverInhibitor talks D-Bus. The service and the client use
    // two named connections on the same private daemon.
    void screenSaverHoldsAndReleases()
    {
        PrivateBus bus;
        if (bus.address().isEmpty()) {
            QSKIP("dbus-daemon is not installed (scripts/deps installs it)");
        }
        QDBusConnection serviceSide = bus.connect(QStringLiteral("screen-saver"));
        FakeScreenSaver screenSaver;
        QVERIFY(serviceSide.registerObject(
            QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver, QDBusConnection::ExportAllSlots));
        QVERIFY(serviceSide.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        ScreenSaverInhibitor inhibitor(bus.connect(QStringLiteral("player")), QStringLiteral("StelvaneTest"));
        // Holding the returned object keeps the inhibition. Resetting it releases the cookie, and
        // calls arrive asynchronously, hence the QTRY_ checks.
        auto video = inhibitor.keepDisplayAwake(QStringLiteral("Video"));
        QTRY_COMPARE(screenSaver.inhibitions.size(), 1);
        QCOMPARE(
            screenSaver.inhibitions.first(), (QStringList { QStringLiteral("StelvaneTest"), QStringLiteral("Video") }));

        // A hold that ends before its cookie came still gives the cookie back once it arrives.
        inhibitor.keepDisplayAwake(QStringLiteral("Stream")).reset();
        // Stream's hold is the second Inhibit call, so its cookie is 43. The release is sent once
        // the reply arrives.
        QTRY_COMPARE(screenSaver.released, QList<uint> { 43 });

        video.reset();
        // Video got the first cookie, 42, and releases it after Stream's. There were still only
        // two Inhibit calls in total.
        QTRY_COMPARE(screenSaver.released, (QList<uint> { 43, 42 }));
        QCOMPARE(screenSaver.inhibitions.size(), 2);
    }

    void filePickerReturnsTheChoice_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("selection");
        QTest::newRow("one file chosen") << true << int(FilePicker::Selection::OneFile);
        QTest::newRow("many allowed, one chosen") << true << int(FilePicker::Selection::ManyFiles);
        QTest::newRow("cancelled") << false << int(FilePicker::Selection::OneFile);
    }

    // Starts the picker without awaiting it, waits for its modal dialog to appear, checks its
    // filter and mode, and then accepts or rejects it from the test.
    void filePickerReturnsTheChoice()
    {
        QFETCH(bool, accept);
        QFETCH(int, selection);
        TestEnvironment environment;
        const QString package = QDir(environment.path()).filePath(QStringLiteral("update.gz"));
        writeFile(package, "package");

        SystemFilePicker picker;
        QCoro::Task<Result<QStringList>> chosen
            = picker.pickFiles(nullptr, QStringLiteral("gz"), FilePicker::Selection(selection));
        QFileDialog *dialog = nullptr;
        // The assignment inside QTRY_VERIFY keeps the dialog that was found, for the checks below.
        QTRY_VERIFY((dialog = openFileDialog()) != nullptr);
        QCOMPARE(dialog->nameFilters(), QStringList { QStringLiteral("*.gz") });
        QCOMPARE(dialog->fileMode(),
            FilePicker::Selection(selection) == FilePicker::Selection::ManyFiles ? QFileDialog::ExistingFiles
                                                                                 : QFileDialog::ExistingFile);
        QVERIFY(dialog->isModal());
        if (accept) {
            dialog->setDirectory(environment.path());
            dialog->selectFile(package);
            // Through QDialog, where accepting is public; the file dialog's own checks still run.
            static_cast<QDialog *>(dialog)->accept();
        } else {
            static_cast<QDialog *>(dialog)->reject();
        }
        // Cancelling is not an error. The result must still hold a value, only an empty list.
        const Result<QStringList> result = WAIT_FOR_TASK(std::move(chosen));
        QVERIFY(result.has_value());
        QCOMPARE(*result, accept ? QStringList { package } : QStringList());
        QTRY_VERIFY(openFileDialog() == nullptr);
    }

    void clearPreferenceMovesToTheSecretStore_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("clear");
        QTest::addColumn<bool>("storeAvailable");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("keptAfter");
        QTest::addColumn<QString>("clearAfter");
        // Sentinel for "absent", because an empty string could be a stored value.
        const QString none = QStringLiteral("<none>");
        QTest::newRow("kept only") << "k" << none << true << "k"
                                   << "k" << none;
        QTest::newRow("clear moved") << none << "c" << true << "c"
                                     << "c" << none;
        // When both the store and the settings hold a value, the store's value wins and the
        // clear-text copy is removed.
        QTest::newRow("stale clear beside a kept one") << "k"
                                                       << "c" << true << "k"
                                                       << "k" << none;
        // When the store is unavailable, the clear-text value is still returned but stays in the
        // settings.
        QTest::newRow("no store: clear left") << none << "c" << false << "c" << none << "c";
        QTest::newRow("nothing anywhere") << none << none << true << none << none << none;
    }

    // Seeds the memory store and the QSettings value as the row says, toggles availability, then
    // checks the value read and where each copy remains afterwards.
    void clearPreferenceMovesToTheSecretStore()
    {
        QFETCH(QString, kept);
        QFETCH(QString, clear);
        QFETCH(bool, storeAvailable);
        QFETCH(QString, read);
        QFETCH(QString, keptAfter);
        QFETCH(QString, clearAfter);
        const QString none = QStringLiteral("<none>");
        const QString key = QStringLiteral("multiconnection_password");
        TestEnvironment environment;
        MemorySecretStore store;
        if (kept != none) {
            QVERIFY(WAIT_FOR_TASK(store.write(key, kept)));
        }
        if (clear != none) {
            QSettings().setValue(key, clear);
        }
        // Availability is switched only after seeding, so the write above succeeds even in rows
        // where the store is later unavailable.
        store.setAvailable(storeAvailable);

        QCOMPARE(WAIT_FOR_TASK(readSecretMovingClearPreference(store, key)).value_or(none), read);
        QCOMPARE(store.secrets().value(key, none), keptAfter);
        QCOMPARE(QSettings().value(key, none).toString(), clearAfter);
    }

    // Whatever the computer offers, a password never lands in clear text beside the preferences.
    void keychainNeverFallsBackToClearText()
    {
        // Runs against whatever keychain the machine provides. Either outcome of write is
        // accepted, but a failed write must not leave a readable value.
        TestEnvironment environment;
        KeychainSecretStore store(QStringLiteral("StelvaneTests"));
        // UUIDs keep the key and secret unique per run, and make the secret a marker that cannot
        // appear by chance in other files.
        const QString key = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString secret = QStringLiteral("clear-text-marker-") + QUuid::createUuid().toString(QUuid::Id128);

        const bool written = WAIT_FOR_TASK(store.write(key, secret));
        const std::optional<QString> read = WAIT_FOR_TASK(store.read(key));
        if (written) {
            QCOMPARE(read, std::optional<QString>(secret));
            QVERIFY(WAIT_FOR_TASK(store.remove(key)));
            QCOMPARE(WAIT_FOR_TASK(store.read(key)), std::nullopt);
        } else {
            QCOMPARE(read, std::nullopt);
        }

        // Scans every file under the environment folder, including hidden files and subfolders,
        // for the secret's bytes. This covers both branches above.
        QDirIterator files(environment.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }
};

// The file dialog test needs a widget application. QTEST_MAIN provides one when the widgets module
// is linked.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
