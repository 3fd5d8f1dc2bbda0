#pragma once

#include "components/titled_page.h"

// The station identity settings of the logger. Opened from the single-station menu; for now a page with its title and the back action.
class StationSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit StationSettingsScreen(QWidget *parent = nullptr);
};
