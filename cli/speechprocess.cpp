/*
 * Runs the speech synthesiser in a forked child and reads its results back through a pipe of
 * messages. The child loads the library and the voice, sends VoiceReady with the sample rate and
 * language, then an Audio message for each piece of samples, and at last Done or Failed; the
 * constructor reads the first of these and Receive hands the Audio pieces to a sink until Done. A
 * second pipe carries what the library prints on its standard output and error: the last of it is
 * kept, written to standard error after a speech and quoted in a failure. The child is waited for
 * through Reap or Ended, which also have InterruptGuard forget it.
 */
#include "cli/speechprocess.h"

#include "cli/failure.h"
#include "cli/interruptguard.h"
#include "cli/speechsynth.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A message through the pipe: its kind, the length of its body (native byte order: both
// ends are this program on this machine), the body.
constexpr char VoiceReady = 'V'; // sample rate (int32), then the language
// The position is 8 bytes; the samples take the rest of the body.
constexpr char Audio = 'A';      // position (uint64), then 16-bit samples
constexpr char Failed = 'F';     // the failure's message
constexpr char Done = 'D';
// The kind byte and the uint32 body length: 5 bytes.
constexpr std::size_t HeadBytes = 1 + sizeof(std::uint32_t);
// Only this much of the library's latest output is kept.
constexpr std::size_t KeptLibraryOutput = 4096;

std::string ErrorText(int error) {
    return std::strerror(error);
}

// A failing write means the parent has closed its end, so the child ends there.
void WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            _exit(1); // the parent is gone
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// One message in one buffer: for VoiceReady with rate bytes (4) and "ru" (2) the length is 6 and
// 11 bytes go out.
void Send(int fd, char kind, std::string_view head, const void* body, std::size_t size) {
    std::string message(HeadBytes, kind);
    const auto length = static_cast<std::uint32_t>(head.size() + size);
    std::memcpy(message.data() + 1, &length, sizeof length);
    message += head;
    message.append(static_cast<const char*>(body), size);
    WriteAll(fd, message.data(), message.size());
}

// The raw bytes of a number in this machine's order, read back with memcpy at the other end.
template <typename Number> std::string_view Bytes(const Number& number) {
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

// The child: the library, the voice, the speech; never returns.
[[noreturn]] void RunChild(int out, int said, pid_t parent, const SpeechProcess::Voice& voice,
                           const SpeechProcess::TextFor& textFor) {
    // The death signal ends the child with the parent; the getppid check catches a parent that
    // ended before it was set.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(1);
    }
    InterruptGuard::InheritedDispositions();
    signal(SIGPIPE, SIG_DFL);
    // A crash of the child leaves no core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
    }
    // What the library prints reaches the parent through the second pipe.
    dup2(said, STDOUT_FILENO);
    dup2(said, STDERR_FILENO);
    try {
        SpeechSynth synth(voice.dataFolder);
        synth.SetVoice(voice.name);
        // A rate of 0 and a negative pitch leave the voice's own.
        if (voice.rate != 0) {
            synth.SetRate(voice.rate);
        }
        if (voice.pitch >= 0) {
            synth.SetPitch(voice.pitch);
        }
        const auto rate = static_cast<std::int32_t>(synth.SampleRate());
        const std::string language = synth.Language();
        // The language is sent, and the text chosen for it, before any speech.
        Send(out, VoiceReady, Bytes(rate), language.data(), language.size());
        const std::string text = textFor(language);
        synth.Speak(text,
                    [&](const std::int16_t* samples, std::size_t count, std::size_t position) {
                        const auto at = static_cast<std::uint64_t>(position);
                        Send(out, Audio, Bytes(at), samples, count * sizeof *samples);
                    });
        Send(out, Done, {}, nullptr, 0);
    } catch (const std::exception& failure) {
        const std::string text = failure.what();
        Send(out, Failed, {}, text.data(), text.size());
    }
    // Ends with 0 after Failed too: the parent learns the outcome from the message, not the
    // status.
    _exit(0);
}

