/*
 * Answers every gateway query with the stored result and counts how many queries came.
 */
#include "platform/fixed_wifi_gateway.h"

FixedWifiGateway::FixedWifiGateway(Result<std::optional<QString>> answer)
    : m_answer(std::move(answer))
{ }

Result<std::optional<QString>> FixedWifiGateway::gatewayAddress()
{
    ++m_queries;
    return m_answer;
}
