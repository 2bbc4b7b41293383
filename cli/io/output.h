// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard output and input of the tool, as bytes.

#include <cstddef>
#include <string>
#include <string_view>

// Writes the bytes to standard output; a Failure when they cannot be written.
void WriteOutput(std::string_view bytes);
// Flushes standard output; a Failure when that fails (a full disk, a closed pipe).
void FinishOutput();

// The whole content of a file, or of standard input for "-"; a Failure naming the file.
std::string ReadInput(const std::string& path);
// The same, refused with a Failure once it holds more than most bytes; what names what the
// file should have been ("a list of items"), for the message.
std::string ReadInput(const std::string& path, std::size_t most, const std::string& what);
