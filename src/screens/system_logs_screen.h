#pragma once

#include "components/titled_page.h"

// The logger's system logs. Opened from the single-station menu; for now a page with its title and the back action.
class SystemLogsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit SystemLogsScreen(QWidget *parent = nullptr);
};
