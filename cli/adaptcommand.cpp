// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/reportformat.h"
#include "cli/stderrmessagesink.h"
#include "cli/textcodec.h"
#include "cli/wordlistoption.h"
#include "dictionary/adaptation.h"

void RunAdapt(const std::vector<std::string>& args) {
    const Arguments arguments(args, {{"--dictionary"}, {"--format"}, {"--encoding"}}, 0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    StderrMessageSink messages;
    DictionaryStore store = WordListStore(arguments, messages);
    // The settings are derived from the loaded word list: its consonant and vowel letters and its
    // largest and smallest word lengths, which each report format below prints.
    const AdaptedSettings settings = AdaptSettingsToDictionary(store);

    // The lengths are turned into decimal text once, so that all three formats share the same
    // digits.
    const std::string maxLength = std::to_string(settings.maxLength);
    const std::string minLength = std::to_string(settings.minLength);
    std::string report;
    switch (format) {
    case ReportFormat::Text:
        report = "consonants: " + settings.consonants + "\nvowels: " + settings.vowels +
                 "\nmax-length: " + maxLength + "\nmin-length: " + minLength + "\n";
        break;
    case ReportFormat::Csv:
        // Only the letter sets pass through CsvField, since the lengths are plain digits that need
        // no quoting.
        report = "setting,value\nconsonants," + CsvField(settings.consonants) + "\nvowels," +
                 CsvField(settings.vowels) + "\nmax-length," + maxLength + "\nmin-length," +
                 minLength + "\n";
        break;
    case ReportFormat::Json:
        // The letter sets are written through JsonString while the lengths stay bare JSON numbers;
        // the keys here are camel-cased, unlike the hyphenated names of text and CSV.
        report = "{\"consonants\": " + JsonString(settings.consonants) +
                 ", \"vowels\": " + JsonString(settings.vowels) + ", \"maxLength\": " + maxLength +
                 ", \"minLength\": " + minLength + "}\n";
        break;
    }
    WriteOutput(codec.Encode(report));
}
