// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/io/networkmoduleloader.h"

#include "cli/io/failure.h"
#include "text/programfiles.h"
#include "text/translation.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tries each place in turn and returns the first entry point found; each place that fails adds
// "place: reason" to looked, joined by "; ", and the Failure lists them all when none works.
NewNetworkNavigator OpenModule() {
    const std::filesystem::path folder = ProgramFolder();
    const std::vector<std::filesystem::path> places = {
        folder / NetworkModuleName, folder.parent_path() / "lib" / "murmeli" / NetworkModuleName};
    std::string looked;
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        // The error_code form, so a place that cannot be checked counts as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(place, error)) {
            looked +=
                (looked.empty() ? "" : "; ") + place.string() + ": " + Tr("search", "no such file");
            continue;
        }
        // Never closed: its navigator's Qt objects live as long as the run.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A module dlopen refuses and one without the entry symbol both end at dlerror for the
        // reason.
        void* entry = module != nullptr ? ::dlsym(module, NetworkModuleEntry) : nullptr;
        if (entry != nullptr) {
            return reinterpret_cast<NewNetworkNavigator>(entry);
        }
        const char* why = ::dlerror();
        looked +=
            (looked.empty() ? "" : "; ") + place.string() + ": " +
            (why != nullptr ? std::string(why) : Tr("search", "not a module of this program"));
    }
    throw Failure(Args(Tr("search", "cannot open the network module %1 that search needs (%2)"),
                       {NetworkModuleName, looked}));
}

} // namespace

std::unique_ptr<SearchNavigator> OpenNetworkNavigator(const NetworkNavigator::Handlers& handlers,
                                                      std::chrono::milliseconds timeLimit) {
    // A function-local static, so OpenModule runs at the first call only; if it throws, the static
    // is left uninitialized and the next call tries again.
    static const NewNetworkNavigator make = OpenModule();
    // The time limit reaches the module as a count of milliseconds.
    return std::unique_ptr<SearchNavigator>(make(handlers, timeLimit.count()));
}
