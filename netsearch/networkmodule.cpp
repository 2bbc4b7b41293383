// SPDX-License-Identifier: GPL-3.0-or-later
#include "netsearch/networkmodule.h"

extern "C" __attribute__((visibility("default"))) SearchNavigator*
MurmeliNewNetworkNavigator(const NetworkNavigator::Handlers& handlers,
                           long long timeLimitMilliseconds) {
    return new NetworkNavigator(handlers, std::chrono::milliseconds(timeLimitMilliseconds));
}

// The entry's type is the one the tool calls it by.
static_assert(std::is_same_v<decltype(&MurmeliNewNetworkNavigator), NewNetworkNavigator>);
