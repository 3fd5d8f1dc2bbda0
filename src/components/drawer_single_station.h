#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class ColorThemeSelector;
class DrawerTile;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The side menu of the single-station dashboard: the logo, the functions for the logged-in
// logger that the user's type may use, and the Light/Dark switch. The entry chosen last (kept by
// the process-wide InboxController) is marked, and so is the header of the group that holds it.
// Choosing an entry closes the menu and pushes that function's screen above the dashboard.
// Made anew each time the menu opens, with every group closed.
//
// Entry tiles are named "menuEntry<number>", group headers "menuGroup<Name>" (Station, System,
// Profile, DeviceInteractions); the numbers identify entries, they are not positions.
class DrawerSingleStation : public QWidget
{
    Q_OBJECT

public:
    explicit DrawerSingleStation(QWidget *parent = nullptr);

private:
    struct Line
    {
        DrawerTile *tile = nullptr;
        // The entry's number, or the numbers of a group's entries.
        QList<int> numbers;
        QString groupName;
        QWidget *groupBody = nullptr;
    };

    // Lines for the user type the connected-device holder has now.
    void rebuild();
    void applyTheme();
    void toggleGroup(const QString &name);
    void choose(int number, QWidget *(*makeScreen)());

    QLabel *m_logo;
    QWidget *m_list;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_listLayout;
    QPointer<QWidget> m_content;
    ColorThemeSelector *m_themeSelector;
    QList<Line> m_lines;
    QSet<QString> m_openGroups;
};
