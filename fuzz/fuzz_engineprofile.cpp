// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the engine profile reader and the count readers. The input is a profile's text (up
// to a backslash), a status byte, a short key and an engine's answer (the rest). A profile
// is read or refused with a message, never half: one that is read asks only https or
// loopback http, keeps its pace within bounds and says where its key comes from. Every
// answer, read by the built-in profiles and by the fuzzed one, is a count (a positive
// number and its decimal text), not found, a wait or an error; a count chain of the answer
// never crashes; a key is hidden from any text.

#include "fuzz/fuzzsupport.h"
#include "websearch/countreader.h"
#include "websearch/engineanswer.h"
#include "websearch/engineprofile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>

namespace {

void CheckProfile(const EngineProfile& profile) {
    FUZZ_CHECK(!profile.name.empty());
    FUZZ_CHECK(AllowedAddress(profile.request));
    FUZZ_CHECK(AllowedAddress(profile.site));
    FUZZ_CHECK(profile.pace >= LeastPace && profile.pace <= GreatestPace);
    FUZZ_CHECK(!profile.NeedsSecret() || !profile.secretEnv.empty() || !profile.secretFile.empty());
    FUZZ_CHECK(!profile.markers || (!profile.post && profile.headers.empty()));
    FUZZ_CHECK(profile.markers || !profile.count.empty());
}

void CheckAnswer(const EngineProfile& profile, const EngineAnswer& answer) {
    const CountAnswer read = ReadCount(profile, answer);
    switch (read.kind) {
    case CountAnswer::Kind::Count:
        FUZZ_CHECK(read.count > 0 && read.raw == std::to_string(read.count));
        break;
    case CountAnswer::Kind::NotFound:
        FUZZ_CHECK(read.count == 0 && read.raw.empty());
        break;
    case CountAnswer::Kind::Wait:
        FUZZ_CHECK(read.waitSeconds >= 0);
        break;
    case CountAnswer::Kind::Error:
        FUZZ_CHECK(read.count == 0);
        break;
    }
    if (answer.status >= 400 && answer.status != 429 && answer.status != 503) {
        // A failed status is never a count, whatever the body says.
        FUZZ_CHECK(read.kind != CountAnswer::Kind::Count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(4096);
    const int status = 100 + input.ConsumeIntegralInRange<int>(0, 499);
    const std::string key = input.ConsumeRandomLengthString(16);
    EngineAnswer answer;
    answer.status = status;
    if (input.ConsumeBool()) {
        answer.retryAfter = input.ConsumeIntegralInRange<int>(-5, 100000);
    }
    answer.body = input.ConsumeRemainingBytesAsString();

    std::optional<EngineProfile> profile;
    try {
        profile = ParseEngineProfile(text);
    } catch (const EngineProfileError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
    }
    if (profile) {
        CheckProfile(*profile);
        if (!profile->markers) {
            CheckAnswer(*profile, answer);
            const EngineRequest request = BuildRequest(*profile, W("ЛАЛУ"), key);
            FUZZ_CHECK(request.secret == key);
            FUZZ_CHECK(request.post == profile->post);
        }
    }
    for (const EngineProfile& builtIn : BuiltInEngines()) {
        if (!builtIn.markers) {
            CheckAnswer(builtIn, answer);
        }
    }
    // The answer as a chain's text, for any chain the profile's text would make.
    if (profile && !profile->count.empty()) {
        (void)Follow(profile->count, answer.body);
    }
    if (!key.empty()) {
        FUZZ_CHECK(Scrubbed(answer.body, key).find(key) == std::string::npos);
        FUZZ_CHECK(Scrubbed(text + key + text, key).find(key) == std::string::npos);
    }
    return 0;
}
