#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <utility>

// A small table of names that keeps its entries in the order they were given. Used where that order is
// the one the user is offered (user types 3, 2, 1) and a sorted map would lose it.
template <typename Key> class NameTable
{
public:
    using Entry = std::pair<Key, QString>;

    NameTable() = default;
    NameTable(std::initializer_list<Entry> entries)
        : m_entries(entries)
    { }

    // The name under key, or a null text when the table has none.
    QString value(const Key &key) const
    {
        const auto found = find(key);
        return found == m_entries.cend() ? QString() : found->second;
    }

    bool contains(const Key &key) const { return find(key) != m_entries.cend(); }

    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(m_entries.size());
        for (const Entry &entry : m_entries) {
            result.append(entry.first);
        }
        return result;
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    auto find(const Key &key) const
    {
        return std::find_if(
            m_entries.cbegin(), m_entries.cend(), [&key](const Entry &entry) { return entry.first == key; });
    }

    QList<Entry> m_entries;
};
