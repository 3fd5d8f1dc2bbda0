#pragma once

#include <QObject>
#include <QString>

// The texts a long piece of work reports as it goes, for the stream dialog to show.
class TextStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void send(const QString &line) { Q_EMIT text(line); }

Q_SIGNALS:
    void text(const QString &line);
};
