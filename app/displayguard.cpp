// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displayguard.h"

#include <QMessageLogContext>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, just like a missing one.
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

// Whether the platform list (names separated by ';') names a platform of the given kind.
bool Names(const std::string& platforms, std::string_view kind) {
    // Looping while start <= size also tests the last segment. For "wayland;xcb", the segments are
    // "wayland" and then "xcb" (start 8, end 11), after which start reaches 12 and the loop stops.
    // Matching is by prefix, so "wayland-egl" counts as Wayland.
    for (std::size_t start = 0; start <= platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        if (std::string_view(platforms).substr(start, end - start).starts_with(kind)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A message held back while the application object is made, with copies of its context.
struct Held {
    // The context's strings are copied into QByteArrays so that they still exist when the message
    // is replayed.
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// One instance is shared by the handler and by the guard. The mutex is there because Qt may call
// the handler from any thread.
struct GuardState {
    std::mutex guard;
    DisplaySetting setting;
    QtMessageHandler previous = nullptr;
    std::vector<Held> held;
    bool holding = false;
};

GuardState& State() {
    static GuardState state;
    return state;
}

QByteArray Copy(const char* text) {
    return text != nullptr ? QByteArray(text) : QByteArray();
}

// Hands the messages held back to the previous handler and takes the guard's handler away.
// The caller holds the state's lock.
void ReleaseHeld(GuardState& state) {
    // After the first release, holding is false, so a later Release or the destructor does
    // nothing.
    if (!state.holding) {
        return;
    }
    state.holding = false;
    // The previous handler is reinstalled before the replay, so any message logged during the
    // replay goes to it directly.
    qInstallMessageHandler(state.previous);
    // The exchange empties the held list before the loop replays it.
    for (const Held& held : std::exchange(state.held, {})) {
        // A null copy becomes nullptr again, so the replayed context has the same missing fields
        // as the original.
        const QMessageLogContext context(
            held.file.isNull() ? nullptr : held.file.constData(), held.line,
            held.function.isNull() ? nullptr : held.function.constData(),
            held.category.isNull() ? nullptr : held.category.constData());
        state.previous(held.type, context, held.text);
    }
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    GuardState& state = State();
    std::unique_lock lock(state.guard);
    // The line is written and the process exits with status 1 through _Exit, which skips exit
    // handlers. The held messages are dropped.
    if (type == QtFatalMsg && text.contains(QLatin1String("Qt platform plugin"))) {
        // Qt found no platform it could start and would abort now.
        std::fputs(NoDisplayMessage(state.setting).c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The previous handler is copied before the release and the lock is dropped before calling it,
    // because Qt's handler ends the process on a fatal message.
    if (type == QtFatalMsg || !state.holding) {
        // Any other fatal end is Qt's own, told after what came before it.
        const QtMessageHandler previous = state.previous;
        ReleaseHeld(state);
        lock.unlock();
        previous(type, context, text);
        return;
    }
    // In every other case, while the guard is still holding, the message is kept in order for
    // Release.
    state.held.push_back({type, Copy(context.file), context.line, Copy(context.function),
                          Copy(context.category), text});
}

} // namespace

DisplaySetting DisplaySetting::Read(int argc, const char* const* argv) {
    DisplaySetting setting;
    setting.display = Variable("DISPLAY");
    setting.waylandDisplay = Variable("WAYLAND_DISPLAY");
    setting.platform = Variable("QT_QPA_PLATFORM");
    if (setting.display) {
        setting.displayFrom = "DISPLAY=" + *setting.display;
    }
    if (setting.platform) {
        setting.platformFrom = "QT_QPA_PLATFORM";
    }
    // Qt's options, with one dash or two, their value next or after "=" (the command line
    // has been checked before); an option given on the command line wins over the variable.
    for (int i = 1; i < argc; ++i) {
        // Each option found overrides the variable and any earlier option, so the last one given
        // wins.
        std::string_view arg = argv[i];
        if (arg.size() < 2 || arg[0] != '-') {
            continue;
        }
        arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (name != "platform" && name != "display") {
            continue;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            // The value is the next argument, and i skips it so it is not read as an option.
            value = argv[++i];
        }
        if (name == "platform") {
            setting.platform = value;
            setting.platformFrom = "-platform";
        } else {
            setting.display = value;
            setting.displayFrom = "-display " + value;
        }
    }
    return setting;
}

std::string NoDisplayMessage(const DisplaySetting& setting) {
    const std::string how = "; run it in a desktop session, over 'ssh -X', or on a virtual "
                            "display: xvfb-run murmeli\n";
    // With no platform named, Qt chooses for itself, so both kinds are possible. A platform such
    // as "offscreen" matches neither, and the message names that platform and where it came from.
    const bool x = !setting.platform || Names(*setting.platform, "xcb");
    const bool wayland = !setting.platform || Names(*setting.platform, "wayland");
    if (!x && !wayland) {
        return "murmeli: Qt could not start the platform '" + setting.platform.value_or("") +
               "' named by " + setting.platformFrom + how;
    }
    std::string named;
    // Only the settings of the kinds that apply are named. For example, platform "xcb" leaves
    // WAYLAND_DISPLAY out.
    if (x && setting.display) {
        named = setting.displayFrom;
    }
    if (wayland && setting.waylandDisplay) {
        named +=
            (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + *setting.waylandDisplay;
    }
    if (named.empty()) {
        // With no platform and neither variable set, the message says that neither DISPLAY nor
        // WAYLAND_DISPLAY is set.
        const std::string missing = x && wayland ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                                    : x          ? "DISPLAY is not set"
                                                 : "WAYLAND_DISPLAY is not set";
        return "murmeli: no display: " + missing + how;
    }
    // A display was named but could not be opened.
    return "murmeli: cannot open the display (" + named +
           "): no display server answers there, or it refused the connection" + how;
}

DisplayGuard::DisplayGuard(DisplaySetting setting) {
    GuardState& state = State();
    const std::lock_guard lock(state.guard);
    state.setting = std::move(setting);
    state.holding = true;
    // The state is filled in before the handler is installed, so Hold finds the setting. The
    // handler it replaces is kept for forwarding and for restoring later.
    state.previous = qInstallMessageHandler(Hold);
}

DisplayGuard::~DisplayGuard() {
    // The destructor releases as well, so messages still held are not lost when Release was never
    // called.
    Release();
}

void DisplayGuard::Release() {
    GuardState& state = State();
    const std::lock_guard lock(state.guard);
    ReleaseHeld(state);
}
