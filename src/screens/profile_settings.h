#pragma once

#include "components/titled_page.h"

// The profile of the user logged in to the logger. Opened from the single-station menu; for now a page with its title and the back action.
class ProfileSettings : public TitledPage
{
    Q_OBJECT

public:
    explicit ProfileSettings(QWidget *parent = nullptr);
};
