// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/speech/wavwriter.h"

#include "cli/io/failure.h"
#include "text/translation.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The RIFF length counts what follows its first 8 bytes, so it is 36 plus the data bytes.
constexpr std::uint32_t HeaderBytes = 44;
// An even limit holds only whole samples, and the largest RIFF length, (0xFFFFFFFF − 37) + 36 =
// 0xFFFFFFFE, still fits 32 bits.
static_assert(WavWriter::MaxDataBytes % 2 == 0 &&
              WavWriter::MaxDataBytes + HeaderBytes - 8 <= 0xFFFFFFFFu);

// Least significant byte first, whatever the machine's own order.
void Put16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// Only the four letters go in, without the terminating null.
void PutTag(std::vector<unsigned char>& bytes, const char (&tag)[5]) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

} // namespace

WavWriter::WavWriter(std::FILE* file, std::string name, int sampleRate, bool seekable)
    : file_(file), name_(std::move(name)), sampleRate_(sampleRate), seekable_(seekable) {
    if (seekable_) {
        // Where the header starts, so Finish can come back to it even when the file did not start
        // at offset 0.
        start_ = ftello(file_);
        if (start_ < 0) {
            Fail();
        }
    }
    // A stream cannot be gone back over, so it gets the largest lengths, flushed so a reader has
    // the header before any samples.
    WriteHeader(seekable_ ? 0 : MaxDataBytes);
    if (!seekable_ && std::fflush(file_) != 0) {
        Fail();
    }
}

void WavWriter::Append(const std::int16_t* samples, std::size_t count) {
    // Checked before anything is written, so the data never passes what the header can state.
    if ((samples_ + count) * 2 > MaxDataBytes) {
        throw Failure(
            Args(Tr("speech", "cannot write %1: the speech is too long for a WAV file"), {name_}));
    }
    bool written = false;
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine the samples already lie in the file's byte order.
        written = std::fwrite(samples, sizeof *samples, count, file_) == count; // as they lie
    } else {
        std::vector<unsigned char> bytes;
        bytes.reserve(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            Put16(bytes, static_cast<std::uint16_t>(samples[i])); // little-endian in the file
        }
        written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }
    // A stream is flushed after each piece so its reader gets the samples at once.
    if (!written || (!seekable_ && std::fflush(file_) != 0)) {
        Fail();
    }
    samples_ += count;
}

// After writing the true lengths it seeks back to the end, so the file stands where the samples
// ended.
void WavWriter::Finish() {
    if (std::fflush(file_) != 0) {
        Fail();
    }
    if (!seekable_) {
        return;
    }
    if (fseeko(file_, start_, SEEK_SET) != 0) {
        Fail();
    }
    WriteHeader(samples_ * 2);
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_END) != 0) {
        Fail();
    }
}

void WavWriter::WriteHeader(std::uint64_t bytes) {
    // Append keeps the data within MaxDataBytes, so the count fits 32 bits.
    const auto dataBytes = static_cast<std::uint32_t>(bytes);
    const auto rate = static_cast<std::uint32_t>(sampleRate_);
    std::vector<unsigned char> header;
    PutTag(header, "RIFF");
    Put32(header, HeaderBytes - 8 + dataBytes);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);       // the size of the format chunk
    Put16(header, 1);        // PCM
    Put16(header, 1);        // mono
    Put32(header, rate);     // samples per second
    // 16-bit mono: two bytes per sample, so 22050 samples per second are 44100 bytes.
    Put32(header, rate * 2); // bytes per second
    Put16(header, 2);        // bytes per sample frame
    Put16(header, 16);       // bits per sample
    PutTag(header, "data");
    Put32(header, dataBytes);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
        Fail();
    }
}

void WavWriter::Fail() const {
    // Taken first: building the message may change errno.
    const int error = errno;
    throw Failure(Args(Tr("file", "cannot write %1: %2"), {name_, SystemErrorText(error)}));
}
