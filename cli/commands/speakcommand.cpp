// SPDX-License-Identifier: GPL-3.0-or-later
// speak: the text as speech, a WAV file made by eSpeak NG in a child process (see
// speechprocess.h): the text is read whole, the output opened (a folder is refused before
// any speech), the child started; once it has the voice, a text too long for a WAV file is
// refused, then the samples go to the file as the child sends them.

#include "cli/commands/commands.h"
#include "cli/io/failure.h"
#include "cli/io/output.h"
#include "cli/io/progressline.h"
#include "cli/io/stagedoutput.h"
#include "cli/io/textcodec.h"
#include "cli/io/textinput.h"
#include "cli/io/usageerror.h"
#include "cli/report/reportformat.h"
#include "cli/speech/speechprocess.h"
#include "cli/speech/speechtext.h"
#include "cli/speech/transliteration.h"
#include "cli/speech/voicelist.h"
#include "cli/speech/wavwriter.h"
#include "text/translation.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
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
    ReportTable lines;
    lines.shape = ReportTable::Shape::Lines;
    lines.columns = {
        {.heading = "voice", .csv = "voice", .json = "voice"},
        {.heading = "sample rate", .csv = "sample_rate", .json = "sampleRate", .unit = " Hz"},
        {.heading = "samples", .csv = "samples", .json = "samples"},
        {.heading = "duration",
         .csv = "seconds",
         .json = "seconds",
         .decimals = 3,
         .dataDecimals = 3,
         .unit = " s"},
        {.heading = "words", .csv = "words", .json = "words"}};
    lines.rows = {
        {.values = {ReportValue::Of(spoken.voice), ReportValue::Of(spoken.sampleRate),
                    ReportValue::Of(static_cast<long long>(spoken.samples)),
                    ReportValue::Of(static_cast<double>(spoken.samples) / spoken.sampleRate),
                    ReportValue::Of(spoken.words)}}};
    return Render({.parts = {lines}}, format);
}

// --list-voices: the installed voices, the name --voice takes first.
void ListVoices(const Arguments& arguments, const TextCodec& codec) {
    for (const char* option : {"--voice", "--rate", "--pitch", "--output", "-o", "--quiet"}) {
        if (arguments.Has(option)) {
            throw UsageError(Args(Tr("speak", "%1 does not go with --list-voices"), {option}));
        }
    }
    if (!arguments.Positionals().empty()) {
        throw UsageError(Tr("speak", "--list-voices takes no text"));
    }
    const std::optional<std::string> dataFolder =
        arguments.Has("--voice-data") ? std::optional(arguments.Text("--voice-data", ""))
                                      : std::nullopt;
    const ReportFormat format = ReadReportFormat(arguments);
    ReportTable table{.json = "voices"};
    table.columns = {
        {.heading = "voice", .csv = "voice", .json = "voice", .before = "", .left = true},
        {.heading = "name", .csv = "name", .json = "name", .before = "  ", .left = true},
        {.heading = "file", .csv = "file", .json = "file", .before = "  ", .left = true}};
    for (const SpeechSynth::InstalledVoice& voice : InstalledVoices(dataFolder)) {
        // The library's names are ASCII; a byte beyond it is read as the rest of the
        // tool's text is.
        table.rows.push_back({.values = {ReportValue::Of(codec.Decode(voice.language)),
                                         ReportValue::Of(codec.Decode(voice.name)),
                                         ReportValue::Of(codec.Decode(voice.file))}});
    }
    std::string text = Render({.parts = {table}}, format);
    if (format == ReportFormat::Text) {
        // The last column is padded as wide as its widest name: no spaces at the line ends.
        std::string trimmed;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end;
            std::string line = text.substr(start, end - start);
            line.erase(line.find_last_not_of(' ') + 1);
            trimmed += line + "\n";
            start = end + 1;
        }
        text = trimmed;
    }
    WriteOutput(codec.Encode(text));
}

// What the synthesiser is given for a voice of the language: the text in Latin letters
// unless the voice reads Cyrillic.
std::string SpeechFor(const std::string& text, const std::string& language,
                      std::vector<MarkupLine>* lines) {
    return ReadsCyrillic(language) ? SpeechMarkup(text, lines)
                                   : SpeechMarkup(TransliterateToLatin(text), lines);
}

