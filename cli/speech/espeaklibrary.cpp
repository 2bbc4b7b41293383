// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/espeaklibrary.h"

#include "cli/io/failure.h"

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* LibraryName = MURMELI_ESPEAK_LIBRARY;

[[noreturn]] void FailToLoad(const std::string& reason) {
    throw Failure(std::string("cannot load the speech synthesiser library ") + LibraryName + ": " +
                  reason);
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
    void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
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
