// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/speechsynth.h"

#include "cli/io/failure.h"
#include "cli/speech/espeaklibrary.h"
#include "text/translation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace {

std::string StatusText(const EspeakLibrary& espeak, espeak_ng_STATUS status) {
    char text[512] = {};
    espeak.GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

// What keeps the path from being a folder, for a message; empty when it is one.
std::string NotAFolder(const std::string& path) {
    // stat follows symbolic links, so a link that leads to a folder counts as a folder here.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // errno is copied at once, before later calls can overwrite it.
        const int error = errno;
        if (error == ENOENT) {
            return "it does not exist";
        }
        if (error == ENOTDIR) {
            return "a part of it is a file, not a folder";
        }
        // Other failures, such as a lack of permission, are described by the system's own error
        // text.
        return SystemErrorText(error);
    }
    if (S_ISDIR(info.st_mode)) {
        return {};
    }
    if (S_ISREG(info.st_mode)) {
        return "it is a file, not a folder";
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return "it is a device, not a folder";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "it is a named pipe, not a folder";
    }
    if (S_ISSOCK(info.st_mode)) {
        return "it is a socket, not a folder";
    }
    return "it is not a folder";
}

// Carries the sink, and what the speech has reached, from Speak into OnSamples through the
// library's user_data pointer. position keeps the furthest position reported so far.
struct SpeakRun {
    const SpeechSynth::Sink* sink = nullptr;
    std::exception_ptr error; // what the sink threw: it may not cross the library
    std::size_t position = 0;
};

// Called by the library for each piece of samples, with its events. Returning 1 asks the library
// to stop the speech, and returning 0 lets it go on.
int OnSamples(short* samples, int count, espeak_EVENT* events) {
    auto* run = static_cast<SpeakRun*>(events->user_data);
    // Once the sink has thrown, every later call stops at once, so the sink gets no more samples.
    if (run == nullptr || run->error) {
        return 1; // stop
    }
    for (const espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        const bool begins = event->type == espeakEVENT_WORD || event->type == espeakEVENT_SENTENCE;
        // The library counts from 1, and the sink gets positions from 0. For example, a word event
        // at 12 gives position 11. std::max keeps the position from going back when a later event
        // reports an earlier place.
        if (begins && event->text_position > 0) { // counted from 1
            run->position =
                std::max(run->position, static_cast<std::size_t>(event->text_position - 1));
        }
    }
    // A call that brings only events still moves the position on, but gives the sink nothing.
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    // An exception must not unwind through the library's C code, so it is kept and rethrown by
    // Speak once Synthesize has returned.
    try {
        (*run->sink)(reinterpret_cast<const std::int16_t*>(samples),
                     static_cast<std::size_t>(count), run->position);
    } catch (...) {
        run->error = std::current_exception();
        return 1;
    }
    return 0;
}

} // namespace

SpeechSynth::SpeechSynth(const std::optional<std::string>& dataFolder)
    : espeak_(EspeakLibrary::Get()) {
    if (dataFolder) {
        // The library quietly falls back to its own folder for a path that does not
        // exist; a folder the user named must be the one used.
        const std::string problem = NotAFolder(*dataFolder);
        if (!problem.empty()) {
            throw Failure(Args(Tr("speech", "cannot use the voice data folder %1: %2"),
                               {*dataFolder, problem}));
        }
    }
    // A null path lets the library pick its own folder.
    espeak_.InitializePath(dataFolder ? dataFolder->c_str() : nullptr);
    const char* path = nullptr;
    // Info reports the folder the library actually uses, and the messages below name that folder.
    espeak_.Info(&path);
    dataFolder_ = path != nullptr ? path : "";

    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_.Initialize(&context);
    // The error context is cleared whatever the status was.
    espeak_.ClearErrorContext(&context);
    if (status != ENS_OK) {
        throw Failure(Args(Tr("speech", "cannot read the voice data in %1: %2"),
                           {dataFolder_, StatusText(espeak_, status)}));
    }
    // In synchronous mode, Synthesize runs OnSamples on this thread and returns only when the
    // speech is done.
    status = espeak_.InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
        // A constructor that throws runs no destructor, so Terminate has to undo Initialize here.
        espeak_.Terminate();
        throw Failure(Args(Tr("speech", "cannot start the speech synthesiser: %1"),
                           {StatusText(espeak_, status)}));
    }
    // The callback is set once for the whole library, and each speech's own state travels in
    // user_data.
    espeak_.SetSynthCallback(OnSamples);
    sampleRate_ = espeak_.GetSampleRate();
}

