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

void RemovePendingAndStop(int signal) {
    if (PendingPath[0] != '\0') {
        unlink(PendingPath);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchForInterrupts(const std::string& temporary) {
    if (temporary.size() > PATH_MAX) {
        return;
    }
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
    if (path == "-") {
        file_ = std::tmpfile();
        if (file_ == nullptr) {
            throw Failure("cannot write standard output: no temporary file: " + ErrorText(errno));
        }
        return;
    }
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    std::string hidden = "."; // built in steps: GCC 12 misreads "." + string
    hidden += target.filename().string();
    hidden += ".partial-XXXXXX";
    std::string pattern = (folder / hidden).string();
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
        Discard();
        throw Failure("cannot write " + path + ": " + ErrorText(error));
    }
}

StagedOutput::~StagedOutput() {
    Discard();
}

void StagedOutput::Commit() {
    if (temporary_.empty()) {
        std::rewind(file_);
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            WriteOutput(std::string_view(buffer, n));
        }
        if (std::ferror(file_)) {
            throw Failure("cannot write standard output: the temporary file: " + ErrorText(errno));
        }
        FinishOutput();
        Discard();
        return;
    }
    // A new file gets the permissions any other new file would (mkstemp's are 0600).
    const mode_t mask = umask(0);
    umask(mask);
    const bool written = std::fflush(file_) == 0 && fchmod(fileno(file_), 0666 & ~mask) == 0 &&
                         fsync(fileno(file_)) == 0;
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
    temporary_.clear();
    StopWatching();
}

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
