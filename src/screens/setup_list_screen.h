#pragma once

#include "components/titled_page.h"

// The logger's measurement setups. Opened from the single-station menu; for now a page with its title and the back action.
class Setup_List_Screen : public TitledPage
{
    Q_OBJECT

public:
    explicit Setup_List_Screen(QWidget *parent = nullptr);
};
