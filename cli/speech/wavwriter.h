// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A WAV file of 16-bit mono PCM samples, written as they come.
//
// The header goes first. Into a file that can seek (a file, standard output sent to a
// file) it goes with the lengths left open, and Finish writes them once the samples are
// all there. Into one that cannot (a pipe, a device) it goes with the largest lengths a
// WAV file can hold, as streams are written, and each piece of samples is sent on at once,
// so a player reading the pipe starts with the first of them. A write that fails is a
// Failure naming the file; so is audio longer than a WAV file can describe.

#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

class WavWriter {
public:
    // The most bytes of samples a WAV file holds: its lengths are 32 bits.
    static constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFu - 36 - 1;

    // file: open for writing, the header goes where it stands; name: for messages.
    WavWriter(std::FILE* file, std::string name, int sampleRate, bool seekable);

    void Append(const std::int16_t* samples, std::size_t count);
    // Writes the lengths into the header (when it can) and flushes.
    void Finish();

    std::uint64_t SampleCount() const { return samples_; }

private:
    void WriteHeader(std::uint64_t dataBytes);
    [[noreturn]] void Fail() const;

    std::FILE* file_;
    std::string name_;
    int sampleRate_;
    bool seekable_;
    off_t start_ = 0;
    std::uint64_t samples_ = 0;
};
