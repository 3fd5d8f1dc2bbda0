/*
 * Turns stored system-log entries into display rows, keeps all of them, sorts them as one list by
 * a chosen column and hands them to the paged base model through valueAt. Conversion is static and
 * takes the action names as a parameter, so it can run away from the interface thread. setData
 * installs and sorts new rows, while sortBy re-sorts the rows already held. In the Performed
 * column, a value containing "onboard" counts as a picture name: data blanks its display text and
 * pictureName returns it.
 */
#include "components/system_logs_table_model.h"

#include "constants/system_log_names_manager.h"
#include "extension/local_time_text.h"
#include "l10n/app_localizations.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// The only action types whose details are parsed into a readable result; every other type shows
// its details unchanged.
constexpr int panelCoverAction = 4;
constexpr int onboardCameraAction = 5;

// What an entry of the panel cover or the onboard camera says it did, from its details; none when
// the details are not the object that action writes.
std::optional<QString> performedOf(int actionType, const QString &details)
{
    if (actionType != panelCoverAction && actionType != onboardCameraAction) {
        return std::nullopt;
    }
    // Parsing with exceptions turned off: malformed text yields a discarded value, which is not an
    // object, so bad details fall back to the raw text instead of throwing.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(details.toStdString(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    if (actionType == panelCoverAction) {
        const auto status = json.find("panel_cover_status");
        if (status == json.end() || !status->is_boolean()) {
            return std::nullopt;
        }
        // For example {"panel_cover_status":true} becomes "Opened" (or "Açıldı"), while a status
        // that is not a boolean, such as the string "true", gives none.
        return status->get<bool>() ? trEn(QStringLiteral("Açıldı"), QStringLiteral("Opened"))
                                   : trEn(QStringLiteral("Kapandı"), QStringLiteral("Closed"));
    }
    const auto fileName = json.find("file_name");
    if (fileName == json.end() || !fileName->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(fileName->get<std::string>());
}

// Rows that compare equal keep the order they were loaded in (by time).
template <typename Less> void sortRows(QList<SystemLogTableRow> &rows, bool ascending, Less less)
{
    if (ascending) {
        std::stable_sort(rows.begin(), rows.end(), less);
    } else {
        // Descending order swaps the comparator's arguments instead of reversing a sorted list, so
        // rows that compare equal still keep their load order.
        std::stable_sort(rows.begin(), rows.end(),
            [&less](const SystemLogTableRow &a, const SystemLogTableRow &b) { return less(b, a); });
    }
}

// Texts compare by their UTF-16 code units, so upper-case letters come before lower-case ones.
template <typename Field> auto byText(Field field)
{
    return [field](const SystemLogTableRow &a, const SystemLogTableRow &b) { return a.*field < b.*field; };
}

} // namespace

QList<SystemLogTableRow> SystemLogsTableModel::convertDBSystemLogsToComprable(const QList<DBSystemLogs> &entries)
{
    return convertDBSystemLogsToComprable(entries, SystemLogNamesManager::systemLogActionTypeNames());
}

QList<SystemLogTableRow> SystemLogsTableModel::convertDBSystemLogsToComprable(
    const QList<DBSystemLogs> &entries, const QMap<int, QString> &actionNames)
{
    LocalTimeText localTime;
    QList<SystemLogTableRow> rows;
    rows.reserve(entries.size());
    for (const DBSystemLogs &entry : entries) {
        SystemLogTableRow row;
        row.id = entry.id;
        row.date = localTime.format(entry.createdAt);
        row.createdBy = entry.createdBy;
        row.ipAddress = entry.ipAddress;
        // An action code without a name shows as its number, e.g. type 17 shows "17".
        row.actionTypeName = actionNames.value(entry.actionType, QString::number(entry.actionType));
        // Falls back to the raw details whenever performedOf gives nothing, including every action
        // other than the two parsed ones.
        row.performed = performedOf(entry.actionType, entry.actionDataAsJson).value_or(entry.actionDataAsJson);
        rows.append(std::move(row));
    }
    return rows;
}

