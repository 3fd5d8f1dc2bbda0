#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The last step of the setup wizard: the whole held document, read-only, in three cards (general
// information, sensors and virtual sensors, channels) with every code turned into its name. A channel
// whose source sensor is missing or of an unknown type says so in red; nothing here stops the wizard
// from saving. It rebuilds whenever the holder notifies.
class Step5_VerifyAndSave : public QWidget
{
    Q_OBJECT

public:
    explicit Step5_VerifyAndSave(QWidget *parent = nullptr);

    // The stored end-of-day time as the summary shows it: local, "HH:mm"; a text that is no time of
    // day is shown as stored.
    static QString utcFormat(const QString &stored);

private:
    void rebuild();
    QWidget *generalInformation();
    QWidget *sensors();
    QWidget *channels();

    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
};
