/*
 * Checks the text form of RefinementState from both sides: what WriteText produces must read back
 * equal, and malformed text must be refused without touching the target. The text starts with a
 * line of seven numbers ending in the burn count, then any burn records, the guards and the
 * fleeing civilians, each list led by its count. Named sections such as STANCE or HORSE follow and
 * may be absent. The later tests change one field of a valid sample at a time to find the limits
 * that IsValid enforces.
 */
#include <gtest/gtest.h>

#include "session/records/record_identities.h"
#include "session/records/record_text.h"
#include "session/records/refinement_state.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::SampleRefinement;

bool Reads(const std::string& text, RefinementState& state) { return RefinementState::ReadText(text, state); }

TEST(RefinementText, EveryValidStateReadsBackEqual) {
    for (const RefinementState& state : {RefinementState(), SampleRefinement()}) {
        ASSERT_TRUE(RefinementState::IsValid(state));
        const std::string text = RefinementState::WriteText(state);
        RefinementState read;
        // A stale value in the target shows that reading replaces the old contents; without it, a
        // reader that skipped this field could still pass for the default state.
        read.alarmTimer = 1.0f;
        ASSERT_TRUE(Reads(text, read)) << text;
        EXPECT_EQ(read, state);
        // Equal states must also give identical text, so saving again after a load changes
        // nothing.
        EXPECT_EQ(RefinementState::WriteText(read), text);
    }
}