// The line of the text at which the speech failed. The library reads a clause ahead of the
// sound it hands over, so a crash comes after the last word it reported: in that line or a
// later one. Each line with words from there (up to three) is spoken alone, in a process of
// its own, and the first that crashes alone is the one named; when none does, the line of
// the last word reported.
int FailedLine(const std::string& text, const SpeechProcess::Voice& voice, int hangSeconds,
               const std::vector<MarkupLine>& lines, const SpeechProcess::Stopped& stopped) {
    constexpr int ProbedLines = 3;
    const int reached = LineAtOffset(lines, stopped.position);
    if (!stopped.crashed) {
        return reached;
    }
    std::vector<std::string_view> textLines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        textLines.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    int probed = 0;
    for (const MarkupLine& line : lines) {
        if (line.line < reached || line.line > static_cast<int>(textLines.size())) {
            continue;
        }
        if (probed++ == ProbedLines) {
            break;
        }
        const std::string alone(textLines[static_cast<std::size_t>(line.line - 1)]);
        try {
            SpeechProcess probe(
                voice,
                [&alone](const std::string& language) {
                    return SpeechFor(alone, language, nullptr);
                },
                hangSeconds);
            probe.Receive([](const std::int16_t*, std::size_t, std::size_t) {});
        } catch (const SpeechProcess::Stopped& again) {
            if (again.crashed) {
                return line.line;
            }
        } catch (const Failure&) {
        }
    }
    return reached;
}

// How long the synthesiser may give no sign of life: MURMELI_SPEAK_HANG_SECONDS, a whole
// number of seconds from 1 to 86400, or a minute.
int HangSeconds() {
    const char* value = std::getenv("MURMELI_SPEAK_HANG_SECONDS");
    if (value == nullptr || *value == '\0') {
        return SpeechProcess::DefaultHangSeconds;
    }
    int seconds = 0;
    const char* end = value + std::strlen(value);
    const auto [stop, error] = std::from_chars(value, end, seconds);
    if (error != std::errc() || stop != end || seconds < 1 || seconds > 86400) {
        throw Failure(Args(Tr("speak", "MURMELI_SPEAK_HANG_SECONDS must be a whole number of "
                                       "seconds from 1 to 86400, not '%1'"),
                           {value}));
    }
    return seconds;
}

// Standard input, output and error that are closed are opened on /dev/null.
void OpenClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // The lowest free number: the stream's own, as the ones below it are open.
        const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream) {
            close(opened);
        }
    }
}

std::string Hours(double seconds) {
    char hours[32];
    std::snprintf(hours, sizeof hours, "%.1f", seconds / 3600);
    return hours;
}

// What the options ask for, checked before anything is read or spoken.
struct SpeakOptions {
    std::string voice;
    int rate = 0;
    int pitch = -1;
    std::optional<std::string> voiceData;
    std::string output;
    std::optional<ReportFormat> format; // a summary on standard output
};

SpeakOptions ReadSpeakOptions(const Arguments& arguments) {
    SpeakOptions options;
    options.voice = arguments.Text("--voice", DefaultVoice);
    options.rate = arguments.Number("--rate", 80, 450, 0);
    options.pitch = arguments.Number("--pitch", 0, 99, -1);
    if (arguments.Has("--voice-data")) {
        options.voiceData = arguments.Text("--voice-data", "");
    }
    options.output =
        arguments.Text("-o", arguments.Text("--output", arguments.Has("--format") ? "" : "-"));
    const std::string& output = options.output;
    if (arguments.Has("--format")) {
        options.format = ReadReportFormat(arguments);
        if (output.empty() || output == "-") {
            throw UsageError(Tr("speak", "--format writes a summary instead of the audio on "
                                         "standard output: give the audio a file with --output "
                                         "FILE"));
        }
    }
    if (output.empty()) {
        throw UsageError(Tr("speak", "--output must name a file, or - for standard output"));
    }
    if (output == "-" && isatty(STDOUT_FILENO)) {
        throw UsageError(
            Tr("speak", "standard output is a terminal: give --output FILE, or redirect it"));
    }
    return options;
}

// A closed standard output is refused before any speech. A standard stream that is
// closed gets /dev/null, so that no file the run opens takes its number: what goes to
// the stream cannot land in the speech.
void GuardStandardStreams(const SpeakOptions& options) {
    const bool outputClosed = fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF;
    OpenClosedStandardStreams();
    if (outputClosed && (options.format || options.output == "-")) {
        throw Failure(
            options.format
                ? Tr("speak", "cannot write the summary to standard output: it is closed")
                : Tr("speak", "cannot write the speech to standard output: it is closed"));
    }
}

