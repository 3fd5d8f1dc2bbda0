#pragma once

#include "components/titled_page.h"

// The logger's system settings. Opened from the single-station menu; for now a page with its title and the back action.
class SystemSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit SystemSettingsScreen(QWidget *parent = nullptr);
};
