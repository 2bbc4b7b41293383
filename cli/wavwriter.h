#pragma once
// A WAV file of 16-bit mono PCM samples, written as they come.
//
// The header goes first with the lengths left open; Finish writes them once the samples
// are all there, so the file needs to be seekable (a file, not a pipe). A write that fails
// is a Failure naming the file; so is audio longer than a WAV file can describe.

#include <cstdint>
#include <cstdio>
#include <string>

class WavWriter {
public:
    // file: open for writing at its start; name: for messages.
    WavWriter(std::FILE* file, std::string name, int sampleRate);

    void Append(const std::int16_t* samples, std::size_t count);
    // Writes the lengths into the header and flushes.
    void Finish();

    std::uint64_t SampleCount() const { return samples_; }

private:
    void WriteHeader();
    void Fail() const;

    std::FILE* file_;
    std::string name_;
    int sampleRate_;
    std::uint64_t samples_ = 0;
};
