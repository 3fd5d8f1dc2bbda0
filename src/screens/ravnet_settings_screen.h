#pragma once

#include "components/titled_page.h"

// The logger's data-forwarding settings. Opened from the single-station menu; for now a page with its title and the back action.
class RavnetSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit RavnetSettingsScreen(QWidget *parent = nullptr);
};
