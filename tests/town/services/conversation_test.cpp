/*
 * Checks the wording used in conversations: service labels, topics, the arrest demand and
 * directions to a building. Directions are tested in two steps, first from a pair of positions to
 * a compass index and its word, then from that index to a whole phrase chosen by building and
 * person.
 */
#include "town/services/conversation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/math/hash.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

TEST(ConversationServices, LabelsAndTopicsInTheirFixedOrder) {
    const char* const labels[] = {
        "Trade", "Inn", "Training", "Work", "Boat travel", "Carriage travel", "Join organisation"};
    for (int32_t s = 0; s < 7; ++s) EXPECT_STREQ(ServiceLabel(s), labels[s]) << s;
    EXPECT_STREQ(ServiceLabel(7), "Donate for full healing - 10 gold");
    // EXPECT_EQ on two char pointers compares addresses, not text, so this fails if the label is
    // rebuilt in new storage on each call.
    EXPECT_EQ(ServiceLabel(7), ServiceLabel(7));  // built once, same storage
    // Numbers outside 0 to 7 fall back to the label of service 2, on either side of the range.
    EXPECT_STREQ(ServiceLabel(8), "Training");
    EXPECT_STREQ(ServiceLabel(-1), "Training");

    const auto& topics = ConversationTopics();
    ASSERT_EQ(topics.size(), 6u);
    EXPECT_STREQ(topics[0].first, "rumors");
    EXPECT_STREQ(topics[0].second, "Rumours");
    EXPECT_STREQ(topics[5].first, "stable");
    EXPECT_STREQ(topics[5].second, "Directions: Horse stable");
}

TEST(ConversationServices, ArrestDemandNamesTheFine) {
    EXPECT_EQ(ArrestDemandText(150),
              "You are under arrest. Pay 150 gold, go to jail, or resist. Dismissing this demand counts as "
              "resistance.");
}

// Bearings in degrees east of north (north is -z).
int32_t CompassAt(double degrees) {
    const double r = degrees * 3.141592653589793 / 180.0;
    const WorldPosition origin = PositionAtWorld(100.0, -50.0, 0.0f);
    return CompassIndex(origin, PositionAtWorld(100.0 + 40.0 * std::sin(r), -50.0 - 40.0 * std::cos(r), 0.0f));
}

TEST(ConversationServices, CompassBoundariesLieHalfwayBetweenTheEightWords) {
    // Each word covers 45 degrees, so north ends at 22.5. The cases sit 0.1 to either side, where
    // rounding cannot tip the result, and 270 must agree with -90.
    const struct {
        double degrees;
        const char* word;
    } cases[] = {
        {0.0, "north"},   {22.4, "north"},       {22.6, "north-east"}, {90.0, "east"},
        {179.9, "south"}, {180.0, "south"},      {-179.9, "south"},    {270.0, "west"},
        {-90.0, "west"},  {-22.6, "north-west"}, {-22.4, "north"},     {135.0, "south-east"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CompassWord(CompassAt(c.degrees)), c.word) << c.degrees;
    // Indices wrap around the eight words: -1 becomes 7 and 9 becomes 1.
    EXPECT_STREQ(CompassWord(-1), "north-west");
    EXPECT_STREQ(CompassWord(9), "north-east");
}

TEST(ConversationServices, DirectionPhraseIsFixedByBuildingAndPerson) {
    const char* const prefixes[] = {"Oh, that's ", "I think that's ", "Try going ", "That should be ", "Head "};
    const char* const suffixes[] = {" of here.", " of here.", " for a while.", " of here.", " from here."};
    for (uint64_t building = 1; building < 40; ++building) {
        // One hash of building and person picks both halves, so "Try going" always ends in "for a
        // while". The index 6 passed below is west, counting clockwise from north at 0.
        const uint64_t p = HashMix64(building ^ 77) % 5;
        EXPECT_EQ(DirectionAnswer(building, 77, 6), std::string(prefixes[p]) + "west" + suffixes[p]);
    }
}

}  // namespace
}  // namespace vantrel
