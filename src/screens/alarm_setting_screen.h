#pragma once

#include "components/titled_page.h"

// The logger's alarm settings. Opened from the single-station menu; for now a page with its title and the back action.
class AlarmSettingScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit AlarmSettingScreen(QWidget *parent = nullptr);
};
