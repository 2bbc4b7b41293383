// speak: the text as speech, a WAV file made by eSpeak NG (see speechsynth.h).

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/speechsynth.h"
#include "cli/speechtext.h"
#include "cli/stagedoutput.h"
#include "cli/textcodec.h"
#include "cli/usageerror.h"
#include "cli/wavwriter.h"

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr const char* DefaultVoice = "ru";

struct Spoken {
    std::string voice; // Windows-1251, for the summary
    int sampleRate = 0;
    std::uint64_t samples = 0;
    int words = 0;
};

std::string Summary(const Spoken& spoken, ReportFormat format) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f",
                  static_cast<double>(spoken.samples) / spoken.sampleRate);
    const std::string rate = std::to_string(spoken.sampleRate);
    const std::string samples = std::to_string(spoken.samples);
    const std::string words = std::to_string(spoken.words);
    switch (format) {
    case ReportFormat::Text:
        return "voice: " + spoken.voice + "\nsample rate: " + rate + " Hz\nsamples: " + samples +
               "\nduration: " + seconds + " s\nwords: " + words + "\n";
    case ReportFormat::Csv:
        return "voice,sample_rate,samples,seconds,words\n" + CsvField(spoken.voice) + "," + rate +
               "," + samples + "," + seconds + "," + words + "\n";
    case ReportFormat::Json:
        break;
    }
    return "{\"voice\": " + JsonString(spoken.voice) + ", \"sampleRate\": " + rate +
           ", \"samples\": " + samples + ", \"seconds\": " + seconds + ", \"words\": " + words +
           "}\n";
}

} // namespace

void RunSpeak(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--voice"},
                               {"--rate"},
                               {"--pitch"},
                               {"--voice-data"},
                               {"--output"},
                               {"-o"},
                               {"--format"},
                               {"--encoding"}},
                              1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const std::string voice = arguments.Text("--voice", DefaultVoice);
    const int rate = arguments.Number("--rate", 80, 450, 0);
    const int pitch = arguments.Number("--pitch", 0, 99, -1);
    const std::optional<std::string> voiceData =
        arguments.Has("--voice-data") ? std::optional(arguments.Text("--voice-data", ""))
                                      : std::nullopt;
    const std::string output =
        arguments.Text("-o", arguments.Text("--output", arguments.Has("--format") ? "" : "-"));
    std::optional<ReportFormat> format;
    if (arguments.Has("--format")) {
        format = ReadReportFormat(arguments);
        if (output.empty() || output == "-") {
            throw UsageError("--format writes a summary instead of the audio on standard "
                             "output: give the audio a file with --output FILE");
        }
    }
    if (output.empty()) {
        throw UsageError("--output must name a file, or - for standard output");
    }
    if (output == "-" && isatty(STDOUT_FILENO)) {
        throw UsageError("standard output is a terminal: give --output FILE, or redirect it");
    }

    const std::string input = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];
    const std::string text = codec.Decode(ReadInput(input));
    Spoken spoken{codec.Decode(voice), 0, 0, CountSpokenWords(text)};
    if (spoken.words == 0) {
        throw Failure("nothing to speak: " +
                      (input == "-" ? std::string("standard input") : input) + " has no words");
    }

    SpeechSynth synth(voiceData);
    synth.SetVoice(voice);
    if (rate != 0) {
        synth.SetRate(rate);
    }
    if (pitch >= 0) {
        synth.SetPitch(pitch);
    }
    spoken.sampleRate = synth.SampleRate();

    StagedOutput file(output);
    WavWriter wav(file.File(), file.Name(), spoken.sampleRate);
    synth.Speak(SpeechMarkup(text), [&](const std::int16_t* samples, std::size_t count) {
        wav.Append(samples, count);
    });
    wav.Finish();
    file.Commit();
    spoken.samples = wav.SampleCount();
    if (format) {
        WriteOutput(codec.Encode(Summary(spoken, *format)));
    }
}
