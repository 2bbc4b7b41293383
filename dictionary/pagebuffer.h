// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A large array in memory of its own, mapped straight from the system and backed by huge
// pages where the system offers them. The word list's arrays are megabytes large and are
// filled at once; with huge pages that costs a few page faults instead of thousands. The
// memory starts zeroed. Under AddressSanitizer the array comes from calloc instead, so
// that a read or write past its end is caught rather than landing in the mapping's slack.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool PageBufferOnHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool PageBufferOnHeap = true;
#else
inline constexpr bool PageBufferOnHeap = false;
#endif
#else
inline constexpr bool PageBufferOnHeap = false;
#endif

template <typename T> class PageBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "the memory is zeroed, never constructed or destroyed");

public:
    PageBuffer() = default;
    explicit PageBuffer(std::size_t count) : count_(count) {
        if (count == 0) {
            return;
        }
        if constexpr (PageBufferOnHeap) {
            data_ = static_cast<T*>(std::calloc(count, sizeof(T)));
            if (data_ == nullptr) {
                throw std::bad_alloc();
            }
            return;
        }
        // Over-allocate by one huge page so that the array can start on a huge page.
        constexpr std::size_t HugePage = std::size_t{2} << 20;
        mappedSize_ = count * sizeof(T) + HugePage;
        void* mapped = ::mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        mapped_ = static_cast<char*>(mapped);
        const auto address = reinterpret_cast<std::uintptr_t>(mapped_);
        char* start = mapped_ + ((HugePage - address % HugePage) % HugePage);
        ::madvise(start, count * sizeof(T), MADV_HUGEPAGE); // a hint: fine if refused
        data_ = reinterpret_cast<T*>(start);
    }
    PageBuffer(PageBuffer&& other) noexcept { Swap(other); }
    PageBuffer& operator=(PageBuffer&& other) noexcept {
        PageBuffer(std::move(other)).Swap(*this);
        return *this;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() {
        if constexpr (PageBufferOnHeap) {
            std::free(data_);
        }
        if (mapped_ != nullptr) {
            ::munmap(mapped_, mappedSize_);
        }
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    void Swap(PageBuffer& other) noexcept {
        std::swap(mapped_, other.mapped_);
        std::swap(mappedSize_, other.mappedSize_);
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
    }

    char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    T* data_ = nullptr;
    std::size_t count_ = 0;
};
