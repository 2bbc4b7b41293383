// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network navigator as a module of its own (murmeli_netsearch.so) for murmeli-cli: the
// tool links no Qt Network and opens the module only when search runs, so that every other
// command starts as a program of Qt Core alone does. The module's one entry,
// NetworkModuleEntry, makes a NetworkNavigator with the handlers and time limit given; the
// navigator stays the caller's (deleted through SearchNavigator).

#include "netsearch/networknavigator.h"

inline constexpr char NetworkModuleName[] = "murmeli_netsearch.so";
inline constexpr char NetworkModuleEntry[] = "MurmeliNewNetworkNavigator";

using NewNetworkNavigator = SearchNavigator* (*)(const NetworkNavigator::Handlers& handlers,
                                                 long long timeLimitMilliseconds);
