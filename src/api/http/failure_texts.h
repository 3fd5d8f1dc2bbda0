#pragma once

#include <QByteArray>
#include <QList>
#include <QSslError>
#include <QString>
#include <QtGlobal>

// The failure texts of the HTTP client, for a logger's routines and a camera's alike.

// "Bağlantı hatası!": the failure text of everything but a refusal that carries a "msg" and a
// reply over one of its bounds.
QString connectionErrorText();
// connectionErrorText() followed by what caused the failure, when the client knows.
QString connectionErrorText(const QString &cause);

// The failure text of a reply longer than `maximumBodyBytes`.
QString replyTooLargeText(qint64 maximumBodyBytes);
// The failure text of a reply whose status line, header lines or trailers go past their bounds.
QString replyHeadTooLargeText();
// The failure text of a reply with a chunk-size line past its bound.
QString replyChunkLineTooLongText();
// The failure text of a reply for which the memory could not be had.
QString replyOutOfMemoryText();

// The causes the client tells after connectionErrorText(cause).

// A reply in a coding not decoded here, named `coding` by the peer, or one that does not decode in
// its coding (`broken`).
QString replyCodingNotReadText(const QByteArray &coding, bool broken);
// A proxy that asks for a user name and password: none was given in the proxy setting, or the
// ones given there were not taken (`credentialsGiven`).
QString proxyCredentialsText(bool credentialsGiven);
// A proxy that answered a request for a tunnel with another status than success.
QString proxyRefusedTunnelText(int status);
// A proxy whose answer to a request for a tunnel goes past the bounds of a reply's head.
QString proxyAnswerTooLargeText();
// The problems of a peer's certificate, as the TLS handshake found them; `host` is the name the
// connection was made to.
QString certificateProblemsText(const QList<QSslError> &errors, const QString &host);
