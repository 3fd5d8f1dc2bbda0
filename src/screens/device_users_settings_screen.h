#pragma once

#include "components/titled_page.h"

// The logger's users. Opened from the single-station menu; for now a page with its title and the back action.
class DeviceUsersSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit DeviceUsersSettingsScreen(QWidget *parent = nullptr);
};
