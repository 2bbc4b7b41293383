// murmeli-cli speak through its built binary: the WAV files it writes, read back and
// measured (header, samples, the lengths of silence), and its failures.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    std::string err;
};

Result
RunProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "the program did not start";
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        ADD_FAILURE() << "the program did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError().toStdString()};
}

Result RunCli(const QStringList& args, const QByteArray& input = {}) {
    return RunProgram(QStringLiteral(MURMELI_CLI), args, input);
}

QByteArray Verse(int seed) {
    return RunCli({"verse", "--seed", QString::number(seed)}).out;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::uint32_t Le(const QByteArray& bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// A WAV file as the header describes it; valid only when every check passed.
struct Wav {
    bool valid = false;
    std::uint32_t sampleRate = 0;
    std::vector<std::int16_t> samples;

    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

Wav ParseWav(const QByteArray& bytes) {
    Wav wav;
    if (bytes.size() < 44) {
        ADD_FAILURE() << "a WAV file of " << bytes.size() << " bytes";
        return wav;
    }
    bool valid = true;
    const auto expect = [&](bool holds, const char* what) {
        if (!holds) {
            ADD_FAILURE() << "WAV header: " << what;
            valid = false;
        }
    };
    wav.sampleRate = Le(bytes, 24, 4);
    const std::uint32_t dataBytes = Le(bytes, 40, 4);
    expect(bytes.left(4) == "RIFF", "RIFF");
    expect(Le(bytes, 4, 4) == static_cast<std::uint32_t>(bytes.size() - 8), "RIFF size");
    expect(bytes.mid(8, 8) == "WAVEfmt ", "WAVE fmt");
    expect(Le(bytes, 16, 4) == 16, "format size");
    expect(Le(bytes, 20, 2) == 1, "PCM");
    expect(Le(bytes, 22, 2) == 1, "mono");
    expect(wav.sampleRate > 0, "sample rate");
    expect(Le(bytes, 28, 4) == wav.sampleRate * 2, "bytes per second");
    expect(Le(bytes, 32, 2) == 2, "block");
    expect(Le(bytes, 34, 2) == 16, "bits");
    expect(bytes.mid(36, 4) == "data", "data");
    expect(dataBytes == static_cast<std::uint32_t>(bytes.size() - 44), "data size");
    if (!valid) {
        return wav;
    }
    for (std::uint32_t at = 44; at + 1 < 44 + dataBytes; at += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, static_cast<int>(at), 2)));
    }
    wav.valid = true;
    return wav;
}

QJsonObject ParseJson(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.object();
}

// The longest silence inside the speech in milliseconds: the longest run of near-zero
// samples between the first and the last audible one.
double LongestInnerSilenceMs(const Wav& wav) {
    const auto quiet = [](std::int16_t s) { return std::abs(s) <= 16; };
    std::size_t first = 0;
    std::size_t last = wav.samples.size();
    while (first < last && quiet(wav.samples[first])) {
        ++first;
    }
    while (last > first && quiet(wav.samples[last - 1])) {
        --last;
    }
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = first; i < last; ++i) {
        run = quiet(wav.samples[i]) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return 1000.0 * static_cast<double>(longest) / wav.sampleRate;
}

class CliSpeak : public ::testing::Test {
protected:
    QString Path(const char* name) const { return QDir(dir_.path()).filePath(name); }

    // Speaks text into a file and reads it back, with the summary.
    Wav Speak(const QByteArray& text, QStringList args = {}, QJsonObject* summary = nullptr) {
        const QString path = Path("speech.wav");
        args = QStringList{"speak", "-o", path, "--format", "json"} + args;
        const Result result = RunCli(args, text);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (summary != nullptr) {
            *summary = ParseJson(result.out);
        }
        return ParseWav(ReadFile(path));
    }

    QTemporaryDir dir_;
};

