/*
 * Fills the compact rows. The constructor indexes the channel list by setup and channel id. Each
 * append then turns the record's channel and value type into positions in short lists, adding an
 * entry the first time a pair or type is seen, and writes the row into fixed-size blocks.
 */
#include "components/record_table_rows.h"

#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "l10n/app_localizations.h"

RecordTableRows::Names RecordTableRows::Names::current()
{
    return { MeasurementManager::valueTypeNames(), measurementUnitNames(),
        trEn(QStringLiteral("Bilinmeyen"), QStringLiteral("Unknown")) };
}

RecordTableRows::RecordTableRows() = default;

RecordTableRows::RecordTableRows(const QList<DBChannel> &channels, Names names)
    : m_names(std::move(names))
    , m_channelList(channels)
{
    for (qsizetype index = 0; index < channels.size(); ++index) {
        // The first channel of a key is the one that names it.
        QHash<qint64, qsizetype> &setup = m_channelRows[channels.at(index).setupId];
        // The contains check keeps the earliest index: channels at 0 and 5 with the same setup and
        // id map that pair to 0.
        if (!setup.contains(channels.at(index).channelId)) {
            setup.insert(channels.at(index).channelId, index);
        }
    }
}

RecordTableRows::RecordTableRows(RecordTableRows &&other) noexcept = default;
RecordTableRows &RecordTableRows::operator=(RecordTableRows &&other) noexcept = default;
RecordTableRows::~RecordTableRows() = default;

void RecordTableRows::append(const DBRecord &record)
{
    // blockRows is a power of two, so the mask gives m_size modulo blockRows; row 65536 has
    // inBlock 0 and opens a second block.
    const qsizetype inBlock = m_size & (blockRows - 1);
    if (inBlock == 0) {
        // The block is left uninitialised. Each slot is written before m_size grows past it, so
        // at() never reads an unwritten row.
        m_blocks.push_back(std::make_unique_for_overwrite<Row[]>(std::size_t(blockRows)));
    }
    m_blocks.back()[inBlock] = Row { m_localTime.localSeconds(record.timestamp.toSecsSinceEpoch()), record.value,
        channelOf(record), valueTypeOf(record.valueType) };
    ++m_size;
}

qint32 RecordTableRows::channelOf(const DBRecord &record)
{
    // Records come in long runs of one setup.
    if (!m_lastSetupChannels || record.setupId != m_lastSetupId) {
        // The pointer to the setup's inner hash is cached for the next records of that setup. It
        // is taken anew right after operator[] may insert into the outer hash, so an outer rehash
        // cannot leave it dangling.
        m_lastSetupChannels = &m_channelIndex[record.setupId];
        m_lastSetupId = record.setupId;
    }
    if (const auto known = m_lastSetupChannels->constFind(record.channelId); known != m_lastSetupChannels->cend()) {
        return *known;
    }
    // A pair missing from the channel list gets its own Unknown entry. An unnamed unit id shows as
    // its digits, e.g. "7".
    Channel channel { m_names.unknown, m_names.unknown };
    if (const auto setup = m_channelRows.constFind(record.setupId); setup != m_channelRows.cend()) {
        if (const auto row = setup->constFind(record.channelId); row != setup->cend()) {
            const DBChannel &named = m_channelList.at(*row);
            channel = { named.channelName,
                m_names.unitNames.value(static_cast<int>(named.unitId), QString::number(named.unitId)) };
        }
    }
    // Each distinct pair gets a new position even when its name matches another's.
    const auto index = static_cast<qint32>(m_channels.size());
    m_channels.append(channel);
    m_lastSetupChannels->insert(record.channelId, index);
    return index;
}

qint32 RecordTableRows::valueTypeOf(qint64 id)
{
    if (const auto known = m_valueTypeIndex.constFind(id); known != m_valueTypeIndex.cend()) {
        return *known;
    }
    const auto index = static_cast<qint32>(m_valueTypes.size());
    // Value types follow the same pattern, with the id's digits when the type has no name.
    m_valueTypes.append({ id, m_names.valueTypeNames.value(static_cast<int>(id), QString::number(id)) });
    m_valueTypeIndex.insert(id, index);
    return index;
}
