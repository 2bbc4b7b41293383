// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// eSpeak NG, opened at run time: only speak needs the speech synthesiser, and linking it
// would make every start of the tool load it and the thirty-odd libraries it pulls in
// (audio, sound files, X11), some five milliseconds before any command runs.
//
// The first Get() opens the library by its soname with dlopen and looks up each function
// SpeechSynth calls; the table then stays for the rest of the process. A library that
// cannot be opened, or lacks a function, is a Failure naming it and the loader's reason.
// The pointer types come from the library's own headers, so a changed signature does not
// compile.

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

class EspeakLibrary {
public:
    static const EspeakLibrary& Get();

    EspeakLibrary(const EspeakLibrary&) = delete;
    EspeakLibrary& operator=(const EspeakLibrary&) = delete;

    decltype(&espeak_ng_InitializePath) InitializePath = nullptr;
    decltype(&espeak_Info) Info = nullptr;
    decltype(&espeak_ng_Initialize) Initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) ClearErrorContext = nullptr;
    decltype(&espeak_ng_GetStatusCodeMessage) GetStatusCodeMessage = nullptr;
    decltype(&espeak_ng_InitializeOutput) InitializeOutput = nullptr;
    decltype(&espeak_ng_Terminate) Terminate = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_ng_GetSampleRate) GetSampleRate = nullptr;
    decltype(&espeak_ng_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_GetCurrentVoice) GetCurrentVoice = nullptr;
    decltype(&espeak_ListVoices) ListVoices = nullptr;
    decltype(&espeak_ng_SetParameter) SetParameter = nullptr;
    decltype(&espeak_ng_Synthesize) Synthesize = nullptr;
    decltype(&espeak_ng_Synchronize) Synchronize = nullptr;

private:
    EspeakLibrary();
};
