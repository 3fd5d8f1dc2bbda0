#pragma once

#include "database/mc_station.h"

#include <QFrame>
#include <QList>

#include <utility>

class LoadingIndicator;
class QLabel;
class QStackedWidget;

// The alarm watch's card of one saved station: a state box on the left (a spinner while waiting,
// a green check, an amber warning or a red broken link, a grey hourglass while paused) and the
// station's name, code, region line and the outcome's message on the right.
class NotificationCard : public QFrame
{
    Q_OBJECT

public:
    enum Status {
        Waiting = 0,
        NoAlarm = 1,
        AlarmOrFailure = 2,
        Paused = 3,
    };

    explicit NotificationCard(const MCStation &station, QWidget *parent = nullptr);

    // `cause`: what made a failed check fail, shown under the message; empty for none.
    void setOutcome(int status, const QString &message, const QString &cause = {});
    int status() const { return m_status; }
    QString message() const { return m_message; }
    QString cause() const { return m_cause; }

    // The message that marks a failed check; the same in both languages.
    static QString connectionFailure() { return QStringLiteral("Bağlantı Hatası"); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    // The one-line texts end in an ellipsis where the card is too narrow for them.
    void elideLines();

    int m_status = Waiting;
    QString m_message;
    QString m_cause;
    QStackedWidget *m_stateBox;
    LoadingIndicator *m_spinner;
    QLabel *m_stateIcon;
    QLabel *m_name;
    QLabel *m_code;
    QLabel *m_region;
    QFrame *m_divider;
    QLabel *m_messageLabel;
    QLabel *m_causeLabel;
    // The whole texts of the one-line labels, each with its label.
    QList<std::pair<QLabel *, QString>> m_oneLiners;
};
