#pragma once

#include "components/titled_page.h"

class DeviceLoginCard;

// Log in to a logger the user reaches by its IP address or host name. Starts prefilled with the
// address, user name and password typed last.
class Connect_Via_IP_Address_Screen : public TitledPage
{
    Q_OBJECT

public:
    explicit Connect_Via_IP_Address_Screen(QWidget *parent = nullptr);

    DeviceLoginCard *loginCard() const { return m_card; }

private:
    DeviceLoginCard *m_card;
};
