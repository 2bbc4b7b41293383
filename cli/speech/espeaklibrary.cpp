// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/espeaklibrary.h"

#include "cli/io/failure.h"
#include "text/translation.h"

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* LibraryName = MURMELI_ESPEAK_LIBRARY;

[[noreturn]] void FailToLoad(const std::string& reason) {
    throw Failure(Args(Tr("speech", "cannot load the speech synthesiser library %1: %2"),
                       {LibraryName, reason}));
}

template <typename Function> Function Take(void* handle, const char* name) {
    dlerror(); // clear any earlier reason
    void* address = dlsym(handle, name);
    if (address == nullptr) {
        const char* reason = dlerror();
        const std::string text = reason != nullptr ? reason : std::string("no function ") + name;
        dlclose(handle);
        FailToLoad(text);
    }
    return reinterpret_cast<Function>(address);
}

} // namespace

// The function's own name and type together, so that each entry gets what it names.
#define MURMELI_TAKE(function) Take<decltype(&function)>(handle, #function)

EspeakLibrary::EspeakLibrary() {
    // Bound lazily, as a program linked with it is: of the thousands of functions the
    // library and the thirty-odd libraries it needs call among themselves, the few a speech
    // uses are looked up when first called (binding them all at once was a millisecond of
    // every speech). The functions taken below are looked up now.
    void* handle = dlopen(LibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        FailToLoad(reason != nullptr ? reason : "the library cannot be opened");
    }
    InitializePath = MURMELI_TAKE(espeak_ng_InitializePath);
    Info = MURMELI_TAKE(espeak_Info);
    Initialize = MURMELI_TAKE(espeak_ng_Initialize);
    ClearErrorContext = MURMELI_TAKE(espeak_ng_ClearErrorContext);
    GetStatusCodeMessage = MURMELI_TAKE(espeak_ng_GetStatusCodeMessage);
    InitializeOutput = MURMELI_TAKE(espeak_ng_InitializeOutput);
    Terminate = MURMELI_TAKE(espeak_ng_Terminate);
    SetSynthCallback = MURMELI_TAKE(espeak_SetSynthCallback);
    GetSampleRate = MURMELI_TAKE(espeak_ng_GetSampleRate);
    SetVoiceByName = MURMELI_TAKE(espeak_ng_SetVoiceByName);
    GetCurrentVoice = MURMELI_TAKE(espeak_GetCurrentVoice);
    ListVoices = MURMELI_TAKE(espeak_ListVoices);
    SetParameter = MURMELI_TAKE(espeak_ng_SetParameter);
    Synthesize = MURMELI_TAKE(espeak_ng_Synthesize);
    Synchronize = MURMELI_TAKE(espeak_ng_Synchronize);
    // The handle stays open for the process: the library keeps its state in it.
}

#undef MURMELI_TAKE

const EspeakLibrary& EspeakLibrary::Get() {
    static const EspeakLibrary library;
    return library;
}

// eSpeak NG 1.51 asks its audio library (pcaudiolib) for a sound device in
// espeak_ng_InitializeOutput whatever the mode, even the synchronous one used here, which
// hands every sample to a callback and never plays a sound. Asking means connecting to the
// sound server: PulseAudio's client makes ~/.config/pulse and a pulse-* folder under the
// temporary folder (or XDG_RUNTIME_DIR), may start a server, and prints "Failed to create
// secure directory" where it cannot. The program exports this function (see
// cli/CMakeLists.txt), and the dynamic loader binds the library's call to it before the
// audio library's own: there is no device, which the library accepts in every mode that
// plays no sound.
extern "C" struct audio_object* create_audio_device_object(const char*, const char*, const char*) {
    return nullptr;
}