// A text whose speech would not fit in a WAV file is refused once the voice is known.
void RefuseTooLong(SpeechProcess& speech, const std::string& text, int rate, int sampleRate,
                   const std::string& inputName) {
    const double leastSeconds = LeastSpeechSeconds(text, rate != 0 ? rate : 175);
    const double bytesPerSecond = 2.0 * sampleRate;
    if (leastSeconds * bytesPerSecond > static_cast<double>(WavWriter::MaxDataBytes)) {
        speech.Stop();
        throw Failure(
            Args(Tr("speak", "cannot speak %1: its speech would last at least %2 hours, and a WAV "
                             "file holds at most 4 GiB of samples (%3 hours at %4 Hz)"),
                 {inputName, Hours(leastSeconds),
                  Hours(static_cast<double>(WavWriter::MaxDataBytes) / bytesPerSecond),
                  std::to_string(sampleRate)}));
    }
}

// The summary before the file is put in place: a run that cannot write it leaves the
// file as it was. A stream (a device, a named pipe) has had the speech already.
void WriteSummary(const std::string& summary, const StagedOutput& file, const std::string& output) {
    if (std::fwrite(summary.data(), 1, summary.size(), stdout) != summary.size() ||
        std::fflush(stdout) != 0) {
        const int error = errno;
        throw Failure(Args(file.Staged() ? Tr("speak", "cannot write the summary to standard "
                                                       "output: %1; %2 is left as it was")
                                         : Tr("speak", "cannot write the summary to standard "
                                                       "output: %1; the speech was written to %2"),
                           {SystemErrorText(error), output}));
    }
}

// The progress of a speech over the characters of its markup (UTF-8).
ProgressLine SpeechProgress(const std::string& markup, bool quiet) {
    return ProgressLine::OnStandardError(
        "speak", "characters", ProgressLine::Measure::Count,
        std::count_if(markup.begin(), markup.end(), [](char c) { return (c & 0xC0) != 0x80; }),
        quiet);
}

// The failure of a synthesiser that stopped at line of the input.
Failure SynthesiserFailure(int line, const std::string& inputName,
                           const SpeechProcess::Stopped& stopped) {
    return Failure("the speech synthesiser failed at line " + std::to_string(line) + " of " +
                   inputName + ": " + stopped.what);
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
                               {"--encoding"},
                               {"--quiet", false},
                               {"--list-voices", false}},
                              1);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    if (arguments.Has("--list-voices")) {
        ListVoices(arguments, codec);
        return;
    }
    const SpeakOptions options = ReadSpeakOptions(arguments);
    GuardStandardStreams(options);

    const std::string input = arguments.Positionals().empty() ? "-" : arguments.Positionals()[0];
    const std::string inputName = input == "-" ? Tr("file", "standard input") : input;
    const int hangSeconds = HangSeconds();
    const std::string text = ReadWholeText(input, codec.GetKind());
    Spoken spoken{codec.Decode(options.voice), 0, 0, CountSpokenWords(text)};
    if (spoken.words == 0) {
        throw Failure(Args(Tr("speak", "nothing to speak: %1 has no words"), {inputName}));
    }

    StagedOutput file(options.output);
    const SpeechProcess::Voice settings{options.voiceData, options.voice, options.rate,
                                        options.pitch};
    SpeechProcess speech(
        settings,
        [&text](const std::string& language) { return SpeechFor(text, language, nullptr); },
        hangSeconds);
    spoken.sampleRate = speech.SampleRate();
    std::vector<MarkupLine> lines;
    // How far the speech has come: the characters of the markup (UTF-8) the library reached.
    const std::string markup = SpeechFor(text, speech.Language(), &lines);
    ProgressLine progress = SpeechProgress(markup, arguments.Has("--quiet"));
    RefuseTooLong(speech, text, options.rate, spoken.sampleRate, inputName);

    WavWriter wav(file.File(), file.Name(), spoken.sampleRate, file.Seekable());
    try {
        speech.Receive([&](const std::int16_t* samples, std::size_t count, std::size_t position) {
            wav.Append(samples, count);
            progress.Update(position);
        });
        progress.Finish();
    } catch (const SpeechProcess::Stopped& stopped) {
        progress.Finish();
        throw SynthesiserFailure(FailedLine(text, settings, hangSeconds, lines, stopped), inputName,
                                 stopped);
    }
    wav.Finish();
    spoken.samples = wav.SampleCount();
    if (options.format) {
        WriteSummary(codec.Encode(Summary(spoken, *options.format)), file, options.output);
    }
    file.Commit();
}
