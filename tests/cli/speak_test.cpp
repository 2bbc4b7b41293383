// SPDX-License-Identifier: GPL-3.0-or-later
// murmeli-cli speak through its built binary: the WAV files it writes, read back and
// measured (header, samples, the lengths of silence), and its failures.

#include "cli/speech/speechtext.h"
#include "cli/speech/wavwriter.h"
#include "text/cp1251.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/file.h>
#include <unistd.h>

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

// The WAV file as a stream writes it: the lengths in its header the largest a WAV file can
// hold (the data 0xFFFFFFDA bytes, an even number, the RIFF chunk 36 more).
QByteArray AsAStream(QByteArray file) {
    file.replace(4, 4, QByteArray::fromHex("feffffff"));
    file.replace(40, 4, QByteArray::fromHex("daffffff"));
    return file;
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

// Prose whose speech takes seconds to make: time to act while it is made.
QByteArray LongProse() {
    return RunCli({"prose", "--seed", "1", "--words", "100", "--count", "6"}).out;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

// The speech process of a running speak, once it has started (0 when none came).
pid_t ChildOf(qint64 parent) {
    const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(parent);
    for (int tries = 0; tries < 100; ++tries) {
        QFile file(children);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray pids = file.readAll().trimmed();
            if (!pids.isEmpty()) {
                return static_cast<pid_t>(pids.split(' ').front().toInt());
            }
        }
        QThread::msleep(50);
    }
    return 0;
}

// Whether the process is gone (or a zombie), waiting up to 5 s for it to go.
bool Gone(pid_t pid) {
    for (int tries = 0; tries < 100; ++tries) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) {
            return true;
        }
        const QByteArray stat = status.readAll();
        const qsizetype state = stat.lastIndexOf(')') + 2;
        if (state < stat.size() && stat[state] == 'Z') {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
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

    // The same samples on standard output, with -o - or without --output: to a pipe as a
    // stream, whose header gives the largest lengths, to a file with the lengths filled in.
    const QByteArray stream = AsAStream(ReadFile(Path("speech.wav")));
    EXPECT_EQ(RunCli({"speak", "-o", "-"}, verse).out, stream);
    const Result piped = RunCli({"speak"}, verse);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, stream);
    EXPECT_EQ(piped.err, "");
    const Result redirected = RunProgram(
        QStringLiteral("bash"),
        {"-c", "exec \"$0\" speak > \"$1\"", QStringLiteral(MURMELI_CLI), Path("redirected.wav")},
        verse);
    EXPECT_EQ(redirected.exitCode, 0) << redirected.err;
    EXPECT_EQ(ReadFile(Path("redirected.wav")), ReadFile(Path("speech.wav")));
    ASSERT_TRUE(QFile::remove(Path("redirected.wav")));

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
        // Windows-1251 read as UTF-8: the warning match gives, before the failure
        {{}, "\xEE\xE3\xE0\xF2", 1, "warning: the text is not valid UTF-8"},
        {{"--voice", "no-such-voice"}, "огат", 1, "'no-such-voice'"},
        // what the voice data path is, where it is no folder
        {{"--voice-data", missingFolder},
         "огат",
         1,
         "cannot use the voice data folder " + missingFolder.toStdString() + ": it does not exist"},
        {{"--voice-data", "/dev/zero"},
         "огат",
         1,
         "cannot use the voice data folder /dev/zero: it is a device, not a folder"},
        {{"--voice-data", keep},
         "огат",
         1,
         "cannot use the voice data folder " + keep.toStdString() + ": it is a file, not a folder"},
        {{"--voice-data", Path("empty-data")}, "огат", 1, Path("empty-data").toStdString()},
        // the folder the output cannot be made in, and why
        {{"-o", Path("no-such-folder/x.wav")},
         "огат",
         1,
         "cannot write " + Path("no-such-folder/x.wav").toStdString() + ": the folder " +
             missingFolder.toStdString() + " does not exist"},
        {{"-o", Path("keep.wav/x.wav")},
         "огат",
         1,
         "cannot write " + Path("keep.wav/x.wav").toStdString() + ": " + keep.toStdString() +
             " is a file, not a folder"},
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

// A folder the user may not write in: the message names it and the reason. Root may write
// anywhere, so as root speak runs as the user nobody (setpriv).
TEST_F(CliSpeak, AnUnwritableFolderIsNamedWithTheReason) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), readOnly));
    QString program = QStringLiteral(MURMELI_CLI);
    QStringList args = {"speak", "-o", Path("locked/x.wav")};
    if (geteuid() == 0) {
        if (QStandardPaths::findExecutable("setpriv").isEmpty()) {
            GTEST_SKIP() << "running as root without setpriv";
        }
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), readOnly | QFileDevice::WriteOwner));
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + args;
        program = "setpriv";
    }
    const Result result = RunProgram(program, args, "Огат ибви.");
    if (result.exitCode == 126 || result.exitCode == 127) {
        GTEST_SKIP() << "the user nobody cannot run the program here: " << result.err;
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write " + Path("locked/x.wav").toStdString() +
                              ": the folder " + Path("locked").toStdString() +
                              " does not let this user create files in it (Permission denied)"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Entries(Path("locked")), QStringList());
}

