// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the word list benchmarks share: the resident memory of the process, and a message
// sink that keeps nothing, so that long benchmark loops do not grow it.

#include "output/messages.h"

#include <fstream>
#include <string>
#include <unistd.h>

// Resident set size of this process in megabytes.
inline double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

class SilentMessages : public MessageSink {
public:
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
};
