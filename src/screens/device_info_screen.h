#pragma once

#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QWidget>

struct StationSettings;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ScreenTitle;

// The live status dashboard of the logger the user logged in to. It shows what the
// connected-device holder holds and fills the holder itself: once after its first frame and on
// every Refresh it reads the instant values, the station settings (writing the station's identity
// into its record database) and the device status, in that order. The menu button opens the
// single-station menu; Exit leaves the logger and returns to the screen that opened the dashboard.
class Device_Info_Screen : public QWidget
{
    Q_OBJECT

public:
    explicit Device_Info_Screen(QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }

private:
    // The load sequence; also the Refresh action.
    QCoro::Task<> getDeviceStatus();
    // Writes the station row on a worker and reports a failure; the caller goes on at once.
    QCoro::Task<> updateStationOnDB(StationSettings settings);
    void setLoading(bool loading);
    void openDrawer();
    void exit();
    // The cards in their responsive rows, under the app bar.
    void buildCards();
    // Shows the holder's user name in the title; the cards follow the holder by themselves.
    void rebuild();
    void applyTheme();
    // True while the dashboard is one of its navigator's screens.
    bool isShown() const;

    bool m_isLoading = false;
    QWidget *m_appBar;
    QToolButton *m_menuButton;
    ScreenTitle *m_title;
    QToolButton *m_refreshButton;
    QToolButton *m_exitButton;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QScrollArea *m_scroll = nullptr;
    // The station row written last, so that the next write lands after it.
    QFuture<Result<void>> m_stationWrite;
};