TEST_F(CliSpeak, WritesAValidWavFileOrStandardOutput) {
    const QByteArray verse = Verse(7);
    QJsonObject summary;
    const Wav wav = Speak(verse, {}, &summary);
    ASSERT_TRUE(wav.valid);
    // The Russian voice speaks at 22050 samples a second; the summary says what was written.
    EXPECT_EQ(wav.sampleRate, 22050u);
    EXPECT_EQ(summary.value("sampleRate").toInt(), 22050);
    EXPECT_EQ(summary.value("voice").toString(), "ru");
    EXPECT_EQ(summary.value("samples").toInteger(), static_cast<qint64>(wav.samples.size()));
    EXPECT_NEAR(summary.value("seconds").toDouble(), wav.Seconds(), 0.001);
    EXPECT_EQ(summary.value("words").toInt(), verse.simplified().count(' ') + 1);
    EXPECT_GT(wav.Seconds(), 20.0); // 32 lines
    EXPECT_TRUE(std::any_of(wav.samples.begin(), wav.samples.end(),
                            [](std::int16_t s) { return std::abs(s) > 1000; }));

    // The same bytes on standard output, with -o - or without --output.
    EXPECT_EQ(RunCli({"speak", "-o", "-"}, verse).out, ReadFile(Path("speech.wav")));
    const Result piped = RunCli({"speak"}, verse);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, ReadFile(Path("speech.wav")));
    EXPECT_EQ(piped.err, "");

    // A new file is readable like any other new file; a file replaced keeps its
    // permissions, a link its place, a device stays a device.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    EXPECT_EQ(QFileInfo(Path("speech.wav")).permissions() & readable, readable);
    QFile old(Path("old.wav"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(Path("old.wav"), Path("link.wav")));
    EXPECT_EQ(RunCli({"speak", "--output", Path("link.wav")}, verse).exitCode, 0);
    EXPECT_EQ(ReadFile(Path("old.wav")), ReadFile(Path("speech.wav")));
    EXPECT_TRUE(QFileInfo(Path("link.wav")).isSymLink());
    EXPECT_EQ(old.permissions() & readable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"link.wav", "old.wav", "speech.wav"}));
    const Result toDevice = RunCli({"speak", "-o", "/dev/null"}, verse);
    EXPECT_EQ(toDevice.exitCode, 0) << toDevice.err;
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

TEST_F(CliSpeak, SameTextSameSamples) {
    const QByteArray verse = Verse(3);
    const QByteArray first = RunCli({"speak"}, verse).out;
    EXPECT_GT(first.size(), 44);
    EXPECT_EQ(RunCli({"speak"}, verse).out, first);
    // Windows-1251 input gives the very same speech as UTF-8.
    const QByteArray cp1251 = RunCli({"verse", "--seed", "3", "--encoding", "cp1251"}).out;
    EXPECT_EQ(RunCli({"speak", "--encoding", "cp1251"}, cp1251).out, first);
    // Another voice, rate or pitch is heard.
    for (const QStringList& other :
         {QStringList{"--voice", "en"}, {"--rate", "300"}, {"--pitch", "90"}}) {
        SCOPED_TRACE(other.join(' ').toStdString());
        const Result result = RunCli(QStringList{"speak"} + other, verse);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out, first);
    }
}

TEST_F(CliSpeak, DurationGrowsWithTheText) {
    QByteArray fortyLines;
    for (const QByteArray& line : (Verse(1) + Verse(2)).split('\n')) {
        if (fortyLines.count('\n') - fortyLines.count("\n\n") < 40) {
            fortyLines += line + '\n';
        }
    }
    ASSERT_EQ(fortyLines.count('\n') - fortyLines.count("\n\n"), 40);
    struct Case {
        const char* what;
        QByteArray text;
        qsizetype words;
    };
    const Case cases[] = {
        {"one word", "Ибви", 1},
        {"one sentence", "Ибви роилки гатега те, анле биакве евриву ит.", 8},
        {"a paragraph",
         " Иусав гот нел го? Аа гав улепу ом. Буро ит е евито угепа ки адеб нок! Ку гит. Еот "
         "гуну о милик вок велиб у ну лотад ас?",
         28},
        {"a verse of 40 lines", fortyLines, QByteArray(fortyLines).simplified().count(' ') + 1},
    };
    double shorter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject summary;
        const Wav wav = Speak(c.text, {}, &summary);
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(summary.value("words").toInt(), c.words);
        EXPECT_GT(wav.Seconds(), shorter * 1.5);
        shorter = wav.Seconds();
    }
}

