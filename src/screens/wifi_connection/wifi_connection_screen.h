#pragma once

#include "components/titled_page.h"

// Logs in to a logger over the logger's own WiFi access point.
class WifiConnectionScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit WifiConnectionScreen(QWidget *parent = nullptr);
};