// The summary is written before the WAV file is put in place: where standard output cannot
// take it, the file keeps what it held; where the speech went to a device first, the
// message says so.
TEST_F(CliSpeak, AFailedSummaryLeavesTheFileAsItWas) {
    const QString keep = Path("keep.wav");
    struct Case {
        const char* what;
        QString output;
        const char* redirection;
        std::string said;
    };
    const Case cases[] = {
        {"standard output full", keep, ">/dev/full",
         "cannot write the summary to standard output: No space left on device; " +
             keep.toStdString() + " is left as it was"},
        {"standard output closed", keep, ">&-",
         "cannot write the summary to standard output: it is closed"},
        {"a device, standard output full", "/dev/null", ">/dev/full",
         "cannot write the summary to standard output: No space left on device; the speech "
         "was written to /dev/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OLD\n");
        file.close();
        const Result result = RunProgram(
            QStringLiteral("bash"),
            {"-c",
             QStringLiteral("exec \"$0\" speak -o \"$1\" --format json %1").arg(c.redirection),
             QStringLiteral(MURMELI_CLI), c.output},
            "Огат ибви.");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(keep), "OLD\n");
        EXPECT_EQ(Entries(dir_.path()), QStringList({"keep.wav"}));
    }
}

// Standard output sent or appended to a file: a speech that fails (here the synthesiser
// crashes after four lines) leaves the file as it was at the start; appended to, one that
// works follows what the file held, as a stream.
TEST_F(CliSpeak, StandardOutputToAFileIsCutBackWhenTheSpeechFails) {
    const QByteArray good = QByteArray("Огат ибви роилки\n").repeated(4);
    const QByteArray crashing = good + "\n" + QString("а.").repeated(57).toUtf8() + "\n";
    const QByteArray stream = RunCli({"speak"}, good).out;
    ASSERT_GT(stream.size(), 44 + 65536); // more than a piece before the crash
    struct Case {
        const char* redirection;
        QByteArray text;
        int exitCode;
        QByteArray file; // what the file holds after, "START\n" before
    };
    const Case cases[] = {
        {">>", crashing, 1, "START\n"},
        {">>", good, 0, "START\n" + stream},
        {">", crashing, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.redirection) + (c.exitCode == 0 ? " good" : " crashing"));
        const QString target = Path("out.wav");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("START\n");
        file.close();
        const Result result =
            RunProgram(QStringLiteral("bash"),
                       {"-c", QStringLiteral("exec \"$0\" speak %1\"$1\"").arg(c.redirection),
                        QStringLiteral(MURMELI_CLI), target},
                       c.text);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(ReadFile(target), c.file);
        EXPECT_EQ(Entries(dir_.path()), QStringList({"out.wav"}));
    }
}

