#pragma once

#include "database/mc_station_operation.h"

#include <QFrame>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class SwitchButton;

// The card of one saved station on the station list: whether it is active (with its switch), the
// GSM and battery badges, a green tick or a red cross for the last contact, the station's name,
// code and region line, the status line and the saved instant values, and the buttons that connect
// to the station and delete it. It shows what its entry holds when refresh() is called; the screen
// that owns the entry acts on the signals.
//
// A refresh changes only what differs from what the card shows: a new status line is one label's
// text. Styles and palettes are set when the theme changes, and for the outline, the state word and
// the mark only when the selection, the active state or the error changes.
class StationCard : public QFrame
{
    Q_OBJECT

public:
    explicit StationCard(std::shared_ptr<MCStationOperation> entry, QWidget *parent = nullptr);

    const std::shared_ptr<MCStationOperation> &entry() const { return m_entry; }

    // Shows the entry as it is now; the time since the last contact is counted up to now.
    void refresh();

Q_SIGNALS:
    void activeToggled(bool active);
    // A tap on the card outside its controls.
    void tapped();
    void connectRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // What the card shows of its entry, but the value tiles.
    struct Shown
    {
        QString name;
        bool stationActive = false;
        bool switchOn = false;
        bool busy = false;
        QString gsm;
        QString battery;
        QString code;
        QString region;
        QString status;
        bool hasError = false;
        bool selected = false;

        bool operator==(const Shown &) const = default;
    };

    // One value tile's labels.
    struct Tile
    {
        QFrame *frame = nullptr;
        QLabel *channel = nullptr;
        QLabel *code = nullptr;
        QLabel *number = nullptr;
        QLabel *timeAndUnit = nullptr;
    };

    Shown shownNow() const;
    // The tiles show the entry's values: tiles are added or taken away only when the number of
    // values changes; the texts of the others change in place.
    void rebuildValues();
    Tile addTile();
    void applyTileStyle(const Tile &tile) const;
    void applyTheme();
    void applyOutlineStyle();
    void applyStateStyle();
    void applyMarkStyle();

    std::shared_ptr<MCStationOperation> m_entry;
    QLabel *m_state;
    SwitchButton *m_activeSwitch;
    QFrame *m_gsmBadge;
    QLabel *m_gsmText;
    QFrame *m_batteryBadge;
    QLabel *m_batteryText;
    QLabel *m_mark;
    QLabel *m_name;
    QLabel *m_code;
    QLabel *m_region;
    QFrame *m_divider;
    QLabel *m_status;
    QWidget *m_values;
    QVBoxLayout *m_valuesLayout;
    QList<Tile> m_tiles;
    std::optional<Shown> m_shown;
    QToolButton *m_connectButton;
    QToolButton *m_deleteButton;
};
