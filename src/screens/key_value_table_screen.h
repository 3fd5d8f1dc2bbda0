#pragma once

#include "components/titled_page.h"

// The logger's key/value rating tables. Opened from the single-station menu; for now a page with its title and the back action.
class KeyValueTableScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit KeyValueTableScreen(QWidget *parent = nullptr);
};
