/*
 * Runs an export in a background worker and gives back one result: the workbook path or a failure
 * text. Both entry points end in writeWorkbookCatching with a record reader. The reader either
 * walks records held in memory or streams them from a station's record database. writeWorkbook
 * hands that reader to ExcelLayout, which lays out the three sheets, and then moves the finished
 * temporary file over the station's workbook. Texts are picked by language through text(), which
 * the layout also uses.
 */
#include "helpers/excel_creator.h"

#include "database/record_db_manager.h"
#include "enums/measurement_code.h"
#include "helpers/excel_layout.h"
#include "helpers/safe_file_name.h"
#include "helpers/xlsx_workbook.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <filesystem>
#include <system_error>

ExcelCreator::ExcelCreator(StationSettings stationSettings, QList<DBSetup> setups, QList<DBChannel> channels,
    QList<DBRecord> records, QString documentsDirectory, const AppLocalizations *localizations,
    QMap<int, QString> valueTypeCodeNames)
    : m_stationSettings(std::move(stationSettings))
    , m_setups(std::move(setups))
    , m_channels(std::move(channels))
    , m_records(std::move(records))
    , m_documentsDirectory(std::move(documentsDirectory))
    , m_localizations(localizations)
    , m_valueTypeCodeNames(std::move(valueTypeCodeNames))
{ }

QFuture<Result<QString>> ExcelCreator::createExcelFile() const
{
    // The worker holds its own copy of the inputs, so the caller may change or drop its lists at once.
    return QtConcurrent::run([creator = *this]() {
        // The reader walks the copy's own record list, so it is used only while that copy exists
        // inside the worker.
        return creator.writeWorkbookCatching(
            [&creator](const RecordVisitor &each) { return creator.readOwnRecords(each); });
    });
}

QFuture<Result<QString>> ExcelCreator::createExcelFileFromRecordFile(StationSettings stationSettings, QString dbName,
    QString documentsDirectory, const AppLocalizations *localizations, QMap<int, QString> valueTypeCodeNames,
    QThreadPool *pool)
{
    // A null pool falls back to Qt's global pool. The inputs are moved into the task, so the
    // worker does not share the caller's arguments.
    return QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(),
        [stationSettings = std::move(stationSettings), dbName = std::move(dbName),
            documentsDirectory = std::move(documentsDirectory), localizations,
            valueTypeCodeNames = std::move(valueTypeCodeNames)]() -> Result<QString> {
            return writeFromRecordFile(stationSettings, dbName, documentsDirectory, localizations, valueTypeCodeNames);
        });
}

Result<QString> ExcelCreator::writeFromRecordFile(const StationSettings &stationSettings, const QString &dbName,
    const QString &documentsDirectory, const AppLocalizations *localizations,
    const QMap<int, QString> &valueTypeCodeNames)
{
    // The manager is made here, inside the worker, so its connection is opened from the worker's
    // thread and the manager lives only for this call.
    RecordDBManager database;
    // An unusable record-file name is refused before any connection is tried.
    if (!database.setDBName(dbName)) {
        return failure(RecordDBManager::noValidNameText());
    }
    // The record files sit in a databases folder under the documents directory.
    if (const Result<void> connected
        = database.connectDBIn(QDir(documentsDirectory).filePath(QStringLiteral("stelvane/databases")));
        !connected) {
        return failure(connected.error());
    }
    // Reading the setups and channels may throw, and a thrown exception becomes the failure text,
    // as it does for the writing itself.
    try {
        Result<QList<DBSetup>> setups = database.getSetups();
        if (!setups) {
            return failure(setups.error());
        }
        Result<QList<DBChannel>> channels = database.getChannels();
        if (!channels) {
            return failure(channels.error());
        }
        // No records are handed in. They are streamed from the database by the reader below, one
        // at a time, as the layout asks for them.
        const ExcelCreator creator(stationSettings, std::move(*setups), std::move(*channels), {}, documentsDirectory,
            localizations, valueTypeCodeNames);
        return creator.writeWorkbookCatching(
            [&database](const RecordVisitor &each) { return database.forEachRecord(each); });
    } catch (const std::exception &exception) {
        return failure(QString::fromLocal8Bit(exception.what()));
    }
}

Result<void> ExcelCreator::readOwnRecords(const RecordVisitor &each) const
{
    // Stops at the first failing visit and returns that failure unchanged; an empty list succeeds
    // at once.
    for (const DBRecord &record : m_records) {
        if (const Result<void> done = each(record); !done) {
            return done;
        }
    }
    return {};
}

Result<QString> ExcelCreator::writeWorkbookCatching(const RecordReader &records) const
{
    try {
        return writeWorkbook(records);
    } catch (const std::exception &exception) {
        // Running out of memory on a very large export ends the run like any other failure.
        return failure(text(QStringLiteral("Excel dosyası oluşturulamadı: %1"),
            QStringLiteral("The Excel file could not be built: %1"))
                           .arg(QString::fromLocal8Bit(exception.what())));
    }
}

