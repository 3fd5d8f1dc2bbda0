#pragma once

#include "apimodels/device_setup.h"
#include "components/empty_screen_wrapper.h"

#include <QCoroTask>
#include <QList>

class PacedBuilder;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ResponsiveRow;

// The measurement setups of the connected logger, the active one first, as cards. From here a setup
// is added or edited in the wizard, activated or deactivated, its channel offsets changed or its
// totalizer readings edited. Opened without arguments from the single-station menu.
class Setup_List_Screen : public Empty_Screen_Wrapper
{
    Q_OBJECT

public:
    enum class State { Loading, Loaded, Failed, NotAllowed };
    Q_ENUM(State)

    // The most cards shown: far more setups than a logger keeps, and few enough that the page of
    // tall cards stays quick to lay out again. A longer list shows its newest setups (the logger
    // lists them oldest first, so the one just made is among them) and a note of how many it has.
    static constexpr int maximumCards = 100;

    explicit Setup_List_Screen(QWidget *parent = nullptr);

    // The setups of the last successful load, in the logger's order.
    const QList<DeviceSetup> &setupList() const { return m_setupList; }
    // The setups on the cards, in display order.
    const QList<DeviceSetup> &shownSetups() const { return m_shownSetups; }
    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    // True while cards of the loaded list are still being made, a few each frame.
    bool isMakingCards() const;

    // Brings the active setup to the top by swapping it with the first one; the others keep their
    // order. With several active setups the last one found ends up first. Stable: a second call
    // changes nothing.
    static void bringActiveToTop(QList<DeviceSetup> &setups);
    // The setups a list of the logger's shows, in display order: the newest maximumCards of them,
    // the active one in the place of the oldest of those when it is older still.
    static QList<DeviceSetup> shownSetups(const QList<DeviceSetup> &setups);

private:
    // Where the logger lists the active setup that is older than the newest maximumCards; -1 when
    // the active setup is among them, or there is none.
    static qsizetype olderActiveIndex(const QList<DeviceSetup> &setups);
    QCoro::Task<> getSetupList();
    QCoro::Task<> addSetup();
    QCoro::Task<> openWizard(QString title);
    // Reads the setup's whole document into the holder in edit mode, then opens the wizard, or the
    // offset screen when forOffsets.
    QCoro::Task<> openDetail(QString setupId, bool forOffsets);
    void askToChangeState(const DeviceSetup &setup);
    QCoro::Task<> changeToActiveOrPassive(QString setupId, bool isActive);
    void openTotalizer(const DeviceSetup &setup);
    // Reloads when a screen this one opened came back with true.
    void reloadOn(const QVariant &result);
    bool isShown() const;
    void rebuild();
    QWidget *loadingBox();
    QWidget *failureBox();
    QWidget *cards();
    void addCard(qsizetype index);
    void applyTheme();

    QList<DeviceSetup> m_setupList;
    QList<DeviceSetup> m_shownSetups;
    State m_state = State::Loading;
    QString m_failure;

    QPushButton *m_addButton;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    // The cards are made a few a frame into the pairs of m_cardPairs; m_cardRow takes the next one.
    PacedBuilder *m_cardBuilder;
    QVBoxLayout *m_cardPairs = nullptr;
    ResponsiveRow *m_cardRow = nullptr;
};
