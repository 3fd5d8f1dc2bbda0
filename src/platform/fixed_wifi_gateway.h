#pragma once

#include "platform/wifi_gateway.h"

// A wireless gateway for tests and the screenshot tool: gives what it was told to.
class FixedWifiGateway : public WifiGateway
{
public:
    explicit FixedWifiGateway(Result<std::optional<QString>> answer = std::optional<QString>());

    Result<std::optional<QString>> gatewayAddress() override;

    void setAnswer(Result<std::optional<QString>> answer) { m_answer = std::move(answer); }
    int queries() const { return m_queries; }

private:
    Result<std::optional<QString>> m_answer;
    int m_queries = 0;
};
