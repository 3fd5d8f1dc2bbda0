#include "helpers/safe_file_name.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

bool isKept(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Windows opens these as devices whatever the folder and whatever follows the first dot.
bool isReservedDeviceName(const QString &name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).toUpper();
    if (stem == QLatin1String("CON") || stem == QLatin1String("PRN") || stem == QLatin1String("AUX")
        || stem == QLatin1String("NUL")) {
        return true;
    }
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

// Cut at a character boundary. Only characters of the Basic Multilingual Plane are left at this
// point (a surrogate is not a letter and was replaced), so every QChar is one whole character.
QString cutToBytes(const QString &name, qsizetype maximumBytes)
{
    qsizetype bytes = 0;
    for (qsizetype index = 0; index < name.size(); ++index) {
        const char16_t unit = name.at(index).unicode();
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes > maximumBytes) {
            return name.left(index);
        }
    }
    return name;
}

} // namespace

QString safeFileNameComponent(const QString &text)
{
    QString safe;
    safe.reserve(text.size() + 1);
    for (const QChar c : text) {
        safe.append(isKept(c) ? c : QLatin1Char('_'));
    }
    // Cut first, so that what is checked below is the name that will be used.
    safe = cutToBytes(safe, maximumSafeFileNameBytes);
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size()) {
        safe.fill(QLatin1Char('_'));
    }
    if (isReservedDeviceName(safe)) {
        safe.prepend(QLatin1Char('_'));
        safe = cutToBytes(safe, maximumSafeFileNameBytes);
    }
    return safe;
}

QString cacheFileName(const QString &name)
{
    const QString safe = safeFileNameComponent(name);
    if (safe == name) {
        return name;
    }
    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype extensionLength = name.size() - dot - 1;
    if (dot > 0 && extensionLength >= 1 && extensionLength <= maximumKeptExtensionLength) {
        stem = name.left(dot);
        extension = QLatin1Char('.') + safeFileNameComponent(name.mid(dot + 1));
    }
    // 128 bits of the name: the digest, not the shortened stem, tells names apart.
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    // Stem, digest and extension stay well within the file systems' 255 bytes.
    return cutToBytes(safeFileNameComponent(stem), maximumSafeFileNameBytes - 40) + QLatin1Char('~') + digest
        + extension;
}

Result<QString> filePathInFolder(const QString &folder, const QString &fileName)
{
    const bool plainName = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QLatin1Char(':')) && !fileName.contains(QChar(0)) && !isReservedDeviceName(fileName);
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(base).filePath(fileName));
    if (!plainName || QFileInfo(path).absolutePath() != base) {
        return failure(QStringLiteral("The name \"%1\" does not stay inside %2").arg(fileName, folder));
    }
    return path;
}