QString ExcelCreator::workbookPath(const QString &documentsDirectory, const StationSettings &stationSettings)
{
    // Example: code "ST1" and uuid "u-1" give ".../Excel/ST1_u-1.xlsx" under the documents
    // directory, when the safe-name step leaves both unchanged.
    return QDir(documentsDirectory)
        .filePath(QStringLiteral("stelvane/Excel/") + safeFileNameComponent(stationSettings.code) + QLatin1Char('_')
            + safeFileNameComponent(stationSettings.uuid) + QStringLiteral(".xlsx"));
}

QString ExcelCreator::newestWorkbookPath(const QString &documentsDirectory, const StationSettings &stationSettings)
{
    const QString named = workbookPath(documentsDirectory, stationSettings);
    const QString uuid = safeFileNameComponent(stationSettings.uuid);
    // With no uuid left after cleaning, the pattern would be "*_.xlsx" and match other stations'
    // files, so the named path is used instead.
    if (uuid.isEmpty()) {
        return named;
    }
    // A safe name part holds no wildcard characters, so the pattern matches this uuid only.
    const QString pattern = QStringLiteral("*_") + uuid + QStringLiteral(".xlsx");
    // QDir::Time sorts the newest modification first, so constFirst() is the latest one written.
    // Temporary files end in ".tmp" and never match the pattern.
    const QFileInfoList workbooks = QDir(QFileInfo(named).path())
                                        .entryInfoList({ pattern }, QDir::Files | QDir::CaseSensitive, QDir::Time);
    return workbooks.isEmpty() ? named : workbooks.constFirst().filePath();
}

int ExcelCreator::typeListForAVGorTOT(qint64 measurementCode)
{
    // Quantities that add up over a day are totalled; every other one, including those the logger
    // may add later, is averaged.
    using enum MeasurementCode;
    // The returned numbers equal the layout's dailyTotal (5) and dailyAverage (4) value types, so
    // a channel's kind can be compared with a record's value type directly.
    switch (measurementCode) {
    case qint64(MeasurementCode_ETo):
    case qint64(MeasurementCode_EVO):
    case qint64(MeasurementCode_PR):
    case qint64(MeasurementCode_SD):
    case qint64(MeasurementCode_WAA):
    case qint64(MeasurementCode_SWC):
        return 5;
    default:
        return 4;
    }
}

QString ExcelCreator::text(const QString &turkish, const QString &english) const
{
    // Only the locale name "tr" selects Turkish; a null localisation gives English.
    return m_localizations && m_localizations->localeName() == QLatin1String("tr") ? turkish : english;
}

Result<QString> ExcelCreator::writeWorkbook(const RecordReader &records) const
{
    auto pick = [this](const QString &turkish, const QString &english) { return text(turkish, english); };

    const QString path = workbookPath(m_documentsDirectory, m_stationSettings);
    // Built beside the workbook and renamed over it when complete: a failed run leaves the earlier
    // workbook as it was, and the file list never shows a half-written one.
    const QString temporaryPath
        = path + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    {
        // The block ends the workbook's life before the rename. The temporary name holds a fresh
        // 128-bit id, so concurrent runs for one station do not share a temporary file.
        XlsxWorkbook workbook(temporaryPath);
        if (!workbook.isOpen()) {
            return failure(pick(
                QStringLiteral("Excel dosyası oluşturulamadı"), QStringLiteral("The Excel file could not be built")));
        }
        // The layout pulls every record through `records` here. Any failure, such as a record
        // without a setup, ends the export before anything reaches the final path.
        ExcelLayout layout(*this, workbook);
        if (const Result<void> built = layout.build(records); !built) {
            return failure(built.error());
        }
        // The folder is made only after the layout succeeds and before close(), which the failure
        // text below marks as the step that writes the file.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            return failure(pick(QStringLiteral("Excel klasörü oluşturulamadı: %1"),
                QStringLiteral("The Excel folder could not be created: %1"))
                               .arg(QDir::toNativeSeparators(folder)));
        }
        // A failed close removes the partial temporary file, so none is left beside the workbooks.
        if (const lxw_error error = workbook.close(); error != LXW_NO_ERROR) {
            QFile::remove(temporaryPath);
            return failure(pick(QStringLiteral("Excel dosyası yazılamadı: %1"),
                QStringLiteral("The Excel file could not be written: %1"))
                               .arg(QString::fromUtf8(lxw_strerror(error))));
        }
    }

    // Both paths go through UTF-16, so names outside the local 8-bit encoding survive.
    // std::filesystem::rename replaces an existing workbook at `path`.
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(temporaryPath.toStdU16String()), std::filesystem::path(path.toStdU16String()), error);
    if (error) {
        // On failure the temporary file is dropped and the earlier workbook stays as it was.
        QFile::remove(temporaryPath);
        return failure(pick(
            QStringLiteral("Excel dosyası kaydedilemedi: %1"), QStringLiteral("The Excel file could not be saved: %1"))
                           .arg(QString::fromStdString(error.message())));
    }
    // The returned path is the final one, the same one workbookPath() gives for this station.
    return path;
}
