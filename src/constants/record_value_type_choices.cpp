/*
 * Returns a new list on each call rather than a static one, so the names come from trEn at the
 * moment of the call; the pairs stay in ascending number order.
 */
#include "constants/record_value_type_choices.h"

#include "l10n/app_localizations.h"

QList<std::pair<int, QString>> recordValueTypeChoices()
{
    return {
        { 1, trEn(QStringLiteral("Periyodik"), QStringLiteral("Periodic")) },
        { 2, trEn(QStringLiteral("Günlük Minimum"), QStringLiteral("Daily Minimum")) },
        { 3, trEn(QStringLiteral("Günlük Maksimum"), QStringLiteral("Daily Maximum")) },
        { 4, trEn(QStringLiteral("Günlük Ortalama"), QStringLiteral("Daily Average")) },
        { 5, trEn(QStringLiteral("Günlük Toplam"), QStringLiteral("Daily Total")) },
    };
}
