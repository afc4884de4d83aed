/*
 * Pins the saved text form of QuestLog, both the exact characters WriteText produces and the forms
 * ReadText accepts. One accepted delivery, held as the literal kDelivery and as the log from
 * DeliveryLog, is the base for most tests, which edit the text through Replace and compare the log
 * they read. A read either replaces the whole log or, when it fails, leaves the old one as it was.
 * Older forms are accepted on reading, but writing gives the current one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/town/quests/quest_test_support.h"
#include "town/quests/quest_log.h"

namespace vantrel {
namespace {

using testing::DeliveryQuest;
using testing::FortContract;

// An accepted delivery in the current form, as the writer lays it out.
const std::string kDelivery =
    "Q3 2 1\n"
    "1 \"local_delivery\" \"Parcel for Edda\" \"Take the parcel to Edda Marrow.\" \"Ossan Hale\" \"Hale House\" "
    "\"Edda Marrow\" \"Marrow Cottage\" \"Brackwater\" 11 21 31 7 40 0 0 1 0 5 50000 35 50000 1\n"
    "\"Deliver the parcel.\" 1\n"
    "0 12 22 31 \"quest_parcel\" 1 0 0\n"
    "\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0\"\n";

// Must stay in step with kDelivery: faction 7, accepted on day 5 and due on day 35, both at 50000.
// EXPECT is used because the fatal ASSERT macros need a function that returns void.
QuestLog DeliveryLog() {
    Quest quest = DeliveryQuest();
    quest.factionId = 7;
    QuestLog log = testing::LogWith(quest);
    EXPECT_TRUE(log.Accept(1, {5, 50000}));
    return log;
}

// `text` with its one occurrence of `from` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A pattern that no longer matches fails the test here; otherwise the caller would go on with
    // unedited text and test something else.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(QuestLogText, EmptyLogsAndTheHeaderOnlyForm) {
    QuestLog log;
    // An empty log is written without the Q3 header, as the next id followed by a quest count of
    // 0.
    EXPECT_EQ(log.WriteText(), "1 0\n");

    // Reading into a filled log shows that the old quests are replaced, not added to.
    QuestLog read = DeliveryLog();
    std::string error = "untouched";
    ASSERT_TRUE(read.ReadText("1 0\n", error));
    EXPECT_EQ(read, QuestLog{});
    EXPECT_EQ(error, "");

    ASSERT_TRUE(read.ReadText("Q3 5 0\n", error));
    EXPECT_TRUE(read.quests.empty());
    EXPECT_EQ(read.nextId, 5u);
    EXPECT_EQ(read.WriteText(), "5 0\n");
}

TEST(QuestLogText, WritesTheCurrentFormLineByLine) {
    EXPECT_EQ(DeliveryLog().WriteText(), kDelivery);
    QuestLog read;
    std::string error;
    ASSERT_TRUE(read.ReadText(kDelivery, error));
    EXPECT_EQ(read, DeliveryLog());
}

TEST(QuestLogText, RoundTripsEveryFieldWithDoubleEscaping) {
    QuestLog log;
    Quest delivery = DeliveryQuest();
    delivery.title = "He said \"go\" \\ now";
    delivery.description = "Two\nlines and\ttabs";
    delivery.scope = QuestScope::Faction;
    // The largest 64-bit value here, and in the carried item id below, catches any narrowing on
    // the way through the text.
    delivery.factionId = std::numeric_limits<uint64_t>::max();
    delivery.stages.push_back({"",
                               {{kObjectiveGather, 5, 6, 7, "hide", 10000, 0, false},
                                {kObjectiveDeliver, 8, 9, 10, "quest_parcel", 1, 0, false}}});
    log.Add(delivery);

    Quest contract = FortContract();
    contract.seniorTerms = 1;
    contract.boundItemId = 3;
    contract.proofPaid = 50;
    contract.residentThanked = contract.objectIssued = contract.rewardGranted = true;
    contract.failureProcessed = contract.withdrawn = true;
    contract.outcome = "Completed. \"Well\" \\done";
    contract.issuedProofs = {{40, 1001}, {41, 1003}};
    contract.paidProofs = {1002};
    // An offered quest with a done objective is not valid, so quest 2 has to be accepted and
    // completed below before Validate runs.
    contract.stages[0].objectives[0].done = true;
    log.Add(contract);
    // Left as offered, so the log holds an active, a completed and an offered quest at once.
    log.Add(DeliveryQuest());
    ASSERT_TRUE(log.Accept(1, {0, 86399}));
    ASSERT_TRUE(log.Accept(2, {100, 0}));
    log.Find(1)->stages[0].objectives[0].carriedItemId = std::numeric_limits<uint64_t>::max();
    ASSERT_TRUE(log.CompleteStage(2));
    std::string error;
    ASSERT_TRUE(log.Validate(error));

    const std::string text = log.WriteText();
    EXPECT_NE(text.find("\"He said \\\"go\\\" \\\\ now\""), std::string::npos) << text;
    // The outcome's escapes are escaped once more inside the quoted contract text.
    EXPECT_NE(text.find("\\\"Completed. \\\\\\\"Well\\\\\\\" \\\\\\\\done\\\""), std::string::npos) << text;

    QuestLog read;
    ASSERT_TRUE(read.ReadText(text, error));
    EXPECT_EQ(read, log);
    // Comparing the second writing as well shows that reading loses nothing the writer would put
    // down.
    EXPECT_EQ(read.WriteText(), text);
}

TEST(QuestLogText, ReadsTheOlderForms) {
    // The Q2 form has the same quest lines but no quoted contract line, so contract fields keep
    // their defaults.
    const std::string q2 =
        Replace(Replace(kDelivery, "Q3 ", "Q2 "), "\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0\"\n", "");
    QuestLog read;
    std::string error;
    ASSERT_TRUE(read.ReadText(q2, error));
    EXPECT_EQ(read, DeliveryLog());

    // No header, no faction, no contract line.
    const std::string oldest = Replace(Replace(q2, "Q2 ", ""), " 31 7 40", " 31 40");
    ASSERT_TRUE(read.ReadText(oldest, error));
    // Without a stored faction the quest reads as faction 0, and writing it again gives the full
    // current form with that 0 in place.
    EXPECT_EQ(read.Find(1)->factionId, 0u);
    QuestLog expected = DeliveryLog();
    expected.quests[0].factionId = 0;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.WriteText(), Replace(kDelivery, " 31 7 40", " 31 0 40"));
}

struct BadText {
    const char* name;
    std::string text;
    const char* error;  // what the error text holds afterwards
};

// The expected message shows how each read failed. It stays as it was when the text cannot be
// parsed, names the invalid state when the parsed quests break a rule of Validate, and is empty
// when a valid log is followed by more words.
TEST(QuestLogText, MalformedTextKeepsTheOldLog) {
    const std::string townContract = "\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0\"";
    // Swaps only the quoted contract line, so everything before it still parses and the contract
    // fields alone decide the result.
    const auto withContract = [&](const std::string& inner) { return Replace(kDelivery, townContract, inner); };
    std::string manyQuests = "Q3 5000 4097\n";

    const std::vector<BadText> cases = {
        {"header after a blank", " Q3 5 0\n", "untouched"},
        {"4097 quests", manyQuests, "untouched"},
        {"negative next id", "-1 0\n", "untouched"},
        {"negative next id after a header", "Q3 -1 0\n", "untouched"},
        {"negative reward", Replace(kDelivery, " 7 40 ", " 7 -40 "), "untouched"},
        {"negative quantity", Replace(kDelivery, "\"quest_parcel\" 1 0 0", "\"quest_parcel\" -1 0 0"), "untouched"},
        {"negative contract target", withContract("\"0 0 -1 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0\""), "untouched"},
        {"negative contract count", withContract("\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" -0 0 0\""), "untouched"},
        {"non-numeric", "abc 0\n", "untouched"},
        {"number too large", "18446744073709551616 0\n", "untouched"},
        {"missing quest", "Q3 2 1\n", "untouched"},
        {"65 stages", Replace(kDelivery, "35 50000 1\n", "35 50000 65\n"), "untouched"},
        {"33 objectives", Replace(kDelivery, "parcel.\" 1\n", "parcel.\" 33\n"), "untouched"},
        {"flag 2", Replace(kDelivery, "\"quest_parcel\" 1 0 0", "\"quest_parcel\" 1 0 2"), "untouched"},
        {"unterminated quote", kDelivery.substr(0, kDelivery.find("Edda\"")), "untouched"},
        {"escape at the very end", "Q3 2 1\n1 \"abc\\", "untouched"},
        {"contract line missing in the current form", Replace(kDelivery, townContract + "\n", ""), "untouched"},
        {"513 designated creatures", withContract("\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 513 0 0\""), "untouched"},
        {"repeated issued proof", withContract("\"4 2 9 0 0 0 0 0 0 0 0 0 \\\"\\\" 2 5 6 2 9 5 9 6 0\""), "untouched"},
        {"repeated paid proof", withContract("\"4 2 9 0 0 0 0 0 0 0 0 0 \\\"\\\" 2 5 6 0 2 5 5\""), "untouched"},
        {"contract kind 7", withContract("\"7 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0\""), "untouched"},
        {"issued proof of a paid creature", withContract("\"4 2 9 0 0 0 0 0 0 0 0 0 \\\"\\\" 1 5 1 9 5 1 5\""),
         "untouched"},
        {"words after the contract fields", withContract("\"0 0 0 0 0 0 0 0 0 0 0 0 \\\"\\\" 0 0 0 x\""), "untouched"},
        {"invalid quest", Replace(kDelivery, "\"Parcel for Edda\"", "\"\""), "Invalid quest state"},
        {"next id not above the quest id", Replace(kDelivery, "Q3 2 1", "Q3 1 1"), "Invalid quest state"},
        {"trailing words", kDelivery + "extra\n", ""},
        {"a second log after the first", "1 0\n1 0\n", ""},
    };
    for (const BadText& test : cases) {
        QuestLog log = DeliveryLog();
        // No case text contains this title, so a partly overwritten log cannot pass for the old
        // one.
        log.Find(1)->title = "kept";
        const QuestLog before = log;
        std::string error = "untouched";
        EXPECT_FALSE(log.ReadText(test.text, error)) << test.name;
        EXPECT_EQ(log, before) << test.name;
        EXPECT_EQ(error, test.error) << test.name;
    }
}

TEST(QuestLogText, ReadsLooseWhiteSpaceAndBareWords) {
    std::string loose = kDelivery;
    for (char& c : loose) {
        // No quoted text in kDelivery contains a line break, so this changes only the white space
        // between fields.
        if (c == '\n') c = ' ';
    }
    // The extra blanks go after the header, because a blank in front of it is refused above. The
    // template id also loses its quotes, which a single word can do without.
    loose = Replace(loose, "\"local_delivery\"", "\r\n\t local_delivery");
    QuestLog read;
    std::string error;
    // White space after the last field is accepted, unlike the trailing words in the test above.
    ASSERT_TRUE(read.ReadText(loose + "  \n\t", error));
    EXPECT_EQ(read, DeliveryLog());
}

}  // namespace
}  // namespace vantrel
