// The zeroed memory of the sound and surface stand-ins, as the sanitizers see it.

#include "platform/os/ZeroedAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Platform;

// Streaming copies into a buffer's sample memory by offsets and wraps around, and surfaces are filled row by
// row through their pitch: in a sanitizer build a write one byte past the end of a large block must be
// reported, as past a small one, whether its pages are made at once or when written.
TEST(ZeroedMemory, AWriteOnePastTheEndIsReportedInASanitizerBuild)
{
    if (!kCheckedMemory)
        GTEST_SKIP() << "zeroed memory is watched only in a sanitizer build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const size_t bytes : {64u, 600u * 1024u}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes");
        std::vector<uint8_t, ZeroedAllocator<uint8_t>> samples(bytes);
        EXPECT_DEATH(static_cast<volatile uint8_t*>(samples.data())[bytes] = 1, "heap-buffer-overflow");
        std::vector<uint8_t, ZeroedAllocator<uint8_t, PagesMade::atOnce>> pixels(bytes);
        EXPECT_DEATH(static_cast<volatile uint8_t*>(pixels.data())[bytes] = 1, "heap-buffer-overflow");
    }
}

// A block comes zeroed whether it is mapped afresh or reused from the heap, and whatever its pages.
TEST(ZeroedMemory, EveryBlockComesZeroedEvenWhereAnEarlierOneWasWritten)
{
    auto check = [](auto memory, size_t bytes) {
        for (int round = 0; round < 2; ++round) {
            memory.resize(bytes);
            for (size_t i = 0; i < bytes; i += 997)
                ASSERT_EQ(memory[i], 0) << bytes << " bytes, round " << round << ", byte " << i;
            std::fill(memory.begin(), memory.end(), uint8_t{0xA5});
            memory.clear();
            memory.shrink_to_fit(); // the next round takes a new block
        }
    };
    for (const size_t bytes : {64u, 600u * 1024u}) {
        check(std::vector<uint8_t, ZeroedAllocator<uint8_t>>(), bytes);
        check(std::vector<uint8_t, ZeroedAllocator<uint8_t, PagesMade::atOnce>>(), bytes);
    }
}
