#pragma once

#include "database/mc_station_operation.h"

#include <QWidget>

class QLabel;
class QTabWidget;
class StationPhotoManager;

// A saved station in detail, as the map shows it: its identity, position, GSM and battery on the
// dashboard's cards; its saved instant values; and its photos. It fills the window, above the map,
// so that the photos can open full screen above it and come back to it.
class StationDetailSheet : public QWidget
{
    Q_OBJECT

public:
    // How the sheet was opened: the label of its photo tab differs.
    enum class Opener {
        Marker,
        Drawer,
    };

    StationDetailSheet(const MCStationOperation &entry, Opener opener, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    // The photo tab's manager, made the first time the tab is shown.
    StationPhotoManager *photoManager() const { return m_photos; }

    static constexpr int detailTab = 0;
    static constexpr int instantValueTab = 1;
    static constexpr int photoTab = 2;

private:
    QWidget *detailPage() const;
    QWidget *instantValuePage() const;
    void showPhotosWhenAsked(int tab);
    void applyTheme();

    MCStationOperation m_entry;
    QLabel *m_title;
    QTabWidget *m_tabs;
    QWidget *m_photoPage;
    StationPhotoManager *m_photos = nullptr;
};
