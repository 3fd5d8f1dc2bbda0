#pragma once

#include "database/db_channel.h"
#include "database/db_record.h"
#include "extension/local_time_text.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

// The rows of the records table, one per stored record: channel name, measurement time, value type,
// value and unit. Millions of them are kept compact, at 24 bytes a row: a row holds its channel and
// value type as positions in the rows' own short lists of texts, its time as the wall-clock second
// of the computer's time zone, and its value; the texts of a cell are made when it is shown. The
// rows are filled once and then only read, from any thread.
class RecordTableRows
{
public:
    // The texts rows are made with, in the current language: taken on the interface thread, so that
    // rows can be built on any.
    struct Names
    {
        QMap<int, QString> valueTypeNames;
        QMap<int, QString> unitNames;
        QString unknown;

        static Names current();
    };

    // A channel as the rows name it: by its first row in the channel list, or "Unknown".
    struct Channel
    {
        QString name;
        QString unit;
    };

    struct ValueType
    {
        qint64 id = 0;
        QString name;
    };

    RecordTableRows();
    // Rows named by the first channel of each setup and channel id in `channels`.
    RecordTableRows(const QList<DBChannel> &channels, Names names);
    RecordTableRows(RecordTableRows &&other) noexcept;
    RecordTableRows &operator=(RecordTableRows &&other) noexcept;
    RecordTableRows(const RecordTableRows &) = delete;
    RecordTableRows &operator=(const RecordTableRows &) = delete;
    ~RecordTableRows();

    void append(const DBRecord &record);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    QString channelName(qsizetype row) const { return m_channels.at(at(row).channel).name; }
    // "yyyy-MM-dd HH:mm:ss" in the computer's time zone when the row was made.
    QString measurementTime(qsizetype row) const { return LocalTimeText::text(at(row).localSeconds); }
    QString valueType(qsizetype row) const { return m_valueTypes.at(at(row).valueType).name; }
    double value(qsizetype row) const { return at(row).value; }
    QString unit(qsizetype row) const { return m_channels.at(at(row).channel).unit; }
    qint64 valueTypeId(qsizetype row) const { return m_valueTypes.at(at(row).valueType).id; }

    // What sorting and filtering look at: the wall-clock second (which orders the rows as their time
    // texts do) and the row's place in channels() and valueTypes().
    qint64 localSeconds(qsizetype row) const { return at(row).localSeconds; }
    qint32 channelIndex(qsizetype row) const { return at(row).channel; }
    qint32 valueTypeIndex(qsizetype row) const { return at(row).valueType; }
    const QList<Channel> &channels() const { return m_channels; }
    const QList<ValueType> &valueTypes() const { return m_valueTypes; }

private:
    struct Row
    {
        qint64 localSeconds;
        double value;
        qint32 channel;
        qint32 valueType;
    };
    // Rows are kept in blocks of this many, so that growing never copies them all and no single
    // block of hundreds of megabytes is asked for.
    static constexpr int blockBits = 16;
    static constexpr qsizetype blockRows = qsizetype(1) << blockBits;

    const Row &at(qsizetype row) const { return m_blocks[std::size_t(row >> blockBits)][row & (blockRows - 1)]; }
    qint32 channelOf(const DBRecord &record);
    qint32 valueTypeOf(qint64 id);

    std::vector<std::unique_ptr<Row[]>> m_blocks;
    qsizetype m_size = 0;
    QList<Channel> m_channels;
    QList<ValueType> m_valueTypes;

    // Only while the rows are filled.
    Names m_names;
    QHash<QString, QHash<qint64, qsizetype>> m_channelRows; // by setup id, then channel id: the row in m_channelList
    QList<DBChannel> m_channelList;
    QHash<QString, QHash<qint64, qint32>> m_channelIndex; // by setup id, then channel id: the place in m_channels
    QString m_lastSetupId;
    QHash<qint64, qint32> *m_lastSetupChannels = nullptr;
    QHash<qint64, qint32> m_valueTypeIndex;
    LocalTimeText m_localTime;
};
