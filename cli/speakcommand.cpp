// speak: the text as speech, a WAV file made by eSpeak NG in a child process (see
// speechprocess.h): the text is read whole, the output opened (a folder is refused before
// any speech), the child started; once it has the voice, a text too long for a WAV file is
// refused, then the samples go to the file as the child sends them.

#include "cli/commands.h"
#include "cli/failure.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/speechprocess.h"
#include "cli/speechtext.h"
#include "cli/stagedoutput.h"
#include "cli/textcodec.h"
#include "cli/textinput.h"
#include "cli/transliteration.h"
#include "cli/usageerror.h"
#include "cli/wavwriter.h"

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr const char* DefaultVoice = "ru";

// Filled in stages: the words before any speech, sampleRate once the child has the voice, and
// samples after the WAV file is finished.
struct Spoken {
    std::string voice; // Windows-1251, for the summary
    int sampleRate = 0;
    std::uint64_t samples = 0;
    int words = 0;
};

// The seconds are samples divided by the sample rate, to three decimals: 44100 samples at 22050 Hz
// give "2.000". CSV gives a header row and one data row, and JSON writes the voice through
// JsonString and the numbers bare.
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

// The whole text, Windows-1251, with the warning match gives when it was not UTF-8.
std::string ReadText(const std::string& path, TextCodec::Kind kind) {
    TextInput input(path, kind);
    std::string text;
    std::string piece;
    while (input.Next(piece)) {
        text += piece;
    }
    // Called once, after the whole text has been read.
    input.WarnOfBadBytes();
    return text;
}

// What the synthesiser is given for a voice of the language: the text in Latin letters
// unless the voice reads Cyrillic.
std::string SpeechFor(const std::string& text, const std::string& language,
                      std::vector<MarkupLine>* lines) {
    // Lines is filled only when non-null. The child passes nullptr, and the parent passes a vector
    // to map positions to lines.
    return ReadsCyrillic(language) ? SpeechMarkup(text, lines)
                                   : SpeechMarkup(TransliterateToLatin(text), lines);
}

std::string Hours(double seconds) {
    char hours[32];
    // One decimal: 9000 seconds give "2.5".
    std::snprintf(hours, sizeof hours, "%.1f", seconds / 3600);
    return hours;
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
    // A rate of 0 leaves the rate to the synthesiser, because the child sets it only when it is
    // nonzero. A pitch of -1 is applied only when it is 0 or more.
    const int rate = arguments.Number("--rate", 80, 450, 0);
    const int pitch = arguments.Number("--pitch", 0, 99, -1);
    const std::optional<std::string> voiceData =
        arguments.Has("--voice-data") ? std::optional(arguments.Text("--voice-data", ""))
                                      : std::nullopt;
    // The order is -o, then --output, then a default: "-" (standard output) without --format, and
    // empty with --format. An empty name forces a file to be named.
    const std::string output =
        arguments.Text("-o", arguments.Text("--output", arguments.Has("--format") ? "" : "-"));
    std::optional<ReportFormat> format;
    if (arguments.Has("--format")) {
        format = ReadReportFormat(arguments);
        // The summary goes to standard output, so the audio cannot go there as well.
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
    const std::string inputName = input == "-" ? std::string("standard input") : input;
    const std::string text = ReadText(input, codec.GetKind());
    // Words are counted before any output is opened or child started, so a text with no words
    // fails without side effects.
    Spoken spoken{codec.Decode(voice), 0, 0, CountSpokenWords(text)};
    if (spoken.words == 0) {
        throw Failure("nothing to speak: " + inputName + " has no words");
    }

    // The output is opened before the child starts, so a bad output name fails before any speech.
    StagedOutput file(output);
    // The callback runs in the child with the language of the loaded voice. Text and voice choice
    // therefore meet only after the voice is known.
    SpeechProcess speech({voiceData, voice, rate, pitch}, [&text](const std::string& language) {
        return SpeechFor(text, language, nullptr);
    });
    spoken.sampleRate = speech.SampleRate();
    std::vector<MarkupLine> lines;
    // The parent builds the same markup again with the reported language, only to get the lines
    // that map a text position to a line number.
    SpeechFor(text, speech.Language(), &lines);

    // When --rate is absent, 175 is passed in its place. Each 16-bit sample is two bytes, so at
    // 22050 Hz one second is 44100 bytes.
    const double leastSeconds = LeastSpeechSeconds(text, rate != 0 ? rate : 175);
    const double bytesPerSecond = 2.0 * spoken.sampleRate;
    if (leastSeconds * bytesPerSecond > static_cast<double>(WavWriter::MaxDataBytes)) {
        // The child is killed and reaped before the failure is thrown.
        speech.Stop();
        throw Failure("cannot speak " + inputName + ": its speech would last at least " +
                      Hours(leastSeconds) + " hours, and a WAV file holds at most 4 GiB of " +
                      "samples (" +
                      Hours(static_cast<double>(WavWriter::MaxDataBytes) / bytesPerSecond) +
                      " hours at " + std::to_string(spoken.sampleRate) + " Hz)");
    }

    WavWriter wav(file.File(), file.Name(), spoken.sampleRate, file.Seekable());
    // Samples are appended as each piece arrives, and the position argument is ignored here. The
    // second callback names the input line for a failure message.
    speech.Receive([&](const std::int16_t* samples, std::size_t count,
                       std::size_t) { wav.Append(samples, count); },
                   [&](std::size_t position) {
                       return "line " + std::to_string(LineAtOffset(lines, position)) + " of " +
                              inputName;
                   });
    // The WAV file is finished before the staged output is committed. The sample count is read
    // only afterwards.
    wav.Finish();
    file.Commit();
    spoken.samples = wav.SampleCount();
    // The summary is written only with --format, and the audio then went to a file.
    if (format) {
        WriteOutput(codec.Encode(Summary(spoken, *format)));
    }
}
