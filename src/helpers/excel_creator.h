#pragma once

#include "apimodels/station_settings.h"
#include "common/result.h"
#include "database/db_channel.h"
#include "database/db_record.h"
#include "database/db_setup.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class AppLocalizations;
class QThreadPool;

// Writes the records of one station into one workbook: a daily sheet with a table per day, a monthly
// sheet with a row per day and a yearly sheet with a row per month, each table closed by its minimum,
// maximum, average and total rows.
//
// The work runs in a background worker with its own copy of the seven inputs and gives back exactly
// one result: the full path of the written workbook, or the text of the failure.
class ExcelCreator
{
public:
    // Hands every record, in ascending time, to `each`; the first failure (its own or one of
    // `each`) ends it with that failure.
    using RecordVisitor = std::function<Result<void>(const DBRecord &)>;
    using RecordReader = std::function<Result<void>(const RecordVisitor &each)>;

    ExcelCreator(StationSettings stationSettings, QList<DBSetup> setups, QList<DBChannel> channels,
        QList<DBRecord> records, QString documentsDirectory, const AppLocalizations *localizations,
        QMap<int, QString> valueTypeCodeNames);

    const StationSettings &stationSettings() const { return m_stationSettings; }
    const QList<DBSetup> &setups() const { return m_setups; }
    const QList<DBChannel> &channels() const { return m_channels; }
    const QString &documentsDirectory() const { return m_documentsDirectory; }
    // Turkish texts and sheet names with the Turkish localisation, English with any other (or none).
    const AppLocalizations *localizations() const { return m_localizations; }
    // Short names of the record value types; the channel columns name their summary kind with them.
    const QMap<int, QString> &valueTypeCodeNames() const { return m_valueTypeCodeNames; }

    // The Turkish or the English text, by the language of localizations().
    QString text(const QString &turkish, const QString &english) const;

    // Starts the export. A workbook of the same station written before is replaced only once the new
    // one is complete; a failed export leaves it as it was and reports no file.
    QFuture<Result<QString>> createExcelFile() const;
    // Reads the station's setups, channels and records from its record file (named `dbName` in the
    // documents folder, with a connection of its own) and writes the workbook from them, both in the
    // background worker. The records are laid out as they are read, so neither the calling thread nor
    // the worker ever holds them all: a station-year costs the memory of a day.
    // The memory a workbook frees stays with the worker's thread until the caller hands it back
    // (FreedMemoryRelease), once after a whole batch of workbooks. Runs on `pool`, the global one
    // when none is given.
    static QFuture<Result<QString>> createExcelFileFromRecordFile(StationSettings stationSettings, QString dbName,
        QString documentsDirectory, const AppLocalizations *localizations, QMap<int, QString> valueTypeCodeNames,
        QThreadPool *pool = nullptr);

    // "<documents>/stelvane/Excel/<code>_<uuid>.xlsx", with the station code and uuid each reduced to
    // a safe file-name part, so that a code such as "../x" cannot place the file elsewhere.
    static QString workbookPath(const QString &documentsDirectory, const StationSettings &stationSettings);
    // The station's newest workbook, found by its uuid alone: the code in a workbook's name is the one
    // the logger reported when it was written, and may have changed since. workbookPath() when the
    // folder holds none of the station's workbooks.
    static QString newestWorkbookPath(const QString &documentsDirectory, const StationSettings &stationSettings);

    // The summary kind of a channel by its measurement code: 5 (total) for the quantities that add
    // up over a day, 4 (average) for every other.
    static int typeListForAVGorTOT(qint64 measurementCode);

private:
    static Result<QString> writeFromRecordFile(const StationSettings &stationSettings, const QString &dbName,
        const QString &documentsDirectory, const AppLocalizations *localizations,
        const QMap<int, QString> &valueTypeCodeNames);
    // writeWorkbook, with anything it throws turned into its failure.
    Result<QString> writeWorkbookCatching(const RecordReader &records) const;
    Result<QString> writeWorkbook(const RecordReader &records) const;
    // Reads the records it was given, in the order the record database gave them: ascending time.
    Result<void> readOwnRecords(const RecordVisitor &each) const;

    StationSettings m_stationSettings;
    QList<DBSetup> m_setups;
    QList<DBChannel> m_channels;
    QList<DBRecord> m_records;
    QString m_documentsDirectory;
    const AppLocalizations *m_localizations;
    QMap<int, QString> m_valueTypeCodeNames;
};
