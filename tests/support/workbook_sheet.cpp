/*
 * Reads a workbook by running a Python helper script from the source tree, found through the
 * STELVANE_SOURCE_DIR environment variable, and parses the JSON the script prints into one
 * WorkbookSheet per entry of its "sheets" array.
 */
#include "workbook_sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

// An item that is not a string becomes an empty string, and a value that is not an array gives an
// empty list.
QStringList toStrings(const QJsonValue &value)
{
    QStringList strings;
    const QJsonArray items = value.toArray();
    for (const QJsonValue &item : items) {
        strings.append(item.toString());
    }
    return strings;
}

} // namespace

Result<QList<WorkbookSheet>> readWorkbook(const QString &path)
{
    const QString script
        = qEnvironmentVariable("STELVANE_SOURCE_DIR") + QStringLiteral("/tests/support/read_workbook.py");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { script, path });
    // A run that has not ended within 60 seconds, or that exits non-zero, becomes a failure
    // carrying the script's standard error.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        return failure(QString::fromUtf8(python.readAllStandardError()));
    }
    // Output that is not a JSON object is not a failure: it gives an empty list of sheets, and a
    // missing key in a sheet reads as an empty value.
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput());
    QList<WorkbookSheet> sheets;
    const QJsonArray items = document.object().value(QStringLiteral("sheets")).toArray();
    for (const QJsonValue &item : items) {
        const QJsonObject object = item.toObject();
        sheets.append(WorkbookSheet { object.value(QStringLiteral("name")).toString(),
            object.value(QStringLiteral("cells")).toObject(), toStrings(object.value(QStringLiteral("merged"))),
            toStrings(object.value(QStringLiteral("mergeRefs"))), object.value(QStringLiteral("rowHeights")).toObject(),
            object.value(QStringLiteral("widths")).toObject() });
    }
    return sheets;
}
