// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/processor.h"

#include <cstdlib>
#include <cstring>

// The features are filled in only for x86-64 under a GCC-compatible compiler; anywhere else every
// field keeps its false default, so Widest always settles on the portable twin.
ProcessorFeatures AskProcessor() {
    ProcessorFeatures features;
#if defined(__x86_64__) && defined(__GNUC__)
    // This sets up the data that the __builtin_cpu_supports queries below read, so it runs before
    // any of them.
    __builtin_cpu_init();
    features.sse2 = __builtin_cpu_supports("sse2");
    features.popcnt = __builtin_cpu_supports("popcnt");
    features.avx2 = __builtin_cpu_supports("avx2");
    // All four extensions are required together, the same set the MURMELI_AVX512 target attribute
    // compiles for; a processor lacking any one of them gets avx512 false.
    features.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    // BITALG is tested with F and BW only, the set MURMELI_AVX512_BITALG compiles for, so it does
    // not depend on DQ or VL.
    features.avx512Bitalg = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512bitalg");
#endif
    return features;
}

bool PortableForced() {
    const char* forced = std::getenv("MURMELI_PORTABLE");
    // Any non-empty value except "0" forces the portable twins: "1" or "yes" forces them, while an
    // unset variable, "" and "0" do not.
    return forced != nullptr && forced[0] != '\0' && std::strcmp(forced, "0") != 0;
}

const ProcessorFeatures& Processor() {
    // A function-local static, so the environment and the processor are asked only at the first
    // call, and every later call gets the same object.
    static const ProcessorFeatures features =
        PortableForced() ? ProcessorFeatures{} : AskProcessor();
    return features;
}

bool Has(const ProcessorFeatures& features, Twin twin) {
    switch (twin) {
    case Twin::Portable:
        return true;
    case Twin::Popcnt:
        return features.popcnt;
    case Twin::Sse2:
        return features.sse2;
    case Twin::Avx2:
        return features.avx2;
    case Twin::Avx512:
        return features.avx512;
    case Twin::Avx512Bitalg:
        return features.avx512Bitalg;
    }
    // Reached only for a value outside the enumerators; such a twin is never run.
    return false;
}

const char* TwinName(Twin twin) {
    switch (twin) {
    case Twin::Portable:
        return "portable";
    case Twin::Popcnt:
        return "POPCNT";
    case Twin::Sse2:
        return "SSE2";
    case Twin::Avx2:
        return "AVX2";
    case Twin::Avx512:
        return "AVX-512";
    case Twin::Avx512Bitalg:
        return "AVX-512 BITALG";
    }
    return "?";
}