// The synthesiser plays no sound, and speak never calls on the sound server: a run with a
// fresh home and temporary folder leaves them empty, makes no pulse-* folder in /tmp, and
// says nothing on standard error.
TEST_F(CliSpeak, LeavesHomeAndTemporaryFoldersAsTheyWere) {
    for (const bool runtimeFolder : {false, true}) {
        SCOPED_TRACE(runtimeFolder ? "a fresh XDG_RUNTIME_DIR" : "no XDG_RUNTIME_DIR");
        QTemporaryDir home;
        QTemporaryDir temporary;
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("TMPDIR", temporary.path());
        environment.remove("XDG_RUNTIME_DIR");
        environment.remove("XDG_CONFIG_HOME");
        if (runtimeFolder) {
            environment.insert("XDG_RUNTIME_DIR", runtime.path());
        }
        const auto pulseFolders = [] {
            return QDir(QStringLiteral("/tmp"))
                .entryList({"pulse-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        };
        const QStringList before = pulseFolders();
        const Result result =
            RunProgram(QStringLiteral(MURMELI_CLI), {"speak", "-o", Path("speech.wav")},
                       "Огат ибви.", environment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(ParseWav(ReadFile(Path("speech.wav"))).valid);
        EXPECT_EQ(Entries(home.path()), QStringList());
        EXPECT_EQ(Entries(temporary.path()), QStringList());
        EXPECT_EQ(Entries(runtime.path()), QStringList());
        EXPECT_EQ(pulseFolders(), before);
    }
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
    environment.insert("MURMELI_NO_CACHE", "1");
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

    // A folder as the output is refused before the library is needed.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.wav"));
    const Result folder = RunProgram(cli, {"speak", "-o", Path("folder.wav")}, "дом", environment);
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find(Path("folder.wav").toStdString() + ": it is a folder"),
              std::string::npos)
        << folder.err;
    ASSERT_TRUE(QDir(dir_.path()).rmdir("folder.wav"));

    // Nor is anything replaced or written through that is no file of the user's own: a
    // socket, a link that leads nowhere, a link to another user's file (as root, who can
    // make one).
    struct Refused {
        const char* name;
        const char* said;
    };
    std::vector<Refused> refused = {{"socket.wav", "it is a socket"},
                                    {"nowhere.wav", "which does not exist"}};
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = Path("socket.wav").toStdString();
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }
    ASSERT_TRUE(QFile::link(Path("gone.wav"), Path("nowhere.wav")));
    if (geteuid() == 0) {
        QFile others(Path("others.txt"));
        ASSERT_TRUE(others.open(QIODevice::WriteOnly));
        others.write("theirs");
        others.close();
        ASSERT_EQ(chown(Path("others.txt").toLocal8Bit().constData(), 65534, 65534), 0);
        ASSERT_TRUE(QFile::link(Path("others.txt"), Path("others.wav")));
        refused.push_back({"others.wav", "the link or that file is not this user's own"});
    }
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        const Result result = RunProgram(cli, {"speak", "-o", Path(r.name)}, "дом", environment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(Path(r.name).toStdString()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(r.said), std::string::npos) << result.err;
        ASSERT_TRUE(QFile::remove(Path(r.name)));
    }
    if (geteuid() == 0) {
        EXPECT_EQ(ReadFile(Path("others.txt")), QByteArray("theirs"));
        ASSERT_TRUE(QFile::remove(Path("others.txt")));
    }

    const Result match =
        RunProgram(cli, {"match", "--dictionary", Path("list.txt"), "--format", "csv"}, "дом кот",
                   environment);
    EXPECT_EQ(match.exitCode, 0) << match.err;
    EXPECT_TRUE(match.out.contains("\nall,2,1,50,2,1,50\n")) << match.out.data();
}

// Stopped half-way through a long speech, it leaves neither a partial file nor its
// temporary one.
TEST_F(CliSpeak, InterruptedLeavesNoFile) {
    const QByteArray prose = LongProse();
    QProcess process;
    process.start(QStringLiteral(MURMELI_CLI), {"speak", "-o", Path("long.wav")});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(prose);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForBytesWritten(10000));
    QThread::msleep(700);
    EXPECT_EQ(process.state(), QProcess::Running);
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Inputs on which eSpeak NG 1.51 crashes (its stack or buffer checks abort it): the tool
// fails cleanly, naming the line and the crash, leaves no file, and the next run works.
TEST_F(CliSpeak, ALibraryCrashIsACleanFailureNamingTheLine) {
    const QByteArray dots = QString("а.").repeated(57).toUtf8() + "\n";
    struct Case {
        const char* what;
        QStringList args;
        QByteArray input;
        int line;
    };
    const Case cases[] = {
        {"'а.' 57 times", {}, dots, 1},
        {"s' 220 times, English", {"--voice", "en"}, QByteArray("s'").repeated(220), 1},
        {"prose of а and .",
         {},
         RunCli({"prose", "--seed", "1", "--consonants", "а", "--vowels", ".", "--max-length",
                 "100", "--min-length", "90"})
             .out,
         1},
        // the library reads a clause ahead of what it has said: the line is still the right one
        {"after four good lines and an empty one",
         {},
         QByteArray("Огат ибви роилки\n").repeated(4) + "\n" + dots + "Огат ибви.\n",
         6},
    };
    const QByteArray verse = Verse(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = RunCli(QStringList{"speak", "-o", Path("x.wav")} + c.args, c.input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("the speech synthesiser failed at line " +
                                  std::to_string(c.line) + " of standard input: it crashed"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("detected"), std::string::npos) << result.err; // the library's
        EXPECT_EQ(Entries(dir_.path()), QStringList());

        const Result next = RunCli({"speak", "-o", Path("x.wav")}, verse);
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(ParseWav(ReadFile(Path("x.wav"))).valid);
        ASSERT_TRUE(QFile::remove(Path("x.wav")));
    }
}

// The speech process killed from outside, or stopped past the hang limit (here 2 s): a
// clean failure that says so and names the line, no file, no process left.
TEST_F(CliSpeak, ASpeechProcessKilledOrHangingIsACleanFailure) {
    QTemporaryDir textFolder;
    const QString text = QDir(textFolder.path()).filePath("long.txt");
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write(LongProse());
    textFile.close();
    struct Case {
        int signal;
        std::string said;
    };
    const Case cases[] = {
        {SIGKILL, "it was killed by signal 9 (SIGKILL"},
        {SIGSTOP, "it gave no sign of life for 2 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MURMELI_SPEAK_HANG_SECONDS", "2");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(MURMELI_CLI), {"speak", "-o", Path("long.wav"), text});
        ASSERT_TRUE(process.waitForStarted(10000));
        const pid_t child = ChildOf(process.processId());
        ASSERT_GT(child, 0);
        QThread::msleep(300);
        ASSERT_EQ(kill(child, c.signal), 0);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_NE(err.find("the speech synthesiser failed at line "), std::string::npos) << err;
        EXPECT_NE(err.find(" of " + text.toStdString() + ": " + c.said), std::string::npos) << err;
        EXPECT_EQ(Entries(dir_.path()), QStringList());
        EXPECT_TRUE(Gone(child));
    }
    // The limit is a whole number of seconds.
    QProcessEnvironment wrong = QProcessEnvironment::systemEnvironment();
    wrong.insert("MURMELI_SPEAK_HANG_SECONDS", "0");
    const Result refused =
        RunProgram(QStringLiteral(MURMELI_CLI), {"speak", "-o", Path("x.wav")}, "огат", wrong);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("MURMELI_SPEAK_HANG_SECONDS"), std::string::npos) << refused.err;
    EXPECT_EQ(Entries(dir_.path()), QStringList());
}

// A signal that was ignored when speak started (nohup, a background job of a script) stays
// ignored and the speech is written whole; one that was not ends it and leaves no file.
TEST_F(CliSpeak, SignalsIgnoredAtTheStartStayIgnored) {
    // The text comes from a file: it is there to read from the start.
    QTemporaryDir textFolder;
    const QString text = QDir(textFolder.path()).filePath("long.txt");
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write(LongProse());
    textFile.close();
    const QString cli = QStringLiteral(MURMELI_CLI);
    struct Case {
        const char* what;
        QString program;
        QStringList args;
        int signal;
        bool survives;
    };
    const QStringList speak = {"speak", "-o", Path("long.wav"), text};
    const Case cases[] = {
        {"nohup, SIGHUP", "nohup", QStringList{cli} + speak, SIGHUP, true},
        {"ignored SIGINT, SIGINT", "bash",
         QStringList{"-c", "trap '' INT; exec \"$@\"", "bash", cli} + speak, SIGINT, true},
        {"ignored SIGINT, SIGHUP", "bash",
         QStringList{"-c", "trap '' INT; exec \"$@\"", "bash", cli} + speak, SIGHUP, false},
        {"nothing ignored, SIGHUP", cli, speak, SIGHUP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        process.start(c.program, c.args);
        ASSERT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        QThread::msleep(500);
        ASSERT_EQ(process.state(), QProcess::Running);
        const pid_t child = ChildOf(process.processId());
        ASSERT_GT(child, 0);
        ASSERT_EQ(kill(static_cast<pid_t>(process.processId()), c.signal), 0);
        ASSERT_TRUE(process.waitForFinished(120000));
        if (c.survives) {
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            EXPECT_GT(ParseWav(ReadFile(Path("long.wav"))).Seconds(), 60.0);
            EXPECT_EQ(Entries(dir_.path()), QStringList({"long.wav"}));
            ASSERT_TRUE(QFile::remove(Path("long.wav")));
        } else {
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(Entries(dir_.path()), QStringList());
            EXPECT_TRUE(Gone(child)); // the speech process does not outlive it
        }
    }
}

// The temporary file has a short name of its own, so the longest name a folder takes
// (255 bytes; here 120 Cyrillic letters and ".wav", 244 bytes) can be the output.
TEST_F(CliSpeak, AnyNameTheFolderTakesCanBeTheOutput) {
    const QString name = QString(120, QChar(0x0436)) + ".wav";
    ASSERT_EQ(name.toUtf8().size(), 244);
    const Result result = RunCli({"speak", "-o", QDir(dir_.path()).filePath(name)}, "Огат ибви.");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(ParseWav(ReadFile(QDir(dir_.path()).filePath(name))).valid);
    EXPECT_EQ(Entries(dir_.path()), QStringList({name}));
}

// The temporary files a killed run left are removed when the next one writes into their
// folder: the user's own plain files of the exact pattern, older than the run, that no
// writer holds locked; nothing else.
TEST_F(CliSpeak, LeftTemporariesAreSweptByTheNextRun) {
    struct Case {
        const char* name;
        int ageSeconds; // negative: newer than the run
        bool locked;
        bool swept;
    };
    const Case cases[] = {
        {".murmeli-wav-Ab12Cd", 3600, false, true},
        {".murmeli-wav-x9Y8z7", 1, false, true},
        {".murmeli-wav-Ab12Ce", 3600, true, false},   // a running writer's
        {".murmeli-wav-Ab12Cf", -3600, false, false}, // newer than the run
        {".murmeli-wav-Ab12C", 3600, false, false},
        {".murmeli-wav-Ab12Cd.wav", 3600, false, false},
        {"x.murmeli-wav-Ab12Cd", 3600, false, false},
        {".murmeli-wav-Ab-2Cd", 3600, false, false},
        {".verse.wav.partial-Ab12Cd", 3600, false, false},
    };
    std::vector<std::unique_ptr<QFile>> held;
    QStringList left = {"speech.wav"};
    for (const Case& c : cases) {
        auto file = std::make_unique<QFile>(Path(c.name));
        ASSERT_TRUE(file->open(QIODevice::ReadWrite));
        file->write("partial");
        file->flush();
        ASSERT_TRUE(file->setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds),
                                      QFileDevice::FileModificationTime));
        if (c.locked) {
            ASSERT_EQ(flock(file->handle(), LOCK_EX | LOCK_NB), 0);
            held.push_back(std::move(file));
        }
        if (!c.swept) {
            left += c.name;
        }
    }
    // A link of the pattern is not followed nor removed.
    ASSERT_TRUE(QFile::link(Path("speech.wav"), Path(".murmeli-wav-L1nk00")));
    left += ".murmeli-wav-L1nk00";
    QThread::msleep(1100); // the "1 s old" file is older than the run that follows

    const Result result = RunCli({"speak", "-o", Path("speech.wav")}, "Огат ибви.");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    left.sort();
    QStringList entries = Entries(dir_.path());
    entries.sort();
    EXPECT_EQ(entries, left);
}