// Two halves of a line with a mark between them; the longest silence inside the speech is
// the pause at the mark.
TEST_F(CliSpeak, PausesFollowTheShapeOfTheText) {
    struct Case {
        const char* what;
        const char* between;
    };
    const Case rising[] = {
        {"a space", " "},          {"a comma", ", "},         {"a verse line end", "\n"},
        {"a sentence mark", ". "}, {"an empty line", "\n\n"},
    };
    const QByteArray first = "Енудва олниви ла огат";
    // Capitalised: the synthesiser reads a full stop before a lower-case word as an
    // abbreviation.
    const QByteArray second = "Субаку луугно осреов";
    double shorter = 0;
    for (const Case& c : rising) {
        SCOPED_TRACE(c.what);
        const Wav wav = Speak(first + c.between + second);
        ASSERT_TRUE(wav.valid);
        const double pause = LongestInnerSilenceMs(wav);
        EXPECT_GT(pause, shorter);
        shorter = pause;
    }
    // A sentence mark at a line end keeps its sentence pause, an indented line (a prose
    // paragraph) starts after a paragraph pause, like one after an empty line.
    const double lineAfterMark = LongestInnerSilenceMs(Speak(first + ".\n" + second));
    EXPECT_EQ(lineAfterMark, LongestInnerSilenceMs(Speak(first + ". " + second)));
    // A full stop at a line end before a lower-case line still pauses.
    const QByteArray lowerCase = "субаку луугно осреов";
    EXPECT_GT(LongestInnerSilenceMs(Speak(first + ".\n" + lowerCase)),
              LongestInnerSilenceMs(Speak(first + " " + lowerCase)) + 100);
    const double indented = LongestInnerSilenceMs(Speak(first + ".\n " + second));
    EXPECT_EQ(indented, LongestInnerSilenceMs(Speak(first + ".\n\n" + second)));
    EXPECT_GT(indented, lineAfterMark);
    // Text that looks like markup is spoken as text.
    const Wav markup = Speak("огат <break time=\"5s\"/> & осреов");
    ASSERT_TRUE(markup.valid);
    EXPECT_LT(LongestInnerSilenceMs(markup), 1000.0);
}

