// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eSpeak NG in a child process of its own, one for each speech.
//
// The library has crashed on short, ordinary text (a stack overflow check, a buffer
// overrun check); in the tool's own process such a crash would end the tool with its file
// half written. So the tool forks before it ever loads the library: the child loads it,
// sets the voice and reports the sample rate and the voice's language through a pipe;
// it then makes the text to speak for that language (the function given, run in the
// child) and sends the samples as they come, while the character position of the text the
// library has reached is kept in memory the two share; what the library writes on standard error or
// output goes through a second pipe. The parent alone writes the audio.
//
// Whatever ends the child other than the end of the speech stops Receive with Stopped: a
// signal (a crash), an exit, a failure the library reports, or no word from it for
// the hang limit (60 seconds unless given). It tells the character position of the text the library
// last reported and what went wrong, with the last line the library wrote (on a speech that ends
// well, what it wrote is its noise and is dropped). The child is killed with
// its parent (and by an interrupt of the parent, see InterruptGuard), leaves no core file, and is
// killed and waited for whatever happens.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

class SpeechProcess {
public:
    static constexpr int DefaultHangSeconds = 60;

    struct Voice {
        std::optional<std::string> dataFolder; // the library's own when absent
        std::string name;
        int rate = 0;   // words a minute; 0: the voice's own
        int pitch = -1; // 0..99; -1: the voice's own
    };
    // Makes the UTF-8 SSML text to speak for the voice's language; runs in the child.
    using TextFor = std::function<std::string(const std::string& language)>;
    // Receives samples in order and the character position of the text reached.
    using Sink =
        std::function<void(const std::int16_t* samples, std::size_t count, std::size_t position)>;
    // How a speech ended before its end.
    struct Stopped {
        std::size_t position = 0; // the last the library reported, from 0
        std::string what;         // "it crashed with signal 6 (SIGABRT, Aborted); it wrote: ..."
        bool crashed = false;     // by a signal of its own (not one sent to kill it)
    };

    // Starts the child and waits for the voice: a Failure as the child reports it (no
    // library, no voice, no voice data) or for a child that ends before.
    // hangSeconds: how long the child may give no sign of life.
    SpeechProcess(const Voice& voice, TextFor textFor, int hangSeconds = DefaultHangSeconds);
    ~SpeechProcess();
    SpeechProcess(const SpeechProcess&) = delete;
    SpeechProcess& operator=(const SpeechProcess&) = delete;

    int SampleRate() const { return sampleRate_; }
    const std::string& Language() const { return language_; }

    // Passes the samples to the sink until the speech ends; Stopped when it ends before.
    void Receive(const Sink& sink);

    // Stops the child now (a text refused before its speech).
    void Stop();

private:
    // Starts the child that speaks voice, with its pipes; throws Failure when it cannot.
    void StartChild(const Voice& voice, const TextFor& textFor);
    // Waits for the child to load voice, and takes its sample rate and language; on a
    // failure, ends the child, closes the pipes and throws Failure.
    void AwaitVoice(const Voice& voice);

    struct Message {
        char kind = 0;
        std::string_view body; // in buffer_, until the next call of Next
    };
    // The next message from the child, or nothing when it has closed its pipe.
    std::optional<Message> Next();
    [[noreturn]] void GiveUp(std::string what, bool crashed = false);
    // The position the library last reported.
    std::size_t Position() const;
    // Waits for the child that closed its pipe: what ended it; crashed when a signal did.
    std::string Ended(bool& crashed);
    void Reap(bool kill);
    // what, with the last line the library wrote, when it wrote one.
    std::string WithLibraryOutput(std::string what);
    // Reads what the library has written so far, without waiting.
    void DrainLibraryOutput();
    void KeepLibraryOutput(const char* bytes, std::size_t size);

    // A word of memory the child shares: the position the library reached, written as it
    // reports one (a message for each would wake the parent at every word), read by the
    // parent at any time, and after a crash.
    struct SharedPosition {
        SharedPosition();
        ~SharedPosition();
        SharedPosition(const SharedPosition&) = delete;
        SharedPosition& operator=(const SharedPosition&) = delete;
        std::atomic<std::uint64_t>* word = nullptr;
    };

    SharedPosition reached_;
    pid_t child_ = -1;
    int messages_ = -1; // read ends
    int said_ = -1;
    std::vector<char> buffer_; // messages as read: those not yet taken from begin_ to end_
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string libraryOut_; // the tail of what the library wrote
    int hangSeconds_;
    int sampleRate_ = 0;
    std::string language_;
};
