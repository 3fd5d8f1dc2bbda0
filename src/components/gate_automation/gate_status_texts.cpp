/*
 * Maps a gate's numeric issue and movement codes to display texts in the language of the moment.
 * Codes without a text map to an empty string. systemStatusText joins the texts of a list of issue
 * codes into one line each.
 */
#include "components/gate_automation/gate_status_texts.h"

#include "l10n/app_localizations.h"

#include <QStringList>

QString GateStatusTexts::issueText(int code)
{
    switch (code) {
    case 0:
        // The same in both languages; the chip panel compares against this exact text to colour
        // the status green.
        return QStringLiteral("Normal");
    case 1:
        return trEn(QStringLiteral("Termik 1 tetiklendi!"), QStringLiteral("Thermal 1 triggered!"));
    case 2:
        return trEn(QStringLiteral("Termik 2 tetiklendi!"), QStringLiteral("Thermal 2 triggered!"));
    case 3:
        return trEn(QStringLiteral("Kontaktör 1 hata!"), QStringLiteral("Contactor 1 fault!"));
    case 4:
        return trEn(QStringLiteral("Kontaktör 2 hata!"), QStringLiteral("Contactor 2 fault!"));
    case 5:
        return trEn(QStringLiteral("Kapak hata!"), QStringLiteral("Gate error!"));
    case 6:
        return trEn(QStringLiteral("Parametre hatası!"), QStringLiteral("Parameter error!"));
    case 7:
        return trEn(QStringLiteral("Düşük yağ basıncı!"), QStringLiteral("Low oil pressure!"));
    case 8:
        return trEn(QStringLiteral("Düşük yağ seviyesi!"), QStringLiteral("Low oil level!"));
    case 9:
        return trEn(QStringLiteral("Enerji faz hatası!"), QStringLiteral("Energy phase error!"));
    case 10:
        return trEn(QStringLiteral("Deprem algılandı!"), QStringLiteral("Earthquake detected!"));
    case 11:
        return trEn(QStringLiteral("Sensör hatası!"), QStringLiteral("Sensor error!"));
    default:
        return {};
    }
}

QString GateStatusTexts::systemStatusText(const QList<int> &codes)
{
    QStringList lines;
    // Codes without a text are dropped, and the rest keep the list's order. An empty list, or one
    // of only unknown codes, gives an empty string.
    for (const int code : codes) {
        const QString line = issueText(code);
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString GateStatusTexts::gateStatusText(int code)
{
    switch (code) {
    case 0:
        return trEn(QStringLiteral("Beklemede"), QStringLiteral("On hold"));
    case 1:
        return trEn(QStringLiteral("Kapak açılıyor.."), QStringLiteral("The gate is opening.."));
    case 2:
        return trEn(QStringLiteral("Kapak kapanıyor.."), QStringLiteral("The gate is closing..."));
    case 4:
        return trEn(QStringLiteral("Kapak en alt seviyede!"), QStringLiteral("The gate is at the bottom!"));
    case 8:
        return trEn(QStringLiteral("Kapak en üst seviyede!"), QStringLiteral("The gate is at the top!"));
    // Only 0, 1, 2, 4 and 8 have a text; any other code, 3 for example, gives an empty string.
    default:
        return {};
    }
}