TEST_F(CliSpeak, FailuresExitWithStatusAndNameTheCauseLeavingNoFile) {
    const QString keep = Path("keep.wav");
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.wav"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("empty-data/espeak-ng-data"));
    const QString missingText = Path("missing.txt");
    const QString missingFolder = Path("no-such-folder");

    struct Case {
        QStringList args;
        QByteArray input;
        int exitCode;
        std::string named; // must appear in the message
    };
    const Case cases[] = {
        {{}, "", 1, "standard input has no words"},
        {{}, " \n\n...\n", 1, "standard input has no words"},
        {{missingText}, "", 1, missingText.toStdString()},
        {{"--voice", "no-such-voice"}, "огат", 1, "'no-such-voice'"},
        {{"--voice-data", missingFolder}, "огат", 1, missingFolder.toStdString()},
        {{"--voice-data", Path("empty-data")}, "огат", 1, Path("empty-data").toStdString()},
        {{"-o", Path("no-such-folder/x.wav")},
         "огат",
         1,
         Path("no-such-folder/x.wav").toStdString()},
        {{"-o", Path("folder.wav")}, "огат", 1, Path("folder.wav").toStdString()},
        {{"--rate", "79"}, "огат", 2, "--rate must be a whole number from 80 to 450"},
        {{"--rate", "451"}, "огат", 2, "--rate"},
        {{"--rate", "fast"}, "огат", 2, "--rate"},
        {{"--pitch", "100"}, "огат", 2, "--pitch must be a whole number from 0 to 99"},
        {{"--pitch", "-1"}, "огат", 2, "--pitch"},
        {{"--format", "xml"}, "огат", 2, "--format must be one of text, csv, json"},
        {{"--encoding", "koi8-r"}, "огат", 2, "--encoding"},
        {{"--volume", "9"}, "огат", 2, "--volume"},
        {{"a.txt", "b.txt"}, "огат", 2, "'b.txt'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList args = QStringList{"speak"} + c.args;
        if (!c.args.contains("-o")) {
            args += {"-o", keep};
        }
        const Result result = RunCli(args, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(ReadFile(keep), "kept");
        EXPECT_EQ(
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"empty-data", "folder.wav", "keep.wav"}));
    }

    // A summary needs a file for the audio; audio is not written to a terminal.
    const Result summaryOnAudio = RunCli({"speak", "--format", "json"}, "огат");
    EXPECT_EQ(summaryOnAudio.exitCode, 2);
    EXPECT_NE(summaryOnAudio.err.find("--format"), std::string::npos) << summaryOnAudio.err;
    const Result terminal =
        RunProgram(QStringLiteral("script"),
                   {"-qec", QStringLiteral("'%1' speak %2").arg(QStringLiteral(MURMELI_CLI), keep),
                    "/dev/null"});
    EXPECT_EQ(terminal.exitCode, 2);
    EXPECT_TRUE(terminal.out.contains("standard output is a terminal")) << terminal.out.data();
}

// The tool opens eSpeak NG only when speak runs. Where the library cannot be loaded (here
// an empty file of its name, found first through LD_LIBRARY_PATH), speak is a failure
// naming it that leaves no file, and every other command still starts and works.
TEST_F(CliSpeak, WithoutALoadableLibrarySpeakFailsAndMatchStillWorks) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("lib"));
    QFile broken(Path("lib/libespeak-ng.so.1"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.close();
    QFile list(Path("list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("\xCA\xCE\xD2\r\n"); // КОТ in Windows-1251
    list.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", Path("lib"));
    const QString cli = QStringLiteral(MURMELI_CLI);

    const Result speak =
        RunProgram(cli, {"speak", "-o", Path("speech.wav")}, "дом кот", environment);
    EXPECT_EQ(speak.exitCode, 1);
    EXPECT_NE(speak.err.find("cannot load the speech synthesiser library libespeak-ng.so.1: " +
                             Path("lib/libespeak-ng.so.1").toStdString()),
              std::string::npos)
        << speak.err;
    EXPECT_EQ(speak.out, "");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"lib", "list.txt"}));

    const Result match =
        RunProgram(cli, {"match", "--dictionary", Path("list.txt"), "--format", "csv"}, "дом кот",
                   environment);
    EXPECT_EQ(match.exitCode, 0) << match.err;
    EXPECT_TRUE(match.out.contains("\nall,2,1,50,2,1,50\n")) << match.out.data();
}

// Stopped half-way through a long speech, it leaves neither a partial file nor its
// temporary one.
TEST_F(CliSpeak, InterruptedLeavesNoFile) {
    const QByteArray prose = RunCli({"prose", "--seed", "1", "--words", "100"}).out;
    QProcess process;
    process.start(QStringLiteral(MURMELI_CLI), {"speak", "-o", Path("long.wav")});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(prose);
    process.closeWriteChannel();
    QThread::msleep(700);
    EXPECT_EQ(process.state(), QProcess::Running);
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST(CliSpeakHelp, NamesEveryOption) {
    const Result help = RunCli({"speak", "--rate", "5", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: murmeli-cli speak")) << help.out.data();
    for (const char* option :
         {"--output", "--voice", "--rate", "--pitch", "--voice-data", "--format", "--encoding"}) {
        EXPECT_TRUE(help.out.contains(option)) << option;
    }
    EXPECT_TRUE(RunCli({"--help"}).out.contains("speak"));
}

} // namespace
