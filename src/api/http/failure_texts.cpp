/*
 * Builds the texts the HTTP client shows when an exchange fails. Sizes in the texts are computed
 * from HttpReplyReader's own bounds, so a message states the bound that refused the reply. Cause
 * texts (codings, proxy answers, certificate problems) are meant to follow
 * connectionErrorText(cause). Certificate errors pass through certificateProblem, one lower-case
 * phrase each, and certificateProblemsText merges them into one sentence.
 */
#include "api/http/failure_texts.h"

#include "api/http/http_reply_reader.h"
#include "l10n/app_localizations.h"

QString connectionErrorText()
{
    return QStringLiteral("Bağlantı hatası!");
}

// The cause follows the general text after one space.
QString connectionErrorText(const QString &cause)
{
    return connectionErrorText() + QLatin1Char(' ') + cause;
}

QString replyTooLargeText(qint64 maximumBodyBytes)
{
    // A cap under a megabyte is told in kilobytes, so that no cap reads as a larger one.
    const bool inMegabytes = maximumBodyBytes >= 1024 * 1024;
    // Division truncates: a 1.5 MB cap (1572864 bytes) shows as 1 MB, and a 300 KB cap (307200
    // bytes) as 300 KB; the floor of 1 keeps a cap under one unit from showing as 0.
    const qint64 size = std::max<qint64>(1, maximumBodyBytes / (inMegabytes ? 1024 * 1024 : 1024));
    const QString unit = inMegabytes ? QStringLiteral("MB") : QStringLiteral("KB");
    return trEn(QStringLiteral("Cihazın yanıtı çok büyük (%1 %2 üzeri)"),
        QStringLiteral("The device's reply is too large (over %1 %2)"))
        .arg(size)
        .arg(unit);
}

QString replyHeadTooLargeText()
{
    // The bound is shown in whole kilobytes, truncated by integer division.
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

namespace {

// A name the peer sent, as a message shows it: printable, and short.
QString shownName(const QByteArray &name)
{
    // Peer bytes are shown cut to 40 characters. A byte outside 0x20 to 0x7e becomes '?', whether
    // char is signed (high bytes are negative) or unsigned (they are at least 0x7f). The ellipsis
    // is added only when something was cut.
    constexpr qsizetype longest = 40;
    QString shown;
    for (const char character : name.left(longest)) {
        shown += (character >= 0x20 && character < 0x7f) ? QLatin1Char(character) : QLatin1Char('?');
    }
    return name.size() > longest ? shown + QStringLiteral("…") : shown;
}

QString certificateProblem(const QSslError &error, const QString &host)
{
    // Phrases start lower case because certificateProblemsText capitalizes only the first one and
    // joins the rest after it. Several issuer errors share one phrase, so they collapse into one.
    // Any other error falls back to Qt's own error string.
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return trEn(QStringLiteral("cihazın sertifikası kendinden imzalı"),
            QStringLiteral("the device's certificate is self-signed"));
    case QSslError::CertificateExpired:
        return trEn(QStringLiteral("cihazın sertifikasının süresi dolmuş"),
            QStringLiteral("the device's certificate has expired"));
    case QSslError::CertificateNotYetValid:
        return trEn(QStringLiteral("cihazın sertifikası henüz geçerli değil"),
            QStringLiteral("the device's certificate is not valid yet"));
    case QSslError::HostNameMismatch:
        return trEn(QStringLiteral("cihazın sertifikası %1 için değil"),
            QStringLiteral("the device's certificate is not for %1"))
            .arg(host);
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
    case QSslError::InvalidCaCertificate:
        return trEn(QStringLiteral("cihazın sertifikası güvenilen bir makamca verilmemiş"),
            QStringLiteral("the device's certificate is not issued by a trusted authority"));
    case QSslError::CertificateRevoked:
        return trEn(QStringLiteral("cihazın sertifikası iptal edilmiş"),
            QStringLiteral("the device's certificate has been revoked"));
    default:
        break;
    }
    return trEn(QStringLiteral("cihazın sertifikası doğrulanamadı (%1)"),
        QStringLiteral("the device's certificate could not be verified (%1)"))
        .arg(error.errorString());
}

} // namespace

QString replyCodingNotReadText(const QByteArray &coding, bool broken)
{
    // Both variants pass the peer's coding name through shownName, so it is printable and short.
    if (broken) {
        return trEn(QStringLiteral("Cihaz yanıtını bu uygulamanın okuyamadığı bir kodlamayla gönderdi (geçerli %1 değil)."),
            QStringLiteral("The device sent its reply in a coding this application does not read (not valid %1)."))
            .arg(shownName(coding));
    }
    return trEn(QStringLiteral("Cihaz yanıtını bu uygulamanın okumadığı bir kodlamayla gönderdi (%1)."),
        QStringLiteral("The device sent its reply in a coding this application does not read (%1)."))
        .arg(shownName(coding));
}

QString proxyCredentialsText(bool credentialsGiven)
{
    // The two texts differ in whether the proxy setting held a user name and password that the
    // proxy then refused.
    if (credentialsGiven) {
        return trEn(QStringLiteral("Vekil sunucu, vekil sunucu ayarındaki kullanıcı adını ve parolayı kabul etmedi."),
            QStringLiteral("The proxy did not accept the user name and password of the proxy setting."));
    }
    return trEn(QStringLiteral("Vekil sunucu kullanıcı adı ve parola istiyor (vekil sunucu ayarında verilir)."),
        QStringLiteral("The proxy asks for its user name and password (set in the proxy setting)."));
}

QString proxyRefusedTunnelText(int status)
{
    return trEn(QStringLiteral("Vekil sunucu cihaza bağlantı açmadı (durum %1)."),
        QStringLiteral("The proxy did not open a connection to the device (status %1)."))
        .arg(status);
}

QString proxyAnswerTooLargeText()
{
    return trEn(QStringLiteral("Vekil sunucunun yanıt başlığı çok büyük (%1 KB üzeri)."),
        QStringLiteral("The proxy's answer header is too large (over %1 KB)."))
        .arg(HttpReplyReader::maximumHeadBytes / 1024);
}

QString certificateProblemsText(const QList<QSslError> &errors, const QString &host)
{
    QStringList problems;
    // Duplicates are dropped and first-seen order is kept: SelfSignedCertificate and
    // SelfSignedCertificateInChain give a single phrase.
    for (const QSslError &error : errors) {
        const QString problem = certificateProblem(error, host);
        if (!problems.contains(problem)) {
            problems.append(problem);
        }
    }
    // Two distinct phrases give "A; b." with only the first letter raised. An empty list gives
    // just ".".
    QString text = problems.join(QStringLiteral("; "));
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text + QLatin1Char('.');
}
