/*
 * Checks the text form of FactionStanding and the limits on its contents. Encode writes the header
 * and then five collections, each as a count followed by its elements; Decode reads the same order
 * back and accepts a text only if it is complete, within limits and free of duplicates. IsValid
 * applies limits to records built in code. The round trip ties the three together with an empty, a
 * small and a completely full record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/factions/faction_standing.h"

namespace vantrel {
namespace {

constexpr uint64_t kMaxKey = UINT64_MAX;

// Fills the three large collections to their exact limits, so one more element must make the
// record invalid.
FactionStanding FullRecord() {
    FactionStanding r;
    r.header = kMaxKey;
    r.joinedOrganisations = {1, 2, 3};
    r.organisationReputation = {{1, -100}, {2, 0}, {3, 100}};
    // The person keys count down from the largest 64-bit value, and the reputations cycle through
    // the whole range from -100 to 100.
    for (uint64_t i = 0; i < FactionStanding::kMaxPersonReputations; ++i) {
        r.personReputation[kMaxKey - i * 7919] = static_cast<int32_t>(i % 201) - 100;
    }
    for (uint64_t i = 0; i < FactionStanding::kMaxActorStates; ++i) {
        // An odd multiplier keeps the keys distinct even when the product wraps, and adding 1
        // keeps the first key from being 0, which isn't a valid key. The values cover 0 to 12.
        r.actorLimitedAttacks[i * 0x9E3779B97F4A7C15ull + 1] = static_cast<uint32_t>(i % 13);
    }
    // Starts at 1 for the same reason: key 0 is refused.
    for (uint64_t i = 1; i <= FactionStanding::kMaxHarvestedFlowers; ++i) r.harvestedFlowers.insert(i << 20);
    return r;
}

TEST(FactionStanding, EmptyRecordEncodesAsSixZeros) {
    EXPECT_EQ(FactionStanding{}.Encode(), "0 0 0 0 0 0 ");
    FactionStanding r;
    r.header = 42;
    r.joinedOrganisations = {2};
    r.organisationReputation = {{2, -40}};
    r.personReputation = {{9, 5}};
    r.actorLimitedAttacks = {{18446744073709551615ull, 12}};
    r.harvestedFlowers = {3, 1};
    // Read as header 42; one joined organisation, 2; one reputation, 2 at -40; one person, 9 at 5;
    // one actor with 12; two flowers, 1 and 3. The flowers come out in ascending order although
    // they were given as 3, 1, so equal records give equal text.
    EXPECT_EQ(r.Encode(), "42 1 2 1 2 -40 1 9 5 1 18446744073709551615 12 2 1 3 ");
}

TEST(FactionStanding, EncodeDecodeRoundTrips) {
    FactionStanding small;
    small.header = 7;
    small.joinedOrganisations = {3};
    small.personReputation = {{1, -100}, {kMaxKey, 100}};
    small.actorLimitedAttacks = {{5, 0}};
    small.harvestedFlowers = {kMaxKey};

    const std::vector<FactionStanding> records = {FactionStanding{}, small, FullRecord()};
    for (const FactionStanding& record : records) {
        ASSERT_TRUE(record.IsValid());
        FactionStanding decoded;
        decoded.header = 99;  // replaced wholesale
        // The full record's text is very long, so a failure prints only its start.
        ASSERT_TRUE(FactionStanding::Decode(decoded, record.Encode())) << record.Encode().substr(0, 80);
        EXPECT_EQ(decoded, record);
        EXPECT_EQ(decoded.Encode(), record.Encode());
    }
}

TEST(FactionStanding, DecodeAcceptsLooseWhitespace) {
    const std::string empty = FactionStanding{}.Encode();
    for (const char* text : {"0 0 0 0 0 0", "0 0 0 0 0 0\n\n", "\t0\r\n0  0 0 0 0 "}) {
        FactionStanding r;
        r.header = 5;
        EXPECT_TRUE(FactionStanding::Decode(r, text)) << text;
        EXPECT_EQ(r, FactionStanding{});
    }
    FactionStanding r;
    // Header 1, one joined organisation, one reputation pair, then three empty collections.
    ASSERT_TRUE(FactionStanding::Decode(r, "1 1 2 1 2 -40 0 0 0"));
    EXPECT_EQ(r.header, 1u);
    EXPECT_EQ(r.joinedOrganisations, (std::set<uint32_t>{2}));
    EXPECT_EQ(r.organisationReputation, (std::map<uint32_t, int32_t>{{2, -40}}));
}

TEST(FactionStanding, DecodeRefusesMalformedTextAndKeepsTheRecord) {
    // Signs are accepted only where a reputation is read. Organisations run from 1 to 3,
    // reputations from -100 to 100 and remaining attacks from 0 to 12. A repeated key is an error,
    // not an overwrite, since the count would no longer match the collection.
    const char* texts[] = {
        "",
        "   ",
        "0 0 0 0 0",                   // missing count
        "0 0 0 0 0 0 0",               // left over
        "0 0 0 0 0 0 x",
        "0 0 0 0 0 0x",                // glued to a number
        "0 1 2 0 0 0",                 // missing element
        "0 0 1 2 0 0 0",               // missing value of a pair
        "-1 0 0 0 0 0",                // unsigned header
        "+1 0 0 0 0 0",
        "18446744073709551616 0 0 0 0 0",  // header overflow
        "0 1 4294967298 0 0 0 0",      // id overflow
        "0 0 1 1 2147483648 0 0 0",    // reputation overflow
        "0 0 0 1 5 1.5 0 0",
        "0 1 4 0 0 0 0",               // organisation 4
        "0 0 1 0 5 0 0 0",             // organisation 0
        "0 0 1 1 101 0 0 0",
        "0 0 1 1 -101 0 0 0",
        "0 0 0 1 0 5 0 0",             // person key 0
        "0 0 0 0 1 7 13 0",            // 13 attacks left
        "0 0 0 0 1 0 3 0",             // actor key 0
        "0 0 0 0 0 1 0",               // flower key 0
        "0 2 1 1 0 0 0 0",             // organisation 1 joined twice
        "0 0 2 1 5 1 6 0 0 0",         // reputation of organisation 1 twice
        "0 0 0 2 9 1 9 2 0 0",         // person 9 twice
        "0 0 0 0 0 2 8 8",             // flower 8 twice
        "0 4 1 2 3 1 0 0 0 0",         // four joined organisations
        "0 -1 0 0 0 0",
        "0 0 0 16385 0 0",             // counts over their limits, refused before elements
        "0 0 0 0 4097 0",
        "0 0 0 0 0 262145",
        "0 0 0 0 0 99999999999999999999",
    };
    for (const char* text : texts) {
        FactionStanding r = FactionStanding{};
        r.header = 77;
        // Some texts fail only after six good numbers. The old contents must survive those too, so
        // nothing may reach the record before the whole text has passed.
        r.harvestedFlowers = {1};
        const FactionStanding before = r;
        EXPECT_FALSE(FactionStanding::Decode(r, text)) << '"' << text << '"';
        EXPECT_EQ(r, before) << text;
    }
}

TEST(FactionStanding, DecodeReadsOnlyItsView) {
    // The byte after the view is a digit: reading it would add a seventh
    // number or change the last one.
    const std::string buffer = "0 0 0 0 0 01";
    FactionStanding r;
    EXPECT_TRUE(FactionStanding::Decode(r, std::string_view(buffer.data(), buffer.size() - 1)));
    const std::string pair = "0 0 0 1 5 12";
    // The view ends in "5 1", a complete person entry, but the counts of actors and flowers are
    // missing.
    EXPECT_FALSE(FactionStanding::Decode(r, std::string_view(pair.data(), pair.size() - 1)));
}

TEST(FactionStanding, IsValidChecksEveryLimit) {
    EXPECT_TRUE(FullRecord().IsValid());
    FactionStanding r = FullRecord();
    // The full record's flower keys are multiples of 1 << 20, so 1 is a new key and the set really
    // grows.
    r.harvestedFlowers.insert(1);  // one past the limit
    EXPECT_FALSE(r.IsValid());
    FactionStanding attacks;
    attacks.actorLimitedAttacks[1] = 13;
    EXPECT_FALSE(attacks.IsValid());
    FactionStanding joined;
    joined.joinedOrganisations = {0};
    EXPECT_FALSE(joined.IsValid());
}

TEST(FactionName, NamesTheThreeOrganisations) {
    EXPECT_EQ(FactionName(1), "Temple");
    EXPECT_EQ(FactionName(2), "Fighters Guild");
    EXPECT_EQ(FactionName(3), "Mages Guild");
    // Ids outside 1..3 fall back to this name and aren't treated as an error.
    EXPECT_EQ(FactionName(0), "Independent");
    EXPECT_EQ(FactionName(4), "Independent");
}

}  // namespace
}  // namespace vantrel
