#pragma once

#include "components/dashboard/dashboard_card.h"

class QLabel;
class QToolButton;

// The station's identity: name, code, region/basin/number and the end of its uuid, with a button
// that copies the four lines to the clipboard.
class StationInfo : public DashboardCard
{
    Q_OBJECT

public:
    explicit StationInfo(ColorNotifire &notifier, QWidget *parent = nullptr);

    QString code() const { return m_code; }
    QString qduRbn() const { return m_qduRbn; }
    QString name() const { return m_name; }
    QString uuid() const { return m_uuid; }

    void setStation(const QString &code, const QString &qduRbn, const QString &name, const QString &uuid);

    // The last 8 characters of the uuid; a shorter uuid whole.
    static QString shortUuid(const QString &uuid);
    // What the copy button puts on the clipboard, in the current language.
    QString clipboardText() const;

protected:
    void rebuild() override;

private:
    void copy();

    QString m_code;
    QString m_qduRbn;
    QString m_name;
    QString m_uuid;

    QList<QLabel *> m_headings;
    QList<QLabel *> m_values;
    QToolButton *m_copyButton;
};