TEST(RefinementText, NumbersAtNineAndSeventeenDigits) {
    RefinementState state;
    state.stance.eyeHeight = 1.65f;
    state.stance.walking = true;
    state.signs.readyTime = 0.1;
    const std::string text = RefinementState::WriteText(state);
    // Nine significant digits restore any float exactly and seventeen any double, which is why
    // 1.65f appears as 1.64999998 and 0.1 with a trailing 1.
    EXPECT_NE(text.find("\nSTANCE 1 0 1.64999998"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSIGNS \"1 0.10000000000000001 0 0 0 0 0\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 14), "0 0 0 0 0 -1 0");
    // A state without a horse leaves the whole section out, so the reader has to accept its
    // absence.
    EXPECT_EQ(RefinementState::WriteText(RefinementState()).find("HORSE"), std::string::npos);
}

TEST(RefinementText, DefaultOnlyWhenEqualToAFreshState) {
    EXPECT_TRUE(RefinementState::IsDefault(RefinementState()));
    // Fields a looser test would overlook all count.
    std::vector<RefinementState> changed(5);
    changed[0].alarmTimer = 2.0f;
    changed[1].signs.bonusPoints = 1;
    changed[2].values.allySeconds = 3.0f;
    // Indexing creates the entry, so even a case holding only default values makes the state
    // differ from a fresh one.
    changed[3].values.jail.cases[2] = {};
    changed[4].standing.personReputation[9] = 4;  // a standing without its header
    for (const RefinementState& state : changed) EXPECT_FALSE(RefinementState::IsDefault(state));

    // A standing with an unset header still travels in the text.
    RefinementState read;
    ASSERT_TRUE(Reads(RefinementState::WriteText(changed[4]), read));
    EXPECT_EQ(read.standing, changed[4].standing);
}

TEST(RefinementText, RefusesMalformedTextsAndLeavesTheTarget) {
    const std::string good = RefinementState::WriteText(SampleRefinement());
    // The shortest complete text: no burns, no guards, no fleeing civilians and no sections. Cases
    // append a single section to it, so that the section is the only thing that can be wrong.
    const std::string head = "0 0 0 0 0 -1 0\n0\n0\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Counts come before their entries. In "burn owner twice" the first line announces one burn,
    // the record for 5 follows, then two empty lists, and BURNOWNERS names 5 twice. The burn
    // itself exists, so only the repetition is at fault.
    const Case cases[] = {
        {"empty", ""},
        {"short head", "0 0 0 0 0 -1"},
        {"ends after the civilians", head},  // accepted: checked below
        {"section twice", head + "BREATH 1 0 0\nBREATH 1 0 0"},
        {"unknown section", head + "WEATHER 1"},
        {"trailing text", good + " 5"},
        {"burn owner of no burn record", head + "BURNOWNERS 1 5 6"},
        {"burn owner twice", "0 0 0 0 0 -1 1\n5 0 0 0 100\n0\n0\nBURNOWNERS 2 5 1 5 1"},
        {"burn count over 4096", "0 0 0 0 0 -1 4097\n"},
        {"repeated guard", "0 0 0 0 0 -1 0\n2\n4 1 0 0 0 0 0 0\n4 1 0 0 0 0 0 0\n0\n"},
        {"repeated fleeing civilian", "0 0 0 0 0 -1 0\n0\n2\n3 3 "},
        {"zero discovery", head + "DISCOVERY 1 1\n0 "},
        {"flag of 2", head + "STANCE 2 0 1.5"},
        {"stance below its floor", head + "STANCE 0 1 0.82"},
        {"alarm building without settlement", "0 0 0 0 4 -1 0\n0\n0\n"},
        {"mounted without a horse", head + "HORSE 0 0 0 0 0 0 0 0 0 1"},
        {"unterminated quote", head + "SIGNS \"1 0 0 0 0 0 0"},
        {"bad renewal", head + "RENEWAL \"x\""},
        {"number glued to a word", head + "BREATH 1 0 0x"},
    };
    for (const Case& c : cases) {
        // The target starts as the filled sample rather than a default, so a reader that stored
        // some fields before failing would be caught by the comparison below.
        RefinementState target = SampleRefinement();
        const bool ok = Reads(c.text, target);
        // The one accepted text. It reads as a default state even though the target held the
        // sample, so sections missing from the text are reset, not kept.
        if (std::string_view(c.name) == "ends after the civilians") {
            EXPECT_TRUE(ok);
            EXPECT_EQ(target, RefinementState());
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(target, SampleRefinement()) << c.name;
    }
    RefinementState stance;
    // The floor itself is allowed: 0.825 passes where 0.82 was refused above.
    EXPECT_TRUE(Reads(head + "STANCE 0 1 0.825", stance));
}

TEST(RefinementText, CampsitesLastTwelveHoursBelowTheNextNumber) {
    RefinementState state = SampleRefinement();
    ASSERT_TRUE(RefinementState::IsValid(state));
    Campsite& camp = state.camps.campsites.begin()->second;
    // A single second past the sample's end is already too long.
    camp.endSecond += 1;
    EXPECT_FALSE(RefinementState::IsValid(state));
    // Restored first, so the next refusal can only come from the camp number.
    camp.endSecond -= 1;
    // Each camp's number must stay below the next one to be handed out, or a new camp could take a
    // number already in use.
    state.camps.nextCampsiteId = 1;
    EXPECT_FALSE(RefinementState::IsValid(state));
}

TEST(RefinementText, SignsLimits) {
    SignsRecord signs;
    signs.bonusPoints = 1;
    EXPECT_FALSE(SignsRecord::IsValid(signs));  // a count while the power is not running
    // With the power running, bonus points are allowed. Temporary health is then accepted at 10
    // and refused at 11.
    signs.runSeconds = 0.5f;
    signs.bonusPoints = 2;
    signs.temporaryHealth = 10;
    EXPECT_TRUE(SignsRecord::IsValid(signs));
    signs.temporaryHealth = 11;
    EXPECT_FALSE(SignsRecord::IsValid(signs));
}

TEST(RefinementText, QuotedTextsKeepQuotesAndBackslashes) {
    RefinementState state;
    state.civilianAppearances[4] = "townswoman_b";
    // No valid nested text holds a quote, so the quoting is seen on a word
    // the reader must carry through unchanged: a quote inside a quoted text.
    record_text::Writer out(9);
    out.Quoted("a \"b\" \\c");
    // The outer quotes are added, and each inner quote and backslash gains a backslash, so the 8
    // characters become 13.
    EXPECT_EQ(out.Text(), "\"a \\\"b\\\" \\\\c\"");
    std::string back;
    record_text::Reader in(out.Text());
    ASSERT_TRUE(in.Quoted(back));
    EXPECT_EQ(back, "a \"b\" \\c");
    // The closing quote must be consumed too, or the next field would start in the wrong place.
    EXPECT_TRUE(in.AtEnd());
}

TEST(RefinementText, HorseIdentityAndPlacement) {
    RefinementState state = SampleRefinement();
    // Flipping one bit gives another id, which validation refuses. Each check below starts again
    // from a fresh sample, so faults never add up.
    state.horse.id ^= 2;
    EXPECT_FALSE(RefinementState::IsValid(state));
    state = SampleRefinement();
    state.horse.position.localX = 64.0f;  // not normalised
    EXPECT_FALSE(RefinementState::IsValid(state));
    state = SampleRefinement();
    // Yaw stops short of 360, which would be a second way to write 0.
    state.horse.yaw = 360.0f;
    EXPECT_FALSE(RefinementState::IsValid(state));
}

}  // namespace
}  // namespace vantrel