void SystemLogsTableModel::setData(QList<SystemLogTableRow> rows, int column, bool ascending)
{
    beginRowsChange();
    m_rows = std::move(rows);
    // The column is clamped into range, so 9 sorts by Performed and -1 by Id; the switch in
    // sortHeld therefore never reaches its default.
    m_sortColumn = std::clamp(column, 0, ColumnCount - 1);
    m_ascending = ascending;
    sortHeld();
    endRowsChange(PagePolicy::First);
}

void SystemLogsTableModel::sortBy(int column, bool ascending)
{
    beginRowsChange();
    m_sortColumn = std::clamp(column, 0, ColumnCount - 1);
    m_ascending = ascending;
    sortHeld();
    // Unlike setData, which passes PagePolicy::First, re-sorting passes Keep, so the page number
    // stays while its rows change.
    endRowsChange(PagePolicy::Keep);
}

void SystemLogsTableModel::sortHeld()
{
    switch (m_sortColumn) {
    case Id:
        sortRows(
            m_rows, m_ascending, [](const SystemLogTableRow &a, const SystemLogTableRow &b) { return a.id < b.id; });
        break;
    case Date:
        sortRows(m_rows, m_ascending, byText(&SystemLogTableRow::date));
        break;
    case CreatedBy:
        sortRows(m_rows, m_ascending, byText(&SystemLogTableRow::createdBy));
        break;
    case IpAddress:
        sortRows(m_rows, m_ascending, byText(&SystemLogTableRow::ipAddress));
        break;
    case ActionType:
        sortRows(m_rows, m_ascending, byText(&SystemLogTableRow::actionTypeName));
        break;
    case Performed:
        sortRows(m_rows, m_ascending, byText(&SystemLogTableRow::performed));
        break;
    default:
        break;
    }
}

bool SystemLogsTableModel::namesPicture(const QString &performed)
{
    // A case-sensitive substring test: "onboard_1.jpg" counts, "Onboard_1.jpg" does not.
    return performed.contains(QLatin1String("onboard"));
}

QString SystemLogsTableModel::pictureName(int pageRow) const
{
    // pageRow counts from the top of the current page; adding firstRowOfPage reaches the row in
    // the whole sorted list, and out-of-range rows give an empty name.
    if (pageRow < 0 || pageRow >= rowCount()) {
        return {};
    }
    const QString &performed = m_rows.at(firstRowOfPage() + pageRow).performed;
    return namesPicture(performed) ? performed : QString();
}

int SystemLogsTableModel::columnCount(const QModelIndex &parent) const
{
    // A valid parent would be a child level, which this flat table does not have.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SystemLogsTableModel::data(const QModelIndex &index, int role) const
{
    // The picture button takes the place of the name; assistive technology still reads the name.
    if (role == Qt::DisplayRole && index.isValid() && index.column() == Performed
        && !pictureName(index.row()).isEmpty()) {
        return QString();
    }
    return PagedTableModel::data(index, role);
}

QVariant SystemLogsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers for display and accessible text are named here; vertical headers and
    // other roles get the default.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Id:
        return trEn(QStringLiteral("ID(Sıra No)"), QStringLiteral("ID(Sequence No)"));
    case Date:
        return trEn(QStringLiteral("Tarih"), QStringLiteral("Date"));
    case CreatedBy:
        return trEn(QStringLiteral("İşlemi Yapan"), QStringLiteral("Transaction"));
    case IpAddress:
        return trEn(QStringLiteral("İşlem Yapılan IP"), QStringLiteral("Transaction IP"));
    case ActionType:
        return trEn(QStringLiteral("İşlem Tipi"), QStringLiteral("Transaction Type"));
    case Performed:
        return trEn(QStringLiteral("Yapılan İşlem"), QStringLiteral("Transaction Performed"));
    default:
        return {};
    }
}

QVariant SystemLogsTableModel::valueAt(int row, int column) const
{
    // Here row indexes the whole sorted list, not a page.
    const SystemLogTableRow &item = m_rows.at(row);
    switch (column) {
    case Id:
        return item.id;
    case Date:
        return item.date;
    case CreatedBy:
        return item.createdBy;
    case IpAddress:
        return item.ipAddress;
    case ActionType:
        return item.actionTypeName;
    case Performed:
        return item.performed;
    default:
        return {};
    }
}
