// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/commands.h"
#include "cli/io/output.h"
#include "cli/io/stderrmessagesink.h"
#include "cli/io/textcodec.h"
#include "cli/io/wordlistoption.h"
#include "cli/report/reportformat.h"
#include "measure/adaptation.h"

void RunAdapt(const std::vector<std::string>& args) {
    const Arguments arguments(args,
                              {{"--dictionary"},
                               {"--dictionary-encoding"},
                               {"--no-cache", false},
                               {"--format"},
                               {"--encoding"}},
                              0);
    const TextCodec codec = TextCodec::FromArguments(arguments);
    const ReportFormat format = ReadReportFormat(arguments);
    StderrMessageSink messages;
    DictionaryStore store = WordListStore(arguments, messages);
    // The list is loaded explicitly before AdaptSettingsToDictionary reads it from the store.
    LoadWordList(store, false);
    const AdaptedSettings settings = AdaptSettingsToDictionary(store);

    // One table of the Lines shape holds the four settings as the columns of a single row.
    ReportTable lines;
    lines.shape = ReportTable::Shape::Lines;
    lines.csvPairs = true;
    // Each column carries a separate name for text, CSV and JSON, so JSON gets maxLength and
    // minLength while text and CSV keep the hyphenated names.
    lines.columns = {{.heading = "consonants", .csv = "consonants", .json = "consonants"},
                     {.heading = "vowels", .csv = "vowels", .json = "vowels"},
                     {.heading = "max-length", .csv = "max-length", .json = "maxLength"},
                     {.heading = "min-length", .csv = "min-length", .json = "minLength"}};
    lines.rows = {
        {.values = {ReportValue::Of(settings.consonants), ReportValue::Of(settings.vowels),
                    ReportValue::Of(settings.maxLength), ReportValue::Of(settings.minLength)}}};
    // Render turns the one-part table into the chosen format, and the finished text is encoded
    // with the command's codec only afterwards.
    const std::string report =
        Render({.parts = {lines}, .csvColumns = {"setting", "value"}}, format);
    WriteOutput(codec.Encode(report));
}
