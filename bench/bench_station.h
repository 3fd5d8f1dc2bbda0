/*
 * Builds an isolated application for benchmarks by pointing preferences and documents at a
 * temporary folder before the application context exists. Both fill methods open the record
 * database named by the fixed uuid, insert one setup with its channels, then insert records and
 * add their number to the total that recordCount reports. The destructor clears the documents root
 * while the context is still alive. Members are then destroyed in reverse order, so the context
 * goes before the folder that holds its settings and documents.
 */
#pragma once

#include "common/app_paths.h"
#include "components/navigator.h"
#include "database/record_db_manager.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QCoreApplication>
#include <QPointF>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

// The application object on fresh preferences and documents, its navigator shown offscreen at
// 1280 x 800 over an empty screen, and one station in the connected-device holder whose record file
// the benchmark fills.
class BenchStation
{
public:
    static constexpr qint64 firstRecordSeconds = 1'700'000'000;

    BenchStation()
    {
        // The format and path are set before the context is built, so the settings it opens
        // resolve under the temporary folder.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("settings")));
        AppPaths::setDocumentsRoot(m_folder.filePath(QStringLiteral("Documents")));
        m_context = std::make_unique<AppContext>(QStringList { QStringLiteral("en") });
        QCoreApplication::processEvents();
        m_context->deviceManagerNotifier().setStationSettings(
            { QStringLiteral("B-1"), QStringLiteral("0-0-0"), QStringLiteral("Bench"), uuid() });
        m_context->navigator()->resize(1280, 800);
        m_context->navigator()->show();
        m_context->navigator()->replaceAll(new QWidget);
    }

    ~BenchStation() { AppPaths::setDocumentsRoot(QString()); }

    // This fixed uuid also names the record database, so both fill methods write to the same file.
    static QString uuid() { return QStringLiteral("b3c9e2a1-5d4f-4e6a-9b8c-7d6e5f4a3b2c"); }
    static QString setupId() { return QStringLiteral("S1"); }

    Navigator *navigator() const { return m_context->navigator(); }
    qint64 recordCount() const { return m_recordCount; }

    // One channel's daily averages, a point (x in milliseconds since 1970, y the value) each.
    void storeDailyAverages(const QList<QPointF> &points)
    {
        RecordDBManager database;
        database.setDBName(uuid());
        database.connectDB();
        database.insertSetupsAndChannels(
            { { setupId(), QStringLiteral("Bench"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 1 } },
            { { setupId(), 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1, 1 } });
        QList<DBRecord> rows;
        rows.reserve(points.size());
        for (const QPointF &point : points) {
            // Milliseconds become whole seconds by truncation: x = 1,700,000,000,500 is stored as
            // second 1,700,000,000.
            rows.append({ setupId(), 1, 4, QDateTime::fromSecsSinceEpoch(qint64(point.x() / 1000.0), Qt::UTC),
                std::nullopt, point.y(), 0 });
        }
        m_recordCount += rows.size();
        database.insertRecords(rows);
    }

    // `days` days of `channels` channels recording every `intervalSeconds` seconds, in the order a
    // logger gives them, and each day's minimum, maximum, average and total: with the defaults, a
    // station-year of four channels recording every ten minutes.
    void storeDays(int channels, int days = 365, int intervalSeconds = 600)
    {
        QList<DBChannel> channelRows;
        for (int channel = 1; channel <= channels; ++channel) {
            channelRows.append(
                { setupId(), channel, QStringLiteral("Channel %1").arg(channel), 1, 17, 1, 1, 16, 1, 1, 10 });
        }
        RecordDBManager database;
        database.setDBName(uuid());
        database.connectDB();
        database.insertSetupsAndChannels(
            { { setupId(), QStringLiteral("Bench"), QDateTime::fromSecsSinceEpoch(0, Qt::UTC), 1 } }, channelRows);
        // Integer division drops any remainder: 600 s gives 144 slots, while 7,000 s gives 12
        // slots and leaves the end of each day unrecorded.
        const int perDay = 86'400 / intervalSeconds;
        for (int day = 0; day < days; ++day) {
            QList<DBRecord> rows;
            // Each channel gets perDay readings plus the four summary rows of value types 2 to 5.
            rows.reserve(qsizetype(perDay + 4) * channels);
            for (int slot = 0; slot < perDay; ++slot) {
                // With the defaults, day 1 slot 0 lands at 1,700,000,000 + 144 × 600 =
                // 1,700,086,400.
                const qint64 seconds = firstRecordSeconds + (qint64(day) * perDay + slot) * intervalSeconds;
                for (int channel = 1; channel <= channels; ++channel) {
                    rows.append({ setupId(), channel, 1, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), std::nullopt,
                        400.0 + channel + std::sin(slot / 23.0), 0 });
                }
            }
            // The summary rows are stamped at the end of the day, the same second as the next
            // day's first reading: day 0's summaries fall at 1,700,086,400.
            const qint64 endOfDay = firstRecordSeconds + qint64(day + 1) * 86'400;
            for (int channel = 1; channel <= channels; ++channel) {
                for (int valueType = 2; valueType <= 5; ++valueType) {
                    rows.append({ setupId(), channel, valueType, QDateTime::fromSecsSinceEpoch(endOfDay, Qt::UTC),
                        std::nullopt, 400.0 + channel + valueType, 0 });
                }
            }
            // With four channels and the defaults, each day adds 144 × 4 + 16 = 592 rows, or
            // 216,080 over 365 days.
            m_recordCount += rows.size();
            database.insertRecords(rows);
        }
    }

private:
    qint64 m_recordCount = 0;
    QTemporaryDir m_folder;
    std::unique_ptr<AppContext> m_context;
};
