// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The twins of a piece of fast code that this processor runs, for the tests that hold each
// of them against the portable one. Those it lacks are named on standard output, so that a
// run says what it could not test here.

#include "text/processor.h"

#include <cstddef>
#include <iostream>
#include <vector>

template <std::size_t N>
std::vector<Twin> RunnableTwins(const Twin (&twins)[N], const char* piece) {
    std::vector<Twin> runnable;
    for (const Twin twin : twins) {
        if (Has(AskProcessor(), twin)) {
            runnable.push_back(twin);
        } else {
            std::cout << "[ skipped  ] " << piece << ": the " << TwinName(twin)
                      << " twin (this processor lacks it)\n";
        }
    }
    return runnable;
}
