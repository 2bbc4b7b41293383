// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/speechprocess.h"

#include "cli/io/failure.h"
#include "cli/io/interruptguard.h"
#include "cli/speech/speechsynth.h"
#include "text/translation.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free,
              "the position is shared with the child through plain memory");

// A message through the pipe: its kind, the length of its body (native byte order: both
// ends are this program on this machine), the body.
constexpr char VoiceReady = 'V'; // sample rate (int32), then the language
constexpr char Audio = 'A';      // 16-bit samples
constexpr char Failed = 'F';     // the failure's message
constexpr char Done = 'D';
constexpr std::size_t HeadBytes = 1 + sizeof(std::uint32_t);
constexpr std::size_t KeptLibraryOutput = 4096;
constexpr std::size_t AudioPieceSamples = 32768;
constexpr std::size_t ReadBytes = 1 << 18; // the most the parent reads at once

std::string ErrorText(int error) {
    return SystemErrorText(error);
}

// The parts of a message go in one write, as they lie (a piece of audio is not copied).
void Send(int fd, char kind, std::string_view head, const void* body, std::size_t size) {
    char start[HeadBytes] = {kind};
    const auto length = static_cast<std::uint32_t>(head.size() + size);
    std::memcpy(start + 1, &length, sizeof length);
    iovec parts[3] = {{start, HeadBytes},
                      {const_cast<char*>(head.data()), head.size()},
                      {const_cast<void*>(body), size}};
    iovec* part = parts;
    int count = 3;
    while (count > 0) {
        const ssize_t n = writev(fd, part, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            _exit(1); // the parent is gone
        }
        auto left = static_cast<std::size_t>(n);
        while (count > 0 && left >= part->iov_len) {
            left -= part->iov_len;
            ++part;
            --count;
        }
        if (count > 0) {
            part->iov_base = static_cast<char*>(part->iov_base) + left;
            part->iov_len -= left;
        }
    }
}

template <typename Number> std::string_view Bytes(const Number& number) {
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

// The child: the library, the voice, the speech; never returns.
[[noreturn]] void RunChild(int out, int said, pid_t parent, std::atomic<std::uint64_t>* reached,
                           const SpeechProcess::Voice& voice,
                           const SpeechProcess::TextFor& textFor) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(1);
    }
    InterruptGuard::InheritedDispositions();
    signal(SIGPIPE, SIG_DFL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
    }
    dup2(said, STDOUT_FILENO);
    dup2(said, STDERR_FILENO);
    try {
        SpeechSynth synth(voice.dataFolder);
        synth.SetVoice(voice.name);
        if (voice.rate != 0) {
            synth.SetRate(voice.rate);
        }
        if (voice.pitch >= 0) {
            synth.SetPitch(voice.pitch);
        }
        const auto rate = static_cast<std::int32_t>(synth.SampleRate());
        const std::string language = synth.Language();
        Send(out, VoiceReady, Bytes(rate), language.data(), language.size());
        const std::string text = textFor(language);
        // The library hands over some 60 ms of audio at a time; sent in pieces of some
        // 1.5 s instead, the parent wakes up far less often (still every few milliseconds).
        // The position goes to the shared word as soon as the library reports it: it is
        // there to read after a crash, and costs the parent no wake-up.
        std::vector<std::int16_t> pending;
        const auto sendPending = [&] {
            Send(out, Audio, {}, pending.data(), pending.size() * sizeof pending[0]);
            pending.clear();
        };
        synth.Speak(text,
                    [&](const std::int16_t* samples, std::size_t count, std::size_t position) {
                        // At once, so that a crash is placed as near as it can be.
                        reached->store(position, std::memory_order_relaxed);
                        pending.insert(pending.end(), samples, samples + count);
                        if (pending.size() >= AudioPieceSamples) {
                            sendPending();
                        }
                    });
        sendPending();
        Send(out, Done, {}, nullptr, 0);
    } catch (const std::exception& failure) {
        const std::string text = failure.what();
        Send(out, Failed, {}, text.data(), text.size());
    }
    _exit(0);
}

// The last line with text of what the library wrote.
std::string LastLine(const std::string& output) {
    std::size_t end = output.find_last_not_of(" \r\n\t");
    if (end == std::string::npos) {
        return {};
    }
    const std::size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1,
                         end + 1 - (start == std::string::npos ? 0 : start + 1));
}

} // namespace

