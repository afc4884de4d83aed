/*
 * Checks the table of remarks and the picker that avoids repeating itself. PickTravellerRemark
 * takes a world seed, a person id and a RemarkMemory, which it updates on each call, so a result
 * depends on the earlier picks made with the same memory.
 */
#include "town/services/traveller_remarks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel {
namespace {

TEST(TravellerRemarks, TableEndsAsGiven) {
    EXPECT_STREQ(TravellerRemark(0), "A road can be easy going and still call for care.");
    EXPECT_STREQ(TravellerRemark(79), "Good sense weighs less than a second sword.");
    // The index wraps at the table's 80 entries.
    EXPECT_STREQ(TravellerRemark(80), TravellerRemark(0));
}

TEST(TravellerRemarks, FirstRemarkDependsOnlyOnWorldAndPerson) {
    // Three separate memories, so each call below is a first pick and none influences another.
    RemarkMemory a, b, c;
    const std::string first = PickTravellerRemark(11, 22, a);
    EXPECT_EQ(PickTravellerRemark(11, 22, b), first);
    EXPECT_EQ(a.count, 1u);
    EXPECT_EQ(a.recent.size(), 1u);
    // Other people and other worlds start elsewhere (for these seeds).
    EXPECT_NE(PickTravellerRemark(11, 23, c), first);
}

TEST(TravellerRemarks, ThirteenInARowDifferAndTheQueueKeepsTwelve) {
    for (uint64_t seed : {1ull, 99ull, 0xDEADBEEFull}) {
        RemarkMemory memory;
        // The test's own record of the last twelve texts. Each new pick is compared with all of
        // them, which makes any thirteen in a row distinct, and at the end the picker's queue must
        // match it in content and order.
        std::deque<std::string> window;
        for (int i = 0; i < 200; ++i) {
            const std::string text = PickTravellerRemark(seed, 5, memory);
            for (const std::string& earlier : window) EXPECT_NE(text, earlier) << seed << " " << i;
            window.push_back(text);
            if (window.size() > 12) window.pop_front();
            EXPECT_LE(memory.recent.size(), RemarkMemory::kRecentLimit);
        }
        EXPECT_EQ(memory.count, 200u);
        EXPECT_EQ(memory.recent, window);
    }
}

TEST(TravellerRemarks, AFullQueueOfEveryTextStillAnswers) {
    // More texts in the queue than it normally keeps: every candidate is
    // refused and the 80th is taken anyway.
    RemarkMemory memory;
    // Leaves no text unused, so a picker that searched until it found a fresh one would never
    // finish.
    for (size_t i = 0; i < kTravellerRemarkCount; ++i) memory.recent.push_back(TravellerRemark(i));
    const std::string text = PickTravellerRemark(3, 4, memory);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(memory.recent.back(), text);
    // The queue stays at 80: a pick removes one old entry at most and does not cut an overlong
    // queue back to its limit.
    EXPECT_EQ(memory.recent.size(), kTravellerRemarkCount);  // one in, one out
}

}  // namespace
}  // namespace vantrel