// The last line with text of what the library wrote.
std::string LastLine(const std::string& output) {
    // Trailing white space is passed over: for "a\nb\n\n" end is 2, start is 1, and "b" is the
    // line.
    std::size_t end = output.find_last_not_of(" \r\n\t");
    if (end == std::string::npos) {
        return {};
    }
    const std::size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1,
                         end + 1 - (start == std::string::npos ? 0 : start + 1));
}

} // namespace

SpeechProcess::SpeechProcess(const Voice& voice, TextFor textFor) {
    int out[2];
    int said[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        throw Failure("cannot start the speech synthesiser: " + ErrorText(errno));
    }
    // The first pipe is closed before throwing.
    if (pipe2(said, O_CLOEXEC) != 0) {
        const int error = errno;
        close(out[0]);
        close(out[1]);
        throw Failure("cannot start the speech synthesiser: " + ErrorText(error));
    }
    const pid_t parent = getpid();
    child_ = fork();
    if (child_ == 0) {
        close(out[0]);
        close(said[0]);
        RunChild(out[1], said[1], parent, voice, textFor);
    }
    // Kept at once: the closes may change errno.
    const int forkError = errno;
    // The parent closes its write ends so that reads see end of file once the child is gone.
    close(out[1]);
    close(said[1]);
    messages_ = out[0];
    said_ = said[0];
    if (child_ < 0) {
        throw Failure("cannot start the speech synthesiser: " + ErrorText(forkError));
    }
    InterruptGuard::WatchChild(child_);

    // Before any audio there is no position, so a failure names the start.
    const Place nowhere = [](std::size_t) { return std::string("the start"); };
    const std::optional<Message> ready = Next(0, nowhere);
    if (!ready) {
        // The pipe ended without a message: Ended waits for the child and says how it ended.
        const std::string what = Ended();
        throw Failure("the speech synthesiser failed while loading the voice '" + voice.name +
                      "': " + what);
    }
    // Reap(true) kills the child before the throw.
    if (ready->kind == Failed) {
        Reap(true);
        throw Failure(ready->body);
    }
    if (ready->kind != VoiceReady || ready->body.size() < sizeof(std::int32_t)) {
        Reap(true);
        throw Failure("the speech synthesiser sent what it should not");
    }
    // Copied out, as the body's bytes may not be aligned for an int32.
    std::int32_t rate = 0;
    std::memcpy(&rate, ready->body.data(), sizeof rate);
    sampleRate_ = rate;
    language_ = ready->body.substr(sizeof rate);
}

// Kills a child still running, then closes both pipes.
SpeechProcess::~SpeechProcess() {
    Reap(true);
    close(messages_);
    close(said_);
}

void SpeechProcess::Stop() {
    Reap(true);
}

// position follows the latest Audio message, so a failure is placed where the speech had got to.
void SpeechProcess::Receive(const Sink& sink, const Place& place) {
    std::size_t position = 0;
    std::vector<std::int16_t> samples;
    for (;;) {
        const std::optional<Message> message = Next(position, place);
        if (!message) {
            const std::string what = Ended();
            // Fail throws, so the loop never goes on past it.
            Fail(what, position, place);
        }
        if (message->kind == Done) {
            // After Done the child ends by itself, so it is waited for, not killed.
            Reap(false);
            if (!libraryOut_.empty()) { // what it said on the way, as it would have
                std::fwrite(libraryOut_.data(), 1, libraryOut_.size(), stderr);
            }
            return;
        }
        if (message->kind == Failed) {
            Fail(message->body, position, place);
        }
        std::uint64_t at = 0;
        if (message->kind != Audio || message->body.size() < sizeof at) {
            Fail("it sent what it should not", position, place);
        }
        std::memcpy(&at, message->body.data(), sizeof at);
        position = static_cast<std::size_t>(at);
        // An odd last byte is dropped: a body of 8 + 201 bytes gives 100 samples.
        samples.resize((message->body.size() - sizeof at) / sizeof(std::int16_t));
        std::memcpy(samples.data(), message->body.data() + sizeof at,
                    samples.size() * sizeof(std::int16_t));
        sink(samples.data(), samples.size(), position);
    }
}

