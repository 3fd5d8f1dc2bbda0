#pragma once

#include "components/dialog_handle.h"
#include "database/mc_station_operation.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class BatchRecordCollection;
class ExpansionSection;
struct StationLoginFields;
class LuvoTextFieldDefault;
class MultiConnectionDBManager;
class QScrollArea;
class RequestCanceller;
class ResponsiveRow;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;
class QTimer;
class ScreenTitle;
class StationCard;

// The saved stations, each as a card: added by their logger's address and login, brought up to date
// all at once (the active ones), filtered by code, name or region, switched active or passive,
// deleted, connected to by hand (which opens the station's dashboard), and their workbooks opened;
// the bell opens the alarm watch of every saved station. The side menu is the station list's own (AllStationDrawer).
// Opened from the home screen without arguments; it reads the stations from the saved-stations database after its first
// frame, and every change of a station is written back there.
class MultiConnectionScreen : public QWidget
{
    Q_OBJECT

public:
    using Entries = QList<std::shared_ptr<MCStationOperation>>;

    explicit MultiConnectionScreen(QWidget *parent = nullptr);
    ~MultiConnectionScreen() override;

    // Every saved station, in the database's order, and the ones the filter lets through (the same
    // entries, so a change to one shows in both).
    const Entries &stations() const { return m_stations; }
    const Entries &filteredStations() const { return m_filteredStations; }
    // True until the saved stations have been read (or failed to be) and every card of the list
    // has been made.
    bool isLoading() const { return m_loading || hasCardsToMake(); }
    // True while cards of the list are still being made, a few a frame.
    bool hasCardsToMake() const { return m_madeCards < m_gridEntries.size(); }
    // The time a frame may spend making the cards after the first ones; nothing makes them one a
    // frame (tests look at a list that is still being made).
    static void setCardMakingBudget(std::chrono::nanoseconds budget);
    static std::chrono::nanoseconds defaultCardMakingBudget();
    // True while the current data of the stations is being brought.
    bool isProcessing() const { return m_processing; }

private:
    QCoro::Task<> loadData();
    QCoro::Task<> getDBStations();
    void filterStationNameCodeList(const QString &text);
    void setFilterExpanded(bool expanded);
    void setActive(const std::shared_ptr<MCStationOperation> &entry, bool active);
    // A change the saved stations database did not take, told in words.
    QString notSavedText(const QString &happened, const QString &kept, const QString &failure) const;
    void selectStation(const std::shared_ptr<MCStationOperation> &entry);
    void openFileByName(const QString &path);
    QCoro::Task<> connectToStation(std::shared_ptr<MCStationOperation> entry);
    void askToDelete(const std::shared_ptr<MCStationOperation> &entry);
    QCoro::Task<> deleteSelectedStation(std::shared_ptr<MCStationOperation> entry);
    void addNewStationButton();
    void rememberLogin(const QString &username, const QString &password);
    QCoro::Task<> addNewStation();
    QCoro::Task<> getStationSituation();
    QCoro::Task<> downloadRecordFromDevice();
    QCoro::Task<> handleStation(QString uuid);
    // A refreshed station and its values, written with the others of the same frame.
    void keepRefreshed(const MCStationOperation &entry);
    // Writes the refreshed stations kept so far, those still listed, in one transaction, each as
    // its entry is then (a switch turned meanwhile is not undone).
    void writeRefreshed();
    void setProcessing(bool processing);
    void openNotifications();
    void openMap();
    // The first entry of the station of that uuid, or null when it is not (or no longer) listed.
    std::shared_ptr<MCStationOperation> entryOf(const QString &uuid) const;

    QToolButton *addAppBarAction(const QString &objectName, const QString &text);
    // New cards for the filtered stations: the first lines at once, the rest a few a frame (a card
    // takes milliseconds to make, a list of hundreds would hold the window for seconds).
    void rebuildGrid();
    // Makes cards of the grid's stations for a frame's share of time, at least `atLeast`.
    void makeCards(qsizetype atLeast);
    void addCard(ResponsiveRow *row, const std::shared_ptr<MCStationOperation> &entry);
    // Every card shows its entry as it is now; a card whose entry did not change stays as it is.
    void refreshCards();
    // The entry's card shows it as it is now, at once.
    void refreshCard(const MCStationOperation *entry);
    // The same for the changes of a run, at most once a frame for each card and for a few
    // milliseconds of refreshing a frame: the first change of a frame shows at once while the
    // frame's time lasts; later ones, and those past its time, come together at the next frames.
    void scheduleCardRefresh(const MCStationOperation *entry);
    void refreshScheduledCards();
    // The entry's card shows it and is laid out, for the changes of a run.
    void showOnCard(const MCStationOperation *entry);
    void openDrawer();
    void exit();
    void applyTheme();

    std::unique_ptr<MultiConnectionDBManager> m_dbManager;
    // Declared after the manager it writes to, so that it goes first.
    std::unique_ptr<BatchRecordCollection> m_collection;
    // Stops the requests of "Bring Current Data" when the screen goes.
    RequestCanceller *m_refreshCanceller;
    Entries m_stations;
    Entries m_filteredStations;
    std::shared_ptr<MCStationOperation> m_selectedStation;
    QString m_selectedExcelFile;
    bool m_loading = true;
    bool m_processing = false;
    // A run has ended while changes of it still wait for a frame.
    bool m_endWaitsForCards = false;
    std::shared_ptr<StationLoginFields> m_loginFields;
    DialogHandle m_addStationDialog;

    QWidget *m_appBar;
    QHBoxLayout *m_appBarLayout;
    QToolButton *m_menuButton;
    ScreenTitle *m_title;
    QToolButton *m_notificationsButton;
    QToolButton *m_mapButton;
    QToolButton *m_exitButton;
    QToolButton *m_collectButton;
    QToolButton *m_refreshButton;
    QToolButton *m_addButton;
    QWidget *m_toolbar;
    QHBoxLayout *m_toolbarLayout;
    ExpansionSection *m_filterSection;
    LuvoTextFieldDefault *m_filterField;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QScrollArea *m_scroll;
    QScrollArea *m_toolbarScroll = nullptr;
    QPointer<QWidget> m_grid;
    // The stations the grid shows, in order, and how many of them have their card yet.
    Entries m_gridEntries;
    qsizetype m_madeCards = 0;
    QTimer *m_cardMaker;
    QList<StationCard *> m_cards;
    QHash<const MCStationOperation *, StationCard *> m_cardOf;
    // Cards refreshed in the current frame, and those to refresh when it ends.
    QSet<const MCStationOperation *> m_refreshedThisFrame;
    QSet<const MCStationOperation *> m_scheduledCards;
    QTimer *m_cardTimer;
    // The uuids of the refreshed stations still to write.
    QList<QString> m_unwritten;
    QTimer *m_writeTimer;
    // Nanoseconds spent refreshing cards in the current frame.
    qint64 m_frameSpent = 0;
};