SpeechSynth::~SpeechSynth() {
    espeak_.Terminate();
}

void SpeechSynth::SetVoice(const std::string& name) {
    const espeak_ng_STATUS status = espeak_.SetVoiceByName(name.c_str());
    // A voice that is not found gets its own message, which points to the list of installed
    // voices.
    if (status == ENS_VOICE_NOT_FOUND) {
        throw Failure(Args(Tr("speech", "no voice '%1' is installed in %2 (murmeli-cli speak "
                                        "--list-voices lists the installed voices)"),
                           {name, dataFolder_}));
    }
    if (status != ENS_OK) {
        throw Failure(Args(Tr("speech", "cannot load the voice '%1' from %2: %3"),
                           {name, dataFolder_, StatusText(espeak_, status)}));
    }
    // The sample rate is read again after each voice is set, so SampleRate matches the current
    // voice.
    sampleRate_ = espeak_.GetSampleRate();
}

std::vector<SpeechSynth::InstalledVoice> SpeechSynth::Voices() const {
    std::vector<InstalledVoice> voices;
    // A null filter lists every voice, as an array that ends with a null pointer.
    const espeak_VOICE** listed = espeak_.ListVoices(nullptr);
    for (; listed != nullptr && *listed != nullptr; ++listed) {
        const espeak_VOICE& voice = **listed;
        // languages: a priority byte, then the name, for each language of the voice
        const bool hasLanguage = voice.languages != nullptr && voice.languages[0] != '\0';
        // A string built from languages + 1 stops at the first NUL, so it holds only the first
        // language's name, without the priority byte.
        voices.push_back({hasLanguage ? voice.languages + 1 : "",
                          voice.name != nullptr ? voice.name : "",
                          voice.identifier != nullptr ? voice.identifier : ""});
    }
    return voices;
}

std::string SpeechSynth::Language() const {
    const espeak_VOICE* voice = espeak_.GetCurrentVoice();
    // languages: a priority byte, then the name, for each language of the voice
    if (voice == nullptr || voice->languages == nullptr || voice->languages[0] == '\0') {
        return {};
    }
    return voice->languages + 1;
}

void SpeechSynth::SetRate(int wordsPerMinute) {
    // The value is passed to the library as given, and its range is not checked here.
    espeak_.SetParameter(espeakRATE, wordsPerMinute, 0);
}

void SpeechSynth::SetPitch(int pitch) {
    espeak_.SetParameter(espeakPITCH, pitch, 0);
}

void SpeechSynth::Speak(const std::string& ssmlUtf8, const Sink& sink) {
    // run lives on this stack frame, and synchronous mode keeps every callback within the
    // Synthesize and Synchronize calls.
    SpeakRun run{&sink, nullptr, 0};
    // The size given counts the terminating NUL. Position 0, counted in characters, starts at the
    // beginning of the text.
    espeak_ng_STATUS status =
        espeak_.Synthesize(ssmlUtf8.c_str(), ssmlUtf8.size() + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8 | espeakSSML | espeakENDPAUSE, nullptr, &run);
    if (status == ENS_OK) {
        status = espeak_.Synchronize();
    }
    // What the sink threw takes precedence over the library's status, so the caller sees the
    // sink's own exception.
    if (run.error) {
        std::rethrow_exception(run.error);
    }
    if (status != ENS_OK) {
        throw Failure(Args(Tr("speech", "it reported: %1"), {StatusText(espeak_, status)}));
    }
}