// Gives the next whole message from the buffer, otherwise polls both pipes and reads what comes;
// empty when the message pipe ends.
std::optional<SpeechProcess::Message> SpeechProcess::Next(std::size_t position,
                                                          const Place& place) {
    for (;;) {
        if (buffer_.size() >= HeadBytes) {
            std::uint32_t length = 0;
            std::memcpy(&length, buffer_.data() + 1, sizeof length);
            // A message is taken only once all its body bytes have arrived; a partial one stays
            // for the next read.
            if (buffer_.size() >= HeadBytes + length) {
                Message message{buffer_[0], buffer_.substr(HeadBytes, length)};
                buffer_.erase(0, HeadBytes + length);
                return message;
            }
        }
        pollfd ends[2] = {{messages_, POLLIN, 0}, {said_, POLLIN, 0}};
        // Output on either pipe counts as a sign of life; HangSeconds with neither is a hang.
        const int ready = poll(ends, 2, HangSeconds * 1000);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            Fail("it gave no sign of life for " + std::to_string(HangSeconds) +
                     " seconds and was stopped",
                 position, place);
        }
        char bytes[65536];
        // The library's output is drained too, so the child cannot block writing it while the
        // parent waits for messages.
        if (ends[1].revents != 0) {
            const ssize_t n = read(said_, bytes, sizeof bytes);
            if (n > 0) {
                libraryOut_.append(bytes, static_cast<std::size_t>(n));
                // Only the newest KeptLibraryOutput bytes are kept.
                if (libraryOut_.size() > KeptLibraryOutput) {
                    libraryOut_.erase(0, libraryOut_.size() - KeptLibraryOutput);
                }
            } else if (n == 0 || errno != EINTR) {
                close(said_); // closed: poll skips it from now on
                said_ = -1;
            }
        }
        if (ends[0].revents != 0) {
            const ssize_t n = read(messages_, bytes, sizeof bytes);
            // End of file or an error ends the messages; an interrupted read just goes round
            // again.
            if (n == 0 || (n < 0 && errno != EINTR)) {
                return std::nullopt;
            }
            if (n > 0) {
                buffer_.append(bytes, static_cast<std::size_t>(n));
            }
        }
    }
}

// Waits without killing, since the pipe has already ended.
std::string SpeechProcess::Ended() {
    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
    }
    child_ = -1;
    InterruptGuard::ForgetChild();
    // The child is gone: the rest of what it wrote is there to read.
    char bytes[4096];
    ssize_t n = 0;
    // Reads the library output to its end, now that no writer is left.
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
        // E.g. signal 11 gives "it crashed with signal 11 (SIGSEGV, Segmentation fault)".
        const char* name = sigabbrev_np(signal);
        what = "it crashed with signal " + std::to_string(signal) +
               (name != nullptr ? std::string(" (SIG") + name + ", " + strsignal(signal) + ")"
                                : std::string());
    } else if (WIFEXITED(status)) {
        what = "it stopped with exit status " + std::to_string(WEXITSTATUS(status));
    } else {
        what = "it ended";
    }
    const std::string said = LastLine(libraryOut_);
    return said.empty() ? what : what + "; it wrote: " + said;
}

// The child is killed before the throw, so none is left running behind it.
void SpeechProcess::Fail(const std::string& what, std::size_t position, const Place& place) {
    Reap(true);
    throw Failure("the speech synthesiser failed at " + place(position) + ": " + what);
}

void SpeechProcess::Reap(bool kill) {
    // No child, or one already reaped: kill with 0 or -1 would signal the process group or every
    // process.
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
