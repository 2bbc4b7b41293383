// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built murmeli-cli (or another program) as the tool's tests do: arguments,
// standard input, and back the exit status and both outputs as bytes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The cache folder of the tool's runs in one test process: a scratch folder of its own, so
// that the tests never write to the user's cache and find no cache they did not make.
inline QString ScratchCacheFolder() {
    static const QTemporaryDir folder;
    return folder.path();
}

// The environment of the tool's runs: the test's own, with the scratch cache folder.
inline QProcessEnvironment CliEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), ScratchCacheFolder());
    return environment;
}

inline Result RunCli(const QStringList& args, const std::string& input = "",
                     const QString& program = QStringLiteral(MURMELI_CLI),
                     const QProcessEnvironment& environment = CliEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "murmeli-cli did not start";
        return {};
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        ADD_FAILURE() << "murmeli-cli did not finish";
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            out.toStdString(), err.toStdString()};
}

// Rows of a CSV text without quoted fields, each split at commas.
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos;
             from = comma + 1) {
            fields.push_back(line.substr(from, comma - from));
        }
        fields.push_back(line.substr(from));
        rows.push_back(fields);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return rows;
}
