#pragma once
// ZeroedAllocator: memory that comes zeroed from the system, for the blocks the stand-ins fill themselves
// (sound buffers' samples, surfaces' pixels). Making a block costs no pass over its bytes, which matters when
// a game makes all its sounds and textures before its first frame.
//
// Rules:
// - A block of kMappedBytes or more is mapped afresh (calloc would clear a block it reuses from the heap); a
//   smaller one comes from calloc.
// - Pages: PagesMade::whenWritten leaves a mapped block's pages to be made as they are first written (a
//   streaming sound buffer may never be written whole); PagesMade::atOnce has the system make them all in
//   the mapping call, for blocks that are written whole right after: one call costs far less than a fault
//   per page.
// - AddressSanitizer watches only its own allocator's blocks: in such a build every block comes from calloc,
//   so an overrun of any block, the streaming buffers that copy by offsets and wrap around included, is
//   reported.
// - Elements are left as they come unless a value is given.
// - Failure: std::bad_alloc.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace Platform {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCheckedMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCheckedMemory = true;
#else
inline constexpr bool kCheckedMemory = false;
#endif
#else
inline constexpr bool kCheckedMemory = false;
#endif

enum class PagesMade { whenWritten, atOnce };

template <class T, PagesMade pages = PagesMade::whenWritten>
struct ZeroedAllocator {
    static constexpr size_t kMappedBytes = kCheckedMemory ? SIZE_MAX : 64 * 1024;

    using value_type = T;
    template <class U>
    struct rebind {
        using other = ZeroedAllocator<U, pages>;
    };
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U, pages>&) noexcept
    {
    }
    T* allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        void* block = nullptr;
        if (bytes >= kMappedBytes) {
            const int populate = pages == PagesMade::atOnce ? MAP_POPULATE : 0;
            block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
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
    bool operator==(const ZeroedAllocator<U, pages>&) const noexcept
    {
        return true;
    }
};

} // namespace Platform