// To a pipe the header goes first, with the largest lengths, and the samples follow as
// they are made: a player starts at once, long before the speech is all made.
TEST_F(CliSpeak, StandardOutputIsAStreamThatStartsAtOnce) {
    const QByteArray prose =
        RunCli({"prose", "--seed", "2", "--words", "100", "--max-length", "100"}).out;
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(MURMELI_CLI), {"speak"});
    ASSERT_TRUE(process.waitForStarted(10000));
    process.write(prose);
    process.closeWriteChannel();
    QByteArray first;
    while (first.size() < 44 + 4096 && process.waitForReadyRead(20000)) {
        first += process.readAllStandardOutput();
    }
    const qint64 ms = clock.elapsed();
    std::printf("first %lld bytes of the speech of %lld bytes of prose after %lld ms\n",
                static_cast<long long>(first.size()), static_cast<long long>(prose.size()),
                static_cast<long long>(ms));
    // A second is what it takes on a busy machine; the whole speech takes several.
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(process.state(), QProcess::Running);
    ASSERT_GE(first.size(), 44);
    EXPECT_EQ(first.left(4), "RIFF");
    EXPECT_EQ(Le(first, 4, 4), 0xFFFFFFFEu);
    EXPECT_EQ(first.mid(36, 4), "data");
    EXPECT_EQ(Le(first, 40, 4), 0xFFFFFFDAu);
    process.kill();
    process.waitForFinished(10000);
}

