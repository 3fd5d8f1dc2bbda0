/*
 * Builds the texts shown when the saved stations database does not take a change. notSaved puts
 * what happened, an optional note of what was kept and the reason on separate lines.
 */
#include "screens/multi_connection/saved_stations_messages.h"

#include "l10n/app_localizations.h"

#include <QStringList>

QString SavedStationsMessages::readOnly()
{
    return trEn(QStringLiteral("Kayıtlı istasyonlar veritabanı yalnızca okunabiliyor; değişiklikler kaydedilemez"),
        QStringLiteral("The saved stations database can only be read; changes cannot be saved"));
}

QString SavedStationsMessages::notSaved(
    const QString &happened, const QString &kept, const QString &failure, bool readOnly)
{
    // For a read-only database the failure text is ignored.
    const QString why = readOnly ? SavedStationsMessages::readOnly() + QLatin1Char('.')
                                 : trEn(QStringLiteral("Kayıtlı istasyonlar veritabanına yazılamadı: %1"),
                                     QStringLiteral("The saved stations database could not be written: %1"))
                                       .arg(failure);
    QStringList lines { happened };
    // An empty kept text adds no line, so "A" with no kept text gives "A", a newline, then the
    // reason.
    if (!kept.isEmpty()) {
        lines.append(kept);
    }
    lines.append(why);
    return lines.join(QLatin1Char('\n'));
}
