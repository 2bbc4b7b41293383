// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built murmeli-cli (or another program) as the tool's tests do: arguments,
// standard input, and back the exit status and both outputs as bytes.

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline Result RunCli(const QStringList& args, const std::string& input = "",
                     const QString& program = QStringLiteral(MURMELI_CLI)) {
    QProcess process;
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
