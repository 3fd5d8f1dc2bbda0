/*
 * Checks the file-name helpers with data-driven Qt tests, each slot reading its rows from its
 * _data twin through QFETCH. safeFileNameComponent must turn any text into one name component
 * within a byte limit. filePathInFolder must accept a name only when it stays a plain entry of the
 * given folder, and cacheFileName must give each key a file of its own. The cases also tie the
 * helpers together: a cleaned component plus an extension must pass filePathInFolder, and so must
 * every cache name.
 */
#include "helpers/safe_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestFileNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the input and the exact output expected. Separators, drive colons, control
    // characters, NUL and the names . and .. become underscores, while letters, digits, dots and
    // dashes elsewhere pass unchanged.
    void safeComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("uuid kept") << QStringLiteral("3f2a9c1e-77b0-4c1d") << QStringLiteral("3f2a9c1e-77b0-4c1d");
        QTest::newRow("Turkish letters kept") << QStringLiteral("Işıklı_Göl.2") << QStringLiteral("Işıklı_Göl.2");
        // Only the slash is replaced; the two dots stay, because the result is no longer the bare
        // name "..".
        QTest::newRow("up and over") << QStringLiteral("../x") << QStringLiteral(".._x");
        QTest::newRow("sub-folder") << QStringLiteral("a/b") << QStringLiteral("a_b");
        QTest::newRow("backslash and drive") << QStringLiteral("C:\\w") << QStringLiteral("C__w");
        QTest::newRow("control character") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
        QTest::newRow("nul character") << QString(QChar(0)) + QStringLiteral("x") << QStringLiteral("_x");
        QTest::newRow("empty stays empty") << QString() << QString();
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("_");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("__");
        // Device names get a leading underscore instead of a replacement, in any case and with an
        // extension. A longer word such as CONSOLE, and COM followed by 0, are left alone.
        QTest::newRow("device") << QStringLiteral("CON") << QStringLiteral("_CON");
        QTest::newRow("device in small letters with extension")
            << QStringLiteral("nul.txt") << QStringLiteral("_nul.txt");
        QTest::newRow("numbered device") << QStringLiteral("com7.db") << QStringLiteral("_com7.db");
        QTest::newRow("not a device") << QStringLiteral("CONSOLE") << QStringLiteral("CONSOLE");
        QTest::newRow("COM0 is no device") << QStringLiteral("COM0") << QStringLiteral("COM0");
        // The emoji is one code point but two UTF-16 units in a QString, and the expected output
        // replaces each unit, so one character becomes two underscores.
        QTest::newRow("emoji outside the basic plane") << QStringLiteral("a\U0001F600") << QStringLiteral("a__");
    }

    void safeComponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(safeFileNameComponent(text), safe);
    }

    // Each row starts over the byte limit, which the ascii row puts at 100 bytes (300 a's keep
    // 100). The expected output is the longest prefix whose UTF-8 form fits without splitting a
    // character.
    void longNamesAreCutAtCharacterBoundaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("ascii") << QString(300, QLatin1Char('a')) << QString(100, QLatin1Char('a'));
        // Two bytes each in UTF-8: fifty fit, the fifty-first would pass the limit.
        QTest::newRow("two-byte letters") << QString(80, QChar(0x15F)) << QString(50, QChar(0x15F));
        // One byte, then three-byte letters: 1 + 33 * 3 = 100.
        QTest::newRow("three-byte letters")
            << QStringLiteral("a") + QString(40, QChar(0x4E2D)) << QStringLiteral("a") + QString(33, QChar(0x4E2D));
        // The 101 characters are cut to 100 dots, and the expected output replaces every one of
        // them, just as the all-dots names . and .. are replaced in the first table.
        QTest::newRow("dots that become only dots when cut")
            << QString(100, QLatin1Char('.')) + QStringLiteral("x") << QString(100, QLatin1Char('_'));
        // "AUX." plus 96 b's is exactly 100 bytes. The device prefix makes it 101, so one b is cut
        // from the end to get back to 100.
        QTest::newRow("device name that reaches the limit") << QStringLiteral("AUX.") + QString(96, QLatin1Char('b'))
                                                            << QStringLiteral("_AUX.") + QString(95, QLatin1Char('b'));
    }

    void longNamesAreCutAtCharacterBoundaries()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        const QString cut = safeFileNameComponent(text);
        QCOMPARE(cut, safe);
        QVERIFY(cut.toUtf8().size() <= maximumSafeFileNameBytes);
    }

    void pathInFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("photo_1.png") << true;
        QTest::newRow("dots inside") << QStringLiteral("a..b") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("up and over") << QStringLiteral("../x") << false;
        QTest::newRow("sub-folder") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\x") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("drive") << QStringLiteral("C:x") << false;
        QTest::newRow("device") << QStringLiteral("con.db") << false;
    }

    void pathInFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const QTemporaryDir folder;
        const Result<QString> path = filePathInFolder(folder.path(), name);
        QCOMPARE(path.has_value(), accepted);
        if (accepted) {
            // An accepted name comes back joined to the folder exactly as QDir::filePath joins it.
            QCOMPARE(*path, QDir(folder.path()).filePath(name));
        }
        // Whatever came in, its safe form (as part of a name) is always a plain name inside the folder.
        const Result<QString> safe
            = filePathInFolder(folder.path(), safeFileNameComponent(name) + QStringLiteral(".db"));
        QVERIFY(safe.has_value());
        // The parent of the returned path must be the folder itself, not a sub-folder or a folder
        // above it.
        QCOMPARE(QFileInfo(*safe).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }

    // Names kept in a cache: a safe name is kept as it is, any other gets a form of its own that keeps
    // its extension, stays inside the folder and is shared with no other name.
    void cacheNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("extension");
        QTest::newRow("safe name kept") << QStringLiteral("photo_1.jpg") << QStringLiteral("photo_1.jpg") << QString();
        QTest::newRow("blank") << QStringLiteral("cam 1.jpg") << QStringLiteral("cam_1~") << QStringLiteral(".jpg");
        QTest::newRow("up and over") << QStringLiteral("../../x.png") << QStringLiteral(".._.._x~")
                                     << QStringLiteral(".png");
        QTest::newRow("over 100 bytes") << QString(120, QLatin1Char('a')) + QStringLiteral(".jpg")
                                        << QString(60, QLatin1Char('a')) + QLatin1Char('~') << QStringLiteral(".jpg");
        QTest::newRow("device") << QStringLiteral("CON.mp4") << QStringLiteral("_CON~") << QStringLiteral(".mp4");
        QTest::newRow("no extension") << QStringLiteral("a b") << QStringLiteral("a_b~") << QString();
        QTest::newRow("ending too long to be an extension")
            << QStringLiteral("a b.") + QString(20, QLatin1Char('x')) << QStringLiteral("a_b.") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("__~") << QString();
    }

    void cacheNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, extension);
        const QString cached = cacheFileName(name);
        QVERIFY2(cached.startsWith(start), qPrintable(cached));
        QVERIFY2(cached.endsWith(extension), qPrintable(cached));
        QVERIFY(cached.toUtf8().size() <= 255);
        const QTemporaryDir folder;
        QVERIFY(filePathInFolder(folder.path(), cached).has_value());
        // Its cleaned form, the name a cache used before, is another file.
        QCOMPARE(cacheFileName(safeFileNameComponent(name)) == cached, safeFileNameComponent(name) == name);
    }

    void cacheNamesNeverShareAFile()
    {
        // Three names clean to the same cam_1.jpg. Two long names differ only at their 121st
        // character, past the 60 kept before the ~. All five must still give different files.
        const QStringList names { QStringLiteral("cam 1.jpg"), QStringLiteral("cam_1.jpg"), QStringLiteral("cam/1.jpg"),
            QString(120, QLatin1Char('b')) + QStringLiteral("1.jpg"), QString(120, QLatin1Char('b')) + QStringLiteral("2.jpg") };
        QSet<QString> cached;
        for (const QString &name : names) {
            cached.insert(cacheFileName(name));
        }
        QCOMPARE(cached.size(), names.size());
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
