#pragma once

#include "components/titled_page.h"

// The dashboard of the logger the user has logged in to. For now a page with the logged-in user's
// name as its title and the back arrow.
class Device_Info_Screen : public TitledPage
{
    Q_OBJECT

public:
    explicit Device_Info_Screen(QWidget *parent = nullptr);
};
