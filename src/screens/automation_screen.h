#pragma once

#include "components/titled_page.h"

// The logger's gate controller. Opened from the single-station menu; for now a page with its title and the back action.
class AutomationScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit AutomationScreen(QWidget *parent = nullptr);
};
