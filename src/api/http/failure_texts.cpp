#include "api/http/failure_texts.h"

#include "api/http/http_reply_reader.h"
#include "l10n/app_localizations.h"

QString connectionErrorText()
{
    return QStringLiteral("Bağlantı hatası!");
}

QString connectionErrorText(const QString &cause)
{
    return connectionErrorText() + QLatin1Char(' ') + cause;
}

QString replyTooLargeText(qint64 maximumBodyBytes)
{
    // A cap under a megabyte is told in kilobytes, so that no cap reads as a larger one.
    const bool inMegabytes = maximumBodyBytes >= 1024 * 1024;
    const qint64 size = std::max<qint64>(1, maximumBodyBytes / (inMegabytes ? 1024 * 1024 : 1024));
    const QString unit = inMegabytes ? QStringLiteral("MB") : QStringLiteral("KB");
    return trEn(QStringLiteral("Cihazın yanıtı çok büyük (%1 %2 üzeri)"),
        QStringLiteral("The device's reply is too large (over %1 %2)"))
        .arg(size)
        .arg(unit);
}

QString replyHeadTooLargeText()
{
    return trEn(QStringLiteral("Cihazın yanıt başlığı çok büyük (%1 KB üzeri)"),
        QStringLiteral("The device's reply header is too large (over %1 KB)"))
        .arg(HttpReplyReader::maximumHeadBytes / 1024);
}

QString replyChunkLineTooLongText()
{
    return trEn(QStringLiteral("Cihazın yanıtındaki bir parça boyutu satırı çok uzun (%1 KB üzeri)"),
        QStringLiteral("A chunk-size line in the device's reply is too long (over %1 KB)"))
        .arg(HttpReplyReader::maximumLineBytes / 1024);
}

QString replyOutOfMemoryText()
{
    return trEn(QStringLiteral("Cihazın yanıtı için yeterli bellek yok."),
        QStringLiteral("There is not enough memory for the device's reply."));
}
