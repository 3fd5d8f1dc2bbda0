#pragma once

#include <QWidget>

class ColorThemeSelector;
class QLabel;

// The side menu of the station list: the logo and, at its bottom, the Light/Dark switch. Like the
// single-station menu it finds (or makes, the first time in the run) the process-wide menu
// selection holder, and leaves its selection alone. Made anew each time the menu opens.
class AllStationDrawer : public QWidget
{
    Q_OBJECT

public:
    explicit AllStationDrawer(QWidget *parent = nullptr);

    ColorThemeSelector *themeSelector() const { return m_themeSelector; }

private:
    void applyTheme();

    QLabel *m_logo;
    ColorThemeSelector *m_themeSelector;
};
