// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/utf8decoder.h"

#include "text/cp1251.h"

namespace {

// The sequence a lead byte starts: its length (0: not a lead byte) and the range its first
// continuation byte must lie in (which rules out over-long forms, surrogates and code
// points past U+10FFFF); the other continuation bytes lie in 80..BF.
struct Lead {
    int length;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char b) {
    if (b < 0xC2) {
        return {0, 0, 0};
    }
    if (b < 0xE0) {
        return {2, 0x80, 0xBF};
    }
    if (b < 0xF0) {
        return {3, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    }
    if (b < 0xF5) {
        return {4, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0, 0};
}

} // namespace

Utf8Look LookAsUtf8(std::string_view bytes) {
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    Utf8Look look;
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = LeadOf(p[i]);
        bool fits = lead.length > 0 && i + static_cast<std::size_t>(lead.length) <= n;
        for (int k = 1; fits && k < lead.length; ++k) {
            const unsigned char c = p[i + static_cast<std::size_t>(k)];
            fits = k == 1 ? (c >= lead.low && c <= lead.high) : (c >= 0x80 && c <= 0xBF);
        }
        if (!fits) {
            look.valid = false;
            look.firstBad = i;
            return look;
        }
        look.cyrillic = look.cyrillic || (p[i] >= 0xD0 && p[i] <= 0xD3);
        i += static_cast<std::size_t>(lead.length);
    }
    return look;
}

std::size_t DecodeValidUtf8InPlace(char* text, std::size_t size) {
    auto* const p = reinterpret_cast<unsigned char*>(text);
    std::size_t w = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            p[w++] = b;
            ++i;
            continue;
        }
        const int length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t code = b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3Fu);
        }
        i += static_cast<std::size_t>(length);
        if (code >= 0x410 && code <= 0x44F) { // А..я, most of a Russian list
            p[w++] = static_cast<unsigned char>(0xC0 + (code - 0x410));
        } else if (!IsZeroWidth(code)) {
            p[w++] = static_cast<unsigned char>(Cp1251Byte(code));
        }
    }
    return w;
}

void Utf8Decoder::Decode(std::string_view piece, bool last, std::string& out) {
    if (pending_.empty()) {
        const std::size_t used = Run(piece, last, out);
        pending_.assign(piece.substr(used));
    } else {
        pending_.append(piece);
        const std::size_t used = Run(pending_, last, out);
        pending_.erase(0, used);
    }
}

std::size_t Utf8Decoder::Run(std::string_view bytes, bool last, std::string& out) {
    const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    const auto bad = [&](std::size_t at) {
        if (!firstBad_) {
            firstBad_ = offset_ + at;
        }
        out += '?';
    };
    while (i < n) {
        // Plain ASCII runs are the bulk of most input.
        const std::size_t start = i;
        while (i < n && p[i] < 0x80) {
            ++i;
        }
        out.append(bytes.data() + start, i - start);
        if (i == n) {
            break;
        }
        // The Cyrillic letters А..я (U+0410..U+044F): D0 90..D0 BF and D1 80..D1 8F.
        if (i + 1 < n && (p[i] == 0xD0 || p[i] == 0xD1)) {
            const unsigned code = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            if ((p[i + 1] & 0xC0) == 0x80 && code >= 0x410 && code <= 0x44F) {
                out += static_cast<char>(0xC0 + (code - 0x410));
                i += 2;
                continue;
            }
        }
        const Lead lead = LeadOf(p[i]);
        if (lead.length == 0) {
            bad(i);
            ++i;
            continue;
        }
        // The longest valid start of the sequence that the bytes hold.
        int valid = 1;
        while (valid < lead.length && i + static_cast<std::size_t>(valid) < n) {
            const unsigned char c = p[i + static_cast<std::size_t>(valid)];
            const bool fits =
                valid == 1 ? (c >= lead.low && c <= lead.high) : (c >= 0x80 && c <= 0xBF);
            if (!fits) {
                break;
            }
            ++valid;
        }
        if (valid < lead.length) {
            if (i + static_cast<std::size_t>(valid) == n && !last) {
                break; // cut off by the end of the piece: finished by the next one
            }
            bad(i); // one "?" for the bad sequence's valid start
            i += static_cast<std::size_t>(valid);
            continue;
        }
        char32_t code = p[i] & (0xFF >> (lead.length + 1));
        for (int k = 1; k < lead.length; ++k) {
            code = (code << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3F);
        }
        if (!IsZeroWidth(code)) { // a byte-order mark, a zero-width space or joiner: dropped
            out += Cp1251Byte(code);
        }
        i += static_cast<std::size_t>(lead.length);
    }
    offset_ += i;
    return i;
}
