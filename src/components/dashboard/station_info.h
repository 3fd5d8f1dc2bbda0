#pragma once

#include "components/dashboard/dashboard_card.h"

class QLabel;
class QToolButton;

// The station's identity: name, code, region/basin/number and the end of its uuid, with a button
// that copies the four lines, whole, to the clipboard. A value wraps between its words; a word wider
// than the card (a logger's name without spaces) is cut at the card's edge with an ellipsis, instead
// of widening the card and the dashboard past the window; assistive technology reads the value as it
// was before the card cut it.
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

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void rebuild() override;

private:
    void copy();
    // Shows the value's text in its label at the label's width.
    void fit(QLabel *value);

    QString m_code;
    QString m_qduRbn;
    QString m_name;
    QString m_uuid;

    QList<QLabel *> m_headings;
    QList<QLabel *> m_values;
    // The texts the values show when they fit, cut to a readable length.
    QStringList m_shown;
    QToolButton *m_copyButton;
};
