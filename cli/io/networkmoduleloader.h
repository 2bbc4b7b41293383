// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network navigator of murmeli-cli search, from its module (netsearch/networkmodule.h):
// the module is opened at the first call, from beside the program (the build folder) or
// from the program's private folder PREFIX/lib/murmeli, and stays open for the run.

#include "netsearch/networkmodule.h"

#include <chrono>
#include <memory>

// A navigator with the handlers and time limit; a Failure naming each place looked in when
// the module cannot be opened.
std::unique_ptr<SearchNavigator> OpenNetworkNavigator(const NetworkNavigator::Handlers& handlers,
                                                      std::chrono::milliseconds timeLimit);
