/*
 * Gives the abstract gateway interface its one out-of-line virtual destructor.
 */
#include "platform/wifi_gateway.h"

WifiGateway::~WifiGateway() = default;
