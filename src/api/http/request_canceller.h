#pragma once

#include <QObject>

// Lets the user stop a request that is under way (a long upload). A request given a canceller is
// aborted when cancel() is called, and is not sent at all when it was called before.
class RequestCanceller : public QObject
{
    Q_OBJECT

public:
    explicit RequestCanceller(QObject *parent = nullptr);

    bool isCancelled() const { return m_cancelled; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};
