#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The logger's clock on the system settings screen: the time last read or set, in the computer's
// own time zone (a snapshot: it does not advance by itself), a button that reads it again and one
// that sets it from the computer's clock. The screen does the requests.
class DeviceClockRow : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceClockRow(QWidget *parent = nullptr);

    // None: the time could not be read.
    void setDeviceDatetime(const std::optional<QDateTime> &utc);
    QString shownText() const;

    // "yyyy-MM-dd HH:mm:ss" in the computer's time zone.
    static QString localText(const QDateTime &utc);

Q_SIGNALS:
    void refreshRequested();
    void syncRequested();

private:
    void applyTheme();

    QLabel *m_time;
    QToolButton *m_refreshButton;
    QPushButton *m_syncButton;
};
