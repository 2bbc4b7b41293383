// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What this processor can run of the program's fast code. The program's byte work (the line
// scanning of the word list reader, the cache file's checksum and checks, the neighbour
// index's sieves) comes in twins: a portable one that every machine runs, and ones compiled
// for vector units that only some processors have. Each piece of fast code asks Processor()
// which of its twins it may take; the processor is asked once, at the first question
// (__builtin_cpu_init, then __builtin_cpu_supports), never through a resolver of the loader.
//
// MURMELI_PORTABLE=1 in the environment is a testing aid: every answer is then no, so that
// the portable twins run end to end on any machine. It is read here and nowhere else.

// The target attributes of the x86-64 twins (MURMELI_X86_TWINS says whether there are any).
#if defined(__x86_64__) && defined(__GNUC__)
#define MURMELI_X86_TWINS 1
#define MURMELI_POPCNT __attribute__((target("popcnt")))
#define MURMELI_AVX2 __attribute__((target("avx2")))
#define MURMELI_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))
#define MURMELI_AVX512_BITALG __attribute__((target("avx512f,avx512bw,avx512bitalg")))
#else
#define MURMELI_X86_TWINS 0
#endif

struct ProcessorFeatures {
    bool sse2 = false;   // every x86-64 processor
    bool popcnt = false; // a bit count instruction
    bool avx2 = false;
    bool avx512 = false;       // AVX-512 F, BW, DQ and VL (x86-64-v4)
    bool avx512Bitalg = false; // and BITALG besides (with F and BW)
};

// What the fast code may use: the processor's features, or none of them when the portable
// twins are forced. Asked once; the same answer for the whole run.
const ProcessorFeatures& Processor();

// The twins a piece of fast code comes in, from the portable one up. Each piece names the
// ones it has; Has tells whether a processor with these features runs one.
enum class Twin { Portable, Popcnt, Sse2, Avx2, Avx512, Avx512Bitalg };
bool Has(const ProcessorFeatures& features, Twin twin);
const char* TwinName(Twin twin);

// The widest of a piece's twins (listed from the portable one up) that Processor() runs.
template <typename... Twins> Twin Widest(Twins... twins) {
    Twin chosen = Twin::Portable;
    ((chosen = Has(Processor(), twins) ? twins : chosen), ...);
    return chosen;
}

// What the processor itself has, whatever the environment says.
ProcessorFeatures AskProcessor();

// Whether MURMELI_PORTABLE forces the portable twins.
bool PortableForced();