SpeechProcess::SpeechProcess(const Voice& voice, TextFor textFor, int hangSeconds)
    : hangSeconds_(hangSeconds) {
    StartChild(voice, textFor);
    AwaitVoice(voice);
}

void SpeechProcess::StartChild(const Voice& voice, const TextFor& textFor) {
    int out[2];
    int said[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        const std::string reason = ErrorText(errno);
        throw Failure(Args(Tr("speech", "cannot start the speech synthesiser: %1"), {reason}));
    }
    if (pipe2(said, O_CLOEXEC) != 0) {
        const int error = errno;
        close(out[0]);
        close(out[1]);
        throw Failure(
            Args(Tr("speech", "cannot start the speech synthesiser: %1"), {ErrorText(error)}));
    }
    // Room for a second of audio and more: the child runs ahead while the parent writes.
    fcntl(out[1], F_SETPIPE_SZ, 1 << 20);
    const pid_t parent = getpid();
    child_ = fork();
    if (child_ == 0) {
        close(out[0]);
        close(said[0]);
        RunChild(out[1], said[1], parent, reached_.word, voice, textFor);
    }
    const int forkError = errno;
    close(out[1]);
    close(said[1]);
    messages_ = out[0];
    said_ = said[0];
    if (child_ < 0) {
        close(messages_);
        close(said_);
        throw Failure(
            Args(Tr("speech", "cannot start the speech synthesiser: %1"), {ErrorText(forkError)}));
    }
    InterruptGuard::WatchChild(child_);
}

void SpeechProcess::AwaitVoice(const Voice& voice) {
    // A constructor that throws has no destructor run: the child and the pipes go here.
    const auto fail = [this](const std::string& message) {
        Reap(true);
        close(messages_);
        close(said_);
        throw Failure(message);
    };
    const std::string loading = Args(
        Tr("speech", "the speech synthesiser failed while loading the voice '%1': "), {voice.name});
    std::optional<Message> ready;
    try {
        ready = Next();
    } catch (const Stopped& stopped) {
        fail(loading + stopped.what);
    }
    if (!ready) {
        bool crashed = false;
        fail(loading + Ended(crashed));
    }
    if (ready->kind == Failed) {
        fail(WithLibraryOutput(std::string(ready->body)));
    }
    if (ready->kind != VoiceReady || ready->body.size() < sizeof(std::int32_t)) {
        fail(Tr("speech", "the speech synthesiser sent what it should not"));
    }
    std::int32_t rate = 0;
    std::memcpy(&rate, ready->body.data(), sizeof rate);
    sampleRate_ = rate;
    language_ = ready->body.substr(sizeof rate);
}

SpeechProcess::SharedPosition::SharedPosition() {
    void* shared = mmap(nullptr, sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        const std::string reason = ErrorText(errno);
        throw Failure(Args(Tr("speech", "cannot start the speech synthesiser: %1"), {reason}));
    }
    word = new (shared) std::atomic<std::uint64_t>(0);
}

SpeechProcess::SharedPosition::~SharedPosition() {
    munmap(word, sizeof *word);
}

std::size_t SpeechProcess::Position() const {
    return static_cast<std::size_t>(reached_.word->load(std::memory_order_relaxed));
}

SpeechProcess::~SpeechProcess() {
    Reap(true);
    close(messages_);
    close(said_);
}

void SpeechProcess::Stop() {
    Reap(true);
}

void SpeechProcess::Receive(const Sink& sink) {
    std::vector<std::int16_t> samples;
    for (;;) {
        const std::optional<Message> message = Next();
        if (!message) {
            bool crashed = false;
            std::string what = Ended(crashed);
            GiveUp(std::move(what), crashed);
        }
        if (message->kind == Done) {
            // What the library wrote on the way is its noise on a speech that worked: it
            // goes with the child, and is shown only with a failure.
            Reap(false);
            return;
        }
        if (message->kind == Failed) {
            GiveUp(WithLibraryOutput(std::string(message->body)));
        }
        if (message->kind != Audio) {
            GiveUp("it sent what it should not");
        }
        samples.resize(message->body.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), message->body.data(), samples.size() * sizeof(std::int16_t));
        sink(samples.data(), samples.size(), Position());
    }
}

