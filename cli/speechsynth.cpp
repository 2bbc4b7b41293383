/*
 * Wraps eSpeak NG: loading its voice data, choosing a voice, rate and pitch, and speaking UTF-8
 * SSML synchronously into a sink. The constructor sets up the data folder and the library in
 * synchronous mode with OnSamples as its callback; SetVoice and the setters follow, then Speak.
 * Speak hands a SpeakRun to the library as user data, so OnSamples can reach the sink and keep any
 * exception it throws, which Speak rethrows once the library returns.
 */
#include "cli/speechsynth.h"

#include "cli/failure.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <sys/stat.h>

#include <exception>

namespace {

std::string StatusText(espeak_ng_STATUS status) {
    // Zeroed, so the text is terminated even if the library writes nothing.
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

struct SpeakRun {
    const SpeechSynth::Sink* sink = nullptr;
    std::exception_ptr error; // what the sink threw: it may not cross the library
};

// Returning 1 asks the library to stop the synthesis, 0 to go on; a call without samples has
// nothing for the sink.
int OnSamples(short* samples, int count, espeak_EVENT* events) {
    auto* run = static_cast<SpeakRun*>(events->user_data);
    // Once the sink has thrown, every later call stops at once.
    if (run == nullptr || run->error) {
        return 1; // stop
    }
    if (samples == nullptr || count <= 0) {
        return 0;
    }
    try {
        (*run->sink)(reinterpret_cast<const std::int16_t*>(samples),
                     static_cast<std::size_t>(count));
    } catch (...) {
        // Kept for Speak, not thrown through the C library.
        run->error = std::current_exception();
        return 1;
    }
    return 0;
}

} // namespace

SpeechSynth::SpeechSynth(const std::optional<std::string>& dataFolder) {
    if (dataFolder) {
        // The library quietly falls back to its own folder for a path that does not
        // exist; a folder the user named must be the one used.
        struct stat info {};
        if (stat(dataFolder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            throw Failure("the voice data folder " + *dataFolder + " does not exist");
        }
    }
    // A null path uses the library's own folder; espeak_Info then reports the folder in use, for
    // messages.
    espeak_ng_InitializePath(dataFolder ? dataFolder->c_str() : nullptr);
    const char* path = nullptr;
    espeak_Info(&path);
    dataFolder_ = path != nullptr ? path : "";

    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    // Only the status is reported: the error context was cleared above.
    if (status != ENS_OK) {
        throw Failure("cannot read the voice data in " + dataFolder_ + ": " + StatusText(status));
    }
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status != ENS_OK) {
        // The library was started, and a throwing constructor gets no destructor, so it is ended
        // here.
        espeak_ng_Terminate();
        throw Failure("cannot start the speech synthesiser: " + StatusText(status));
    }
    espeak_SetSynthCallback(OnSamples);
    sampleRate_ = espeak_ng_GetSampleRate();
}

SpeechSynth::~SpeechSynth() {
    espeak_ng_Terminate();
}

void SpeechSynth::SetVoice(const std::string& name) {
    const espeak_ng_STATUS status = espeak_ng_SetVoiceByName(name.c_str());
    if (status == ENS_VOICE_NOT_FOUND) {
        throw Failure("no voice '" + name + "' is installed in " + dataFolder_);
    }
    if (status != ENS_OK) {
        throw Failure("cannot load the voice '" + name + "' from " + dataFolder_ + ": " +
                      StatusText(status));
    }
    // Read again, as the chosen voice may change the rate.
    sampleRate_ = espeak_ng_GetSampleRate();
}

void SpeechSynth::SetRate(int wordsPerMinute) {
    espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0);
}

void SpeechSynth::SetPitch(int pitch) {
    espeak_ng_SetParameter(espeakPITCH, pitch, 0);
}

// The size counts the terminating null; Synchronize waits until every sample has gone to the sink.
void SpeechSynth::Speak(const std::string& ssmlUtf8, const Sink& sink) {
    SpeakRun run{&sink, nullptr};
    espeak_ng_STATUS status =
        espeak_ng_Synthesize(ssmlUtf8.c_str(), ssmlUtf8.size() + 1, 0, POS_CHARACTER, 0,
                             espeakCHARS_UTF8 | espeakSSML | espeakENDPAUSE, nullptr, &run);
    if (status == ENS_OK) {
        status = espeak_ng_Synchronize();
    }
    // The sink's own failure comes first: the status then only reflects the stop it caused.
    if (run.error) {
        std::rethrow_exception(run.error);
    }
    if (status != ENS_OK) {
        throw Failure("the speech synthesiser failed: " + StatusText(status));
    }
}
