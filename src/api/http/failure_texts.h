#pragma once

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
