#pragma once
// ZeroedAllocator: the sound buffers' sample memory, which comes zeroed from the system. Making a buffer
// costs no pass over its bytes, which matters when a game makes all its sounds before its first frame.
//
// Rules:
// - A block of kMappedBytes or more is mapped afresh, so its pages are touched only when written (calloc
//   would clear a block it reuses from the heap); a smaller one comes from calloc.
// - AddressSanitizer watches only its own allocator's blocks: in such a build every block comes from calloc,
//   so an overrun of any buffer, the streaming ones that copy by offsets and wrap around included, is
//   reported.
// - Elements are left as they come unless a value is given.
// - Failure: std::bad_alloc.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace Platform::SoundInternal {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCheckedSampleMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCheckedSampleMemory = true;
#else
inline constexpr bool kCheckedSampleMemory = false;
#endif
#else
inline constexpr bool kCheckedSampleMemory = false;
#endif

template <class T>
struct ZeroedAllocator {
    static constexpr size_t kMappedBytes = kCheckedSampleMemory ? SIZE_MAX : 64 * 1024;

    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        void* block = nullptr;
        if (bytes >= kMappedBytes) {
            block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                block = nullptr;
        } else {
            block = std::calloc(count, sizeof(T));
        }
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (count * sizeof(T) >= kMappedBytes)
            munmap(block, count * sizeof(T));
        else
            std::free(block);
    }
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept
    {
        return true;
    }
};

using SampleMemory = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

} // namespace Platform::SoundInternal
