#pragma once

#include "components/titled_page.h"

// Manages one station by its address: log in to the logger the user reaches by its IP address or host name.
class Connect_Via_IP_Address_Screen : public TitledPage
{
    Q_OBJECT

public:
    explicit Connect_Via_IP_Address_Screen(QWidget *parent = nullptr);
};