std::optional<SpeechProcess::Message> SpeechProcess::Next() {
    for (;;) {
        const std::size_t have = end_ - begin_;
        std::uint32_t length = 0;
        if (have >= HeadBytes) {
            std::memcpy(&length, buffer_.data() + begin_ + 1, sizeof length);
            if (have >= HeadBytes + length) {
                // The body is read where it lies: it stays there until the next call.
                const Message message{
                    buffer_[begin_], std::string_view(buffer_.data() + begin_ + HeadBytes, length)};
                begin_ += HeadBytes + length;
                return message;
            }
        }
        // Room for the rest of the message begun and a read more: what was taken goes.
        const std::size_t needed = std::max<std::size_t>(HeadBytes + length, have) + ReadBytes;
        if (buffer_.size() - begin_ < needed) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, have);
            begin_ = 0;
            end_ = have;
            if (buffer_.size() < needed) {
                buffer_.resize(needed);
            }
        }
        pollfd ends[2] = {{messages_, POLLIN, 0}, {said_, POLLIN, 0}};
        const int ready = poll(ends, 2, hangSeconds_ * 1000);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            GiveUp("it gave no sign of life for " + std::to_string(hangSeconds_) +
                   " seconds and was stopped");
        }
        if (ends[1].revents != 0) {
            char bytes[4096];
            const ssize_t n = read(said_, bytes, sizeof bytes);
            if (n > 0) {
                KeepLibraryOutput(bytes, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(said_); // closed: poll skips it from now on
                said_ = -1;
            }
        }
        if (ends[0].revents != 0) {
            const ssize_t n = read(messages_, buffer_.data() + end_, buffer_.size() - end_);
            if (n == 0 || (n < 0 && errno != EINTR)) {
                return std::nullopt;
            }
            if (n > 0) {
                end_ += static_cast<std::size_t>(n);
            }
        }
    }
}

std::string SpeechProcess::Ended(bool& crashed) {
    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
    }
    child_ = -1;
    InterruptGuard::ForgetChild();
    // The child is gone: the rest of what it wrote is there to read.
    char bytes[4096];
    ssize_t n = 0;
    while (said_ >= 0 &&
           ((n = read(said_, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR))) {
        if (n > 0) {
            libraryOut_.append(bytes, static_cast<std::size_t>(n));
        }
    }
    std::string what;
    if (waited < 0) {
        what = "it ended unseen";
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = sigabbrev_np(signal);
        const bool fromOutside = signal == SIGKILL || signal == SIGTERM || signal == SIGINT ||
                                 signal == SIGHUP || signal == SIGQUIT;
        crashed = !fromOutside;
        what = (fromOutside ? "it was killed by signal " : "it crashed with signal ") +
               std::to_string(signal) +
               (name != nullptr ? std::string(" (SIG") + name + ", " + strsignal(signal) + ")"
                                : std::string());
    } else if (WIFEXITED(status)) {
        what = "it stopped with exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        what = "it ended";
    }
    return WithLibraryOutput(std::move(what));
}

std::string SpeechProcess::WithLibraryOutput(std::string what) {
    DrainLibraryOutput();
    const std::string said = LastLine(libraryOut_);
    return said.empty() ? what : what + "; it wrote: " + said;
}

void SpeechProcess::DrainLibraryOutput() {
    if (said_ < 0) {
        return;
    }
    // Without waiting: what the library has written so far.
    char bytes[4096];
    for (;;) {
        pollfd end{said_, POLLIN, 0};
        if (poll(&end, 1, 0) <= 0 || (end.revents & POLLIN) == 0) {
            return;
        }
        const ssize_t n = read(said_, bytes, sizeof bytes);
        if (n <= 0) {
            return;
        }
        KeepLibraryOutput(bytes, static_cast<std::size_t>(n));
    }
}

void SpeechProcess::KeepLibraryOutput(const char* bytes, std::size_t size) {
    libraryOut_.append(bytes, size);
    if (libraryOut_.size() > KeptLibraryOutput) {
        libraryOut_.erase(0, libraryOut_.size() - KeptLibraryOutput);
    }
}

void SpeechProcess::GiveUp(std::string what, bool crashed) {
    Reap(true);
    throw Stopped{Position(), std::move(what), crashed};
}

void SpeechProcess::Reap(bool kill) {
    if (child_ <= 0) {
        return;
    }
    if (kill) {
        ::kill(child_, SIGKILL);
    }
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    InterruptGuard::ForgetChild();
}
