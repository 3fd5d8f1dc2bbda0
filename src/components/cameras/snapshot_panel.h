#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The snapshot tab of the camera screen: the button that takes a snapshot, with the download's
// progress in kilobytes under its title, and the last snapshot taken (a placeholder before any).
class SnapshotPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SnapshotPanel(QWidget *parent = nullptr);

    // While taking, the button is disabled and says so.
    void showProgress(bool taking, qint64 receivedBytes, qint64 totalBytes);
    // The picture of that file drawn over its box; none shows the placeholder.
    void showPicture(const QString &path);
    void applyTheme();

    // "12/340 KB" for 12,800 of 348,160 bytes: whole kilobytes, rounded down.
    static QString progressText(qint64 receivedBytes, qint64 totalBytes);

Q_SIGNALS:
    void takeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawPicture();

    QPushButton *m_button;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_progress;
    QLabel *m_picture;
    QString m_picturePath;
    bool m_taking = false;
    qint64 m_received = 0;
    qint64 m_total = 0;
};
