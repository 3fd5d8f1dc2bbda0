/*
 * Finds the wireless default gateway by reading the kernel's route table as text and skipping its
 * header line. Each later line is split into columns and parsed. The gateway kept is from the up
 * default route through a gateway with the lowest metric whose interface has a wireless entry in
 * its folder. Its hex value is turned into a dotted address. A table that cannot be opened is a
 * failure, while a table with no matching route gives an empty answer.
 */
#include "platform/linux_wifi_gateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

namespace {

// Route flags of the kernel: the route is up, and it leads to a gateway.
constexpr uint routeUp = 0x1;
constexpr uint routeGateway = 0x2;

struct Route
{
    QString interfaceName;
    quint32 destination = 0;
    quint32 gateway = 0;
    uint flags = 0;
    int metric = 0;
    quint32 mask = 0;
};

// One line of the table: "wlan0  00000000  0104A8C0  0003  0  0  600  00000000  0  0  0".
std::optional<Route> parseRoute(const QString &line)
{
    // Columns may be separated by tabs or runs of spaces; the empty pieces between them are
    // dropped.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList columns = line.split(whitespace, Qt::SkipEmptyParts);
    // The mask in column 7 is the last field read, so a line with fewer than eight columns is
    // skipped.
    if (columns.size() < 8) {
        return std::nullopt;
    }
    Route route;
    bool destinationValid = false;
    bool gatewayValid = false;
    bool flagsValid = false;
    bool metricValid = false;
    bool maskValid = false;
    route.interfaceName = columns.at(0);
    route.destination = columns.at(1).toUInt(&destinationValid, 16);
    route.gateway = columns.at(2).toUInt(&gatewayValid, 16);
    route.flags = columns.at(3).toUInt(&flagsValid, 16);
    // The metric is printed in decimal, while every other number read here is hexadecimal.
    route.metric = columns.at(6).toInt(&metricValid, 10);
    route.mask = columns.at(7).toUInt(&maskValid, 16);
    // A field that is not a number rejects the whole line rather than letting it count with a
    // zero.
    if (!destinationValid || !gatewayValid || !flagsValid || !metricValid || !maskValid) {
        return std::nullopt;
    }
    return route;
}

} // namespace

LinuxWifiGateway::LinuxWifiGateway(QString routeTable, QString interfaceFolder)
    : m_routeTable(std::move(routeTable))
    , m_interfaceFolder(std::move(interfaceFolder))
{ }

Result<std::optional<QString>> LinuxWifiGateway::gatewayAddress()
{
    QFile table(m_routeTable);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return failure(QStringLiteral("%1: %2").arg(m_routeTable, table.errorString()));
    }
    // The first line names the columns.
    const QStringList lines = QString::fromLatin1(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::optional<Route> best;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<Route> route = parseRoute(lines.at(i));
        // Only a default route counts: destination and mask both zero, a nonzero gateway, and both
        // the up and gateway flags set. For example, flags 0003 pass and 0001 does not.
        if (!route || route->destination != 0 || route->mask != 0 || route->gateway == 0
            || (route->flags & (routeUp | routeGateway)) != (routeUp | routeGateway)) {
            continue;
        }
        // A route whose metric is not strictly lower than the best so far is skipped, so on a tie
        // the earlier line wins. The interface is checked only for a route that would win.
        if (best && best->metric <= route->metric) {
            continue;
        }
        if (isWireless(route->interfaceName)) {
            best = route;
        }
    }
    // Having no wireless default route is a success with no address, not a failure.
    if (!best) {
        return std::optional<QString>();
    }
    // The kernel prints the address as it lies in memory, in network byte order, read as one
    // host-order number.
    return std::optional<QString>(QHostAddress(qFromBigEndian(best->gateway)).toString());
}

bool LinuxWifiGateway::isWireless(const QString &interfaceName) const
{
    // The interface counts as wireless when its folder holds either the "wireless" or the
    // "phy80211" entry.
    const QDir folder(QDir(m_interfaceFolder).filePath(interfaceName));
    return QFileInfo::exists(folder.filePath(QStringLiteral("wireless")))
        || QFileInfo::exists(folder.filePath(QStringLiteral("phy80211")));
}
