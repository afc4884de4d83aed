/*
 * Checks how strikes against a faction open and advance a jail case, and when that case counts as
 * hostile. The tests drive JailCases through NoteStrike and DismissArrestDemand, and write its
 * public fields directly to set up states such as Jailed. The cases map and pendingArrestCase are
 * linked by faction id, so the fine depends on both.
 */
#include <gtest/gtest.h>

#include <utility>

#include "town/survival/jail_cases.h"

namespace vantrel {
namespace {

TEST(JailCases, StrikesOpenCasesAndRaiseOffences) {
    JailCases jail;
    jail.NoteStrike(40);
    ASSERT_TRUE(jail.cases.contains(40));
    EXPECT_EQ(jail.cases.at(40), (JailCase{JailCaseState::Demanded, 1, 0, 1}));
    EXPECT_EQ(jail.nextCaseSerial, 2u);

    // Five strikes in all, but offences stops at 3, and the open case is reused, so no new serial
    // is taken.
    for (int i = 0; i < 4; ++i) jail.NoteStrike(40);
    EXPECT_EQ(jail.cases.at(40).offences, 3);
    EXPECT_EQ(jail.nextCaseSerial, 2u);

    jail.cases.at(40).state = JailCaseState::Jailed;
    jail.NoteStrike(40);
    EXPECT_EQ(jail.cases.at(40).state, JailCaseState::Resisted);
}

TEST(JailCases, AnEleventhFactionGetsNoCase) {
    JailCases jail;
    for (uint64_t faction = 1; faction <= 10; ++faction) jail.NoteStrike(faction);
    EXPECT_EQ(jail.cases.size(), 10u);
    jail.NoteStrike(11);
    EXPECT_EQ(jail.cases.size(), 10u);
    EXPECT_FALSE(jail.cases.contains(11));
    // Ten cases leave the next serial at 11; the refused eleventh faction uses none up.
    EXPECT_EQ(jail.nextCaseSerial, 11u);
}

TEST(JailCases, FineAndDismissedDemand) {
    JailCases jail;
    EXPECT_EQ(jail.PendingFine(), 0u);
    jail.NoteStrike(40);
    jail.NoteStrike(40);
    jail.pendingArrestCase = 40;
    EXPECT_EQ(jail.PendingFine(), 100u);
    EXPECT_FALSE(jail.HasHostileCase(40));

    jail.DismissArrestDemand();  // closing the demand unanswered is resistance
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_EQ(jail.cases.at(40).state, JailCaseState::Resisted);
    EXPECT_TRUE(jail.HasHostileCase(40));
    // With pendingArrestCase back at 0 there is no demand to price, though the case still exists.
    EXPECT_EQ(jail.PendingFine(), 0u);

    // Only a demanded case turns; the demand clears regardless.
    jail.cases.at(40).state = JailCaseState::Jailed;
    jail.pendingArrestCase = 40;
    jail.DismissArrestDemand();
    EXPECT_EQ(jail.cases.at(40).state, JailCaseState::Jailed);
    jail.pendingArrestCase = 99;  // its case is gone
    EXPECT_EQ(jail.PendingFine(), 0u);
    jail.DismissArrestDemand();
    EXPECT_EQ(jail.pendingArrestCase, 0u);
}

TEST(JailCases, HostileOnlyWhenResistedOrEscaped) {
    JailCases jail;
    // Faction 0 is not hostile even with an escaped case stored under it.
    jail.cases[0] = {JailCaseState::Escaped, 1, 0, 1};
    EXPECT_FALSE(jail.HasHostileCase(0));
    for (auto [state, hostile] : {std::pair{JailCaseState::Demanded, false},
                                  {JailCaseState::Resisted, true},
                                  {JailCaseState::Jailed, false},
                                  {JailCaseState::Escaped, true}}) {
        jail.cases[7].state = state;
        EXPECT_EQ(jail.HasHostileCase(7), hostile) << static_cast<int>(state);
    }
}

}  // namespace
}  // namespace vantrel
