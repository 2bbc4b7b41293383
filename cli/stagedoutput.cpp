/*
 * Stages output in a temporary file and puts it in place on Commit. For a regular file or a new
 * path the temporary is a hidden file beside the target, renamed over it; for standard output
 * ("-") or an existing file that is neither a regular file nor a folder, it is an unnamed tmpfile
 * whose contents Commit copies out. While a named temporary exists, SIGINT, SIGTERM and SIGHUP
 * remove it through a fixed path buffer the handler reads. Discard, also run by the destructor,
 * closes the file and removes a temporary left over.
 */
#include "cli/stagedoutput.h"

#include "cli/failure.h"
#include "cli/output.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file to remove when the program is interrupted (one at a time).
char PendingPath[PATH_MAX + 1] = {};

// Resets the default action and raises the signal again, so the program ends by that signal after
// the file is gone.
void RemovePendingAndStop(int signal) {
    if (PendingPath[0] != '\0') {
        unlink(PendingPath);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchForInterrupts(const std::string& temporary) {
    // A path too long for the buffer gets no handlers, and is not removed on an interrupt.
    if (temporary.size() > PATH_MAX) {
        return;
    }
    // A fixed array, so the handler reads it without allocating.
    std::memcpy(PendingPath, temporary.c_str(), temporary.size() + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, RemovePendingAndStop);
    }
}

void StopWatching() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    PendingPath[0] = '\0';
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

} // namespace

StagedOutput::StagedOutput(const std::string& path)
    : path_(path), name_(path == "-" ? "standard output" : path) {
    struct stat info {};
    const bool exists = path != "-" && stat(path.c_str(), &info) == 0;
    if (path == "-" || (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
        file_ = std::tmpfile();
        if (file_ == nullptr) {
            throw Failure("cannot write " + name_ + ": no temporary file: " + ErrorText(errno));
        }
        return;
    }
    if (exists) {
        // Its permission bits, for Commit to give the new file.
        mode_ = info.st_mode & 07777;
        std::error_code error;
        // Following links, the rename replaces the file a link points to, not the link; if that
        // fails, the path as given is used.
        const std::filesystem::path target = std::filesystem::canonical(path, error);
        if (!error) {
            path_ = target.string();
        }
    }
    const std::filesystem::path target(path_);
    std::string hidden = "."; // built in steps: GCC 12 misreads "." + string
    hidden += target.filename().string();
    hidden += ".partial-XXXXXX";
    // "out/book.wav" gives "out/.book.wav.partial-XXXXXX", whose Xs mkstemp replaces; in the same
    // folder, the rename stays on one file system.
    std::string pattern = (target.parent_path() / hidden).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        throw Failure("cannot write " + path + ": " + ErrorText(errno));
    }
    temporary_ = pattern;
    WatchForInterrupts(temporary_);
    file_ = fdopen(descriptor, "w+b");
    if (file_ == nullptr) {
        const int error = errno;
        close(descriptor);
        // Removes the temporary mkstemp created.
        Discard();
        throw Failure("cannot write " + path + ": " + ErrorText(error));
    }
}

StagedOutput::~StagedOutput() {
    Discard();
}

void StagedOutput::Commit() {
    if (temporary_.empty()) {
        CopyToDestination();
        Discard();
        return;
    }
    // The file keeps its permissions; a new one gets those any other new file would
    // (mkstemp's are 0600).
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = mode_ ? *mode_ : 0666 & ~mask;
    const bool written =
        std::fflush(file_) == 0 && fchmod(fileno(file_), mode) == 0 && fsync(fileno(file_)) == 0;
    // Kept apart: fclose would overwrite the errno of a failed flush.
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (!written || !closed) {
        Discard();
        throw Failure("cannot write " + path_ + ": " +
                      ErrorText(written ? closeError : flushError));
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw Failure("cannot write " + path_ + ": " + ErrorText(error));
    }
    // Cleared so the destructor's Discard leaves the renamed file alone.
    temporary_.clear();
    StopWatching();
}

// Rewinds and copies in 64 KiB blocks, through WriteOutput for "-" or into the existing file
// opened for writing.
void StagedOutput::CopyToDestination() {
    std::rewind(file_);
    std::FILE* destination = nullptr;
    if (path_ != "-") {
        destination = std::fopen(path_.c_str(), "wb");
        if (destination == nullptr) {
            throw Failure("cannot write " + name_ + ": " + ErrorText(errno));
        }
    }
    char buffer[65536];
    std::size_t n = 0;
    bool written = true;
    // Stops at the first short write.
    while (written && (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        if (destination == nullptr) {
            WriteOutput(std::string_view(buffer, n));
        } else {
            written = std::fwrite(buffer, 1, n, destination) == n;
        }
    }
    const int error = errno;
    if (std::ferror(file_)) {
        if (destination != nullptr) {
            std::fclose(destination);
        }
        throw Failure("cannot write " + name_ + ": the temporary file: " + ErrorText(error));
    }
    if (destination == nullptr) {
        FinishOutput();
    } else if (std::fclose(destination) != 0 || !written) {
        // The error of fclose when the writes went through, else the one kept after the loop.
        throw Failure("cannot write " + name_ + ": " + ErrorText(written ? errno : error));
    }
}

// Can be called again: each part resets what it has released.
void StagedOutput::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
        StopWatching();
    }
}
