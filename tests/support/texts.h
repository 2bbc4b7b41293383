// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text and file helpers for tests, benchmarks and fuzz targets: Windows-1251 bytes from a
// UTF-8 literal and back, and a whole file's bytes.

#include <filesystem>
#include <string>
#include <string_view>

// Windows-1251 bytes of a UTF-8 literal.
std::string W(const char* utf8);

// UTF-8 of Windows-1251 bytes.
std::string Utf8(std::string_view cp1251);

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
