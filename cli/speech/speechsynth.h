// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speech through the eSpeak NG library, without an audio device.
//
// The library is set up once for the process in synchronous mode: Speak hands the text to
// it and returns when every sample has gone to the sink, in order, 16-bit mono at
// SampleRate(), each piece with the furthest character position of the text the library
// has said it reached. The tool runs this in a child process only (see SpeechProcess): the
// library can crash on ordinary text. Text is UTF-8 with SSML elements (see SpeechMarkup). A voice
// that is not installed or voice data that cannot be read is a Failure naming the voice or the
// folder. The library is opened at the first construction (see EspeakLibrary); when it cannot be,
// the construction is a Failure naming it. Only murmeli-cli uses this (eSpeak NG is
// GPL-3.0-or-later); the window never does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EspeakLibrary;

class SpeechSynth {
public:
    // Receives the next samples and the character position in the text (from 0) of the
    // last word or sentence begun so far. What it throws stops the speech and leaves Speak.
    using Sink =
        std::function<void(const std::int16_t* samples, std::size_t count, std::size_t position)>;

    // dataFolder: the espeak-ng-data folder, or the library's own when absent.
    explicit SpeechSynth(const std::optional<std::string>& dataFolder);
    ~SpeechSynth();
    SpeechSynth(const SpeechSynth&) = delete;
    SpeechSynth& operator=(const SpeechSynth&) = delete;

    // A voice by its name, as the voice data lists it ("ru", "en-us", "de+f3").
    void SetVoice(const std::string& name);
    // Words per minute, 80..450.
    void SetRate(int wordsPerMinute);
    // Base pitch, 0..99 (50 is the voice's own).
    void SetPitch(int pitch);
    int SampleRate() const { return sampleRate_; }
    // The language of the voice set, as the voice names it ("ru", "en-gb"); empty when
    // it names none.
    std::string Language() const;

    // An installed voice: the name --voice takes (its first language, as "ru" or "en-gb"),
    // its own name and the file of the voice data it comes from.
    struct InstalledVoice {
        std::string language;
        std::string name;
        std::string file;
    };
    // The installed voices, in the library's order.
    std::vector<InstalledVoice> Voices() const;

    // Speaks the whole text, a sentence pause at its end; a Failure "it reported: ..." when
    // the library reports a failure.
    void Speak(const std::string& ssmlUtf8, const Sink& sink);

private:
    const EspeakLibrary& espeak_;
    std::string dataFolder_;
    int sampleRate_ = 0;
};
