#pragma once

#include "components/titled_page.h"

// The logger's firmware update. Opened from the single-station menu; for now a page with its title and the back action.
class SoftwareUpdateScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit SoftwareUpdateScreen(QWidget *parent = nullptr);
};