// A text whose speech could not fit a WAV file is refused before it is spoken.
TEST_F(CliSpeak, ATextTooLongForAWavFileIsRefusedAtOnce) {
    const QByteArray huge = QByteArray("Ибви гатега роилки ит.\n").repeated(120000);
    const Result result = RunCli({"speak", "-o", Path("huge.wav")}, huge);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("a WAV file holds at most 4 GiB"), std::string::npos) << result.err;
    EXPECT_EQ(Entries(dir_.path()), QStringList());
}

// The least a speech is expected to last stays under what it lasts, for letters and for the
// digits of long numbers (cheaper than letters): a text is refused only when its speech
// would not fit. Two million digits fit a WAV file (the voice takes 0.034 s a digit).
TEST_F(CliSpeak, TheLeastSpeechCountsLettersAndDigitsAtTheirOwnPace) {
    struct Case {
        const char* what;
        QByteArray text;
        double share; // of the speech that the bound comes to at least
    };
    const Case cases[] = {
        {"a verse", Verse(3), 0.4},
        {"a long number", QByteArray("1234567890").repeated(300), 0.4},
        // Short numbers are read as words, far longer than their digits.
        {"numbers among words", QByteArray("Ибви 12 гатега 3456 роилки 7 ит.\n").repeated(40), 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject summary;
        const Wav wav = Speak(c.text, {}, &summary);
        ASSERT_TRUE(wav.valid);
        const std::string cp1251 = ToCp1251(QString::fromUtf8(c.text));
        EXPECT_LT(LeastSpeechSeconds(cp1251, 175), wav.Seconds());
        EXPECT_GT(LeastSpeechSeconds(cp1251, 175), c.share * wav.Seconds());
    }
    const double wavHours = static_cast<double>(WavWriter::MaxDataBytes) / (2.0 * 22050) / 3600;
    EXPECT_LT(LeastSpeechSeconds(std::string(2'000'000, '7'), 175) / 3600, wavHours);
}

// A voice that cannot read Cyrillic hears the text in Latin letters: it speaks the words,
// where it spelled them letter by letter (ten times as long in German).
TEST_F(CliSpeak, OtherVoicesSpeakTheWordsNotTheLetters) {
    const QByteArray verse = Verse(7);
    QJsonObject russian;
    Speak(verse, {}, &russian);
    for (const char* voice : {"en", "de", "fr"}) {
        SCOPED_TRACE(voice);
        QJsonObject other;
        Speak(verse, {"--voice", voice}, &other);
        EXPECT_LT(other.value("seconds").toDouble(), 1.5 * russian.value("seconds").toDouble());
        EXPECT_GT(other.value("seconds").toDouble(), 0.7 * russian.value("seconds").toDouble());
    }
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
