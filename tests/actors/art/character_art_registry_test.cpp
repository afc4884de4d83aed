/*
 * Tests how the character art registry turns a folder of frame names into whole character sets,
 * and how sets are then chosen and drawn. The fixture builds a scratch folder, each test adds sets
 * and perhaps a town roster, and Load scans the result; changes on disk count only after another
 * Load. Broken sets and an unreadable roster are expected as messages, while a missing root or a
 * roster with wrong contents makes Load throw. The last tests need no folder and check frame
 * timings, name rules, sprite keys and the choice of facing.
 */
#include "actors/art/character_art_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "actors/art/sprite_keys.h"

namespace vantrel {
namespace {

// In the order of the facing index: 0 is south, 3 north-east, 6 west. The path tests below rely on
// the same numbers.
const char* const kDirs[] = {"s", "se", "e", "ne", "n", "nw", "w", "sw"};

// A scratch art folder; files are empty (the registry only reads names).
// Named by process too: several checkouts may run these tests at once.
class ArtFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("vantrel_art_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()));
        // Clears what a run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Touch(const std::string& relative) {
        // An ofstream does not create folders; without this the file would silently not appear.
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative).put('x');
    }
    // Frames 1..n of a clip word in all eight directions.
    void Clip(const std::string& set, const std::string& word, int frames, const std::string& folder = "") {
        // An empty folder means one named after the set: Clip("wolf", "walk", 4) makes 32 files,
        // from wolf/wolf_walk1_s.png to wolf/wolf_walk4_sw.png.
        for (int f = 1; f <= frames; ++f)
            for (const char* d : kDirs) Touch((folder.empty() ? set : folder) + "/" + set + "_" + word + std::to_string(f) + "_" + d + ".png");
    }
    // The four clips that make a set whole here, 10 frames in 8 directions, so 80 files. It has no
    // attack clip, which the fallback tests rely on.
    void MinimalSet(const std::string& set) {
        Clip(set, "idle", 1);
        Clip(set, "walk", 4);
        Clip(set, "run", 2);
        Clip(set, "dead", 3);
    }
    // Opening truncates the file, so each call replaces the whole roster.
    void Roster(const std::string& text) { std::ofstream(root_ / "town_roster.txt") << text; }

    std::filesystem::path root_;
    CharacterArtRegistry registry_;
};

TEST_F(ArtFolder, MissingRootIsAnError) {
    EXPECT_THROW(
        {
            try {
                // The inner try checks the text and rethrows, so that EXPECT_THROW still sees the
                // type.
                registry_.Load(root_ / "absent");
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Missing character art root: " + (root_ / "absent").string());
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(ArtFolder, CompleteSetsLoadAndBadOnesAreReported) {
    MinimalSet("wolf");
    MinimalSet("civilian_female_01");
    // Case and depth do not matter; a missing attack clip shows idle.
    for (const char* d : kDirs) Touch(std::string("deep/er/Bandit_Warrior_Male_01_Idle_") + d + ".PNG");
    // This set must load although its idle names carry no frame number and its files lie in two
    // folders: sets are gathered by file name, not by folder.
    Clip("bandit_warrior_male_01", "walk", 1, "deep");
    Clip("bandit_warrior_male_01", "run", 1, "deep");
    // The word "die" fills the same clip as "dead", as the check of frames[3] shows.
    Clip("bandit_warrior_male_01", "die", 1, "deep");
    // Gap in walk frames.
    MinimalSet("gappy");
    // Starts the set over so that walk can have frames 1 and 3 but no 2.
    std::filesystem::remove_all(root_ / "gappy");
    Clip("gappy", "idle", 1);
    Clip("gappy", "run", 1);
    Clip("gappy", "dead", 1);
    for (const char* d : kDirs) {
        Touch(std::string("gappy/gappy_walk1_") + d + ".png");
        Touch(std::string("gappy/gappy_walk3_") + d + ".png");
    }
    // Frame numbers 0 and 129 reject the set; so does a missing direction.
    MinimalSet("guard");
    // The set is otherwise whole, so this one extra file is what gets it refused.
    Touch("guard/guard_walk0_s.png");
    MinimalSet("guard2");
    Touch("guard2/guard2_walk129_s.png");
    MinimalSet("oneeyed");
    std::filesystem::remove(root_ / "oneeyed/oneeyed_run2_nw.png");
    // A duplicate (same slot in two folders).
    MinimalSet("twice");
    Touch("copy/twice_idle1_s.png");
    // Not a frame name, so it must be passed over without a message.
    Touch("readme.txt");

    registry_.Load(root_);
    EXPECT_TRUE(registry_.Has("wolf"));
    EXPECT_TRUE(registry_.Has("civilian_female_01"));
    ASSERT_TRUE(registry_.Has("bandit_warrior_male_01"));
    const CharacterAppearance& bandit = registry_.Appearance("bandit_warrior_male_01");
    EXPECT_EQ(bandit.frames[3].size(), 1u);
    // Compares addresses: the missing attack clip must yield the idle frames themselves, not a
    // copy.
    EXPECT_EQ(&bandit.Animation(4), &bandit.frames[0]);
    EXPECT_EQ(registry_.Appearance("civilian_female_01").female, 1);
    EXPECT_EQ(registry_.Appearance("wolf").frames[1].size(), 4u);
    const std::vector<std::string> expected{"Incomplete or duplicate character set: gappy", "Incomplete or duplicate character set: guard",
                                            "Incomplete or duplicate character set: guard2", "Incomplete or duplicate character set: oneeyed",
                                            "Incomplete or duplicate character set: twice"};
    // The whole list is compared, so the order by set name and the absence of further messages are
    // checked too.
    EXPECT_EQ(registry_.Messages(), expected);
    EXPECT_EQ(registry_.Sets().size(), 3u);
    // What keeps each refused set from being whole, by file.
    const auto& refused = registry_.Refused();
    ASSERT_EQ(refused.size(), 5u);
    // A missing frame is named by the path it would have had in the set's folder.
    EXPECT_EQ(refused.at("gappy").file, (root_ / "gappy" / "gappy_walk2_s.png").string());
    EXPECT_EQ(refused.at("gappy").why, "missing");
    EXPECT_EQ(refused.at("guard").file, (root_ / "guard" / "guard_walk0_s.png").string());
    EXPECT_EQ(refused.at("guard").why, "repeated, or numbered outside 1 to 128");
    EXPECT_EQ(refused.at("guard2").file, (root_ / "guard2" / "guard2_walk129_s.png").string());
    EXPECT_EQ(refused.at("oneeyed").file, (root_ / "oneeyed" / "oneeyed_run2_nw.png").string());
    EXPECT_EQ(refused.at("oneeyed").why, "missing");
    // Only the reason is checked: directory order is unspecified, so either of the two files may
    // be met second.
    EXPECT_EQ(refused.at("twice").why, "repeated, or numbered outside 1 to 128");
    try {
        registry_.Appearance("gappy");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Missing character appearance: gappy");
    }
}

// Runs `check` where folder permissions hold: as root, in a child process
// that gave up its rights first. True when the check passed.
bool WithoutRootRights(const std::function<bool()>& check) {
    // Root can read folders whatever their permission bits say, so the check would prove nothing
    // with those rights.
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it. If
        // either call fails the child reports failure, so the check never runs with root's rights.
        // _exit leaves without running the parent's exit handlers a second time.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ArtFolder, AFolderThatCannotBeReadIsNamedAndTheRestLoads) {
    MinimalSet("civilian_male_01");
    MinimalSet("locked_away");
    // The child runs as another user and must be able to enter the scratch folder itself; only
    // locked_away is to stay shut.
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    std::filesystem::permissions(root_ / "locked_away", std::filesystem::perms::none);
    const bool passed = WithoutRootRights([this] {
        // A registry of its own, and output to stderr: after a fork, neither changes to the
        // fixture nor gtest failures in the child would reach the parent.
        CharacterArtRegistry registry;
        try {
            registry.Load(root_);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Load threw: %s\n", e.what());
            return false;
        }
        const std::vector<std::string> expected{"Unreadable character art folder: " + (root_ / "locked_away").string() +
                                                " (Permission denied)"};
        if (registry.Messages() != expected || !registry.Has("civilian_male_01") || registry.Sets().size() != 1) {
            for (const std::string& m : registry.Messages()) std::fprintf(stderr, "message: %s\n", m.c_str());
            return false;
        }
        return true;
    });
    // Opened again before the result is checked, so that TearDown can delete the folder in either
    // case.
    std::filesystem::permissions(root_ / "locked_away", std::filesystem::perms::all);
    EXPECT_TRUE(passed);
}

// Only names are read: a pipe or a folder under a frame's name is that frame,
// for the texture loader to find unreadable; nothing below such a folder is
// scanned.
TEST_F(ArtFolder, WhateverStandsUnderAFramesNameIsThatFrame) {
    MinimalSet("civilian_male_01");
    const std::filesystem::path pipe = root_ / "civilian_male_01" / "civilian_male_01_walk2_s.png";
    std::filesystem::remove(pipe);
    // Opening a pipe for reading waits for a writer, so Load would hang here if it opened frames.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    MinimalSet("other");
    const std::filesystem::path folder = root_ / "other" / "other_idle1_s.png";
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    // If the scan went down into this folder, it would find a set called "inside" with little more
    // than one frame; both the Has check and the empty message list would show it.
    Touch("other/other_idle1_s.png/inside_idle1_s.png");
    registry_.Load(root_);
    ASSERT_TRUE(registry_.Has("civilian_male_01"));
    // Indexed by clip, frame and direction, each from 0: walk, second frame, south.
    EXPECT_EQ(registry_.Appearance("civilian_male_01").frames[1][1][0], pipe.string());
    ASSERT_TRUE(registry_.Has("other"));
    EXPECT_EQ(registry_.Appearance("other").frames[0][0][0], folder.string());
    EXPECT_FALSE(registry_.Has("inside"));
    EXPECT_TRUE(registry_.Messages().empty());
}

TEST_F(ArtFolder, ARosterThatIsNoFileIsSaidAndLeftEmpty) {
    MinimalSet("civilian_male_01");
    const std::filesystem::path roster = root_ / "town_roster.txt";
    ASSERT_EQ(::mkfifo(roster.c_str(), 0644), 0);
    // Reading the pipe as a roster would wait for a writer; the time limit shows that Load turns
    // it down without waiting.
    const auto start = std::chrono::steady_clock::now();
    registry_.Load(root_);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(registry_.Roster().empty());
    EXPECT_EQ(registry_.Messages(),
              std::vector<std::string>{"Town roster not read: " + roster.string() + " (not a regular file)"});
    std::filesystem::remove(roster);
    // The kind of file is judged after following the link: /dev/zero never ends, so reading it as
    // a roster would never finish.
    std::filesystem::create_symlink("/dev/zero", roster);
    registry_.Load(root_);
    // Still a single message after the second Load: each Load starts the list afresh.
    EXPECT_EQ(registry_.Messages(),
              std::vector<std::string>{"Town roster not read: " + roster.string() + " (not a regular file)"});
    // The link must go first, or the next write would pass through it to /dev/zero.
    std::filesystem::remove(roster);
    { std::ofstream(roster) << "# sparse\n"; }
    // Grows the file to 2 MiB, past the 1 MiB limit, without writing the content.
    std::filesystem::resize_file(roster, 2u << 20);
    registry_.Load(root_);
    EXPECT_EQ(registry_.Messages(),
              std::vector<std::string>{"Town roster not read: " + roster.string() + " (larger than 1 MiB)"});
}

TEST_F(ArtFolder, ADroppedSetLeavesTheRoster) {
    MinimalSet("civilian_male_01");
    MinimalSet("civilian_male_02");
    MinimalSet("humanoid_guard");
    Roster("guard humanoid_guard civilian_male_01\nsmith civilian_male_02\n");
    registry_.Load(root_);
    // This was smith's only set, so the role itself disappears; guard below loses one of two and
    // stays.
    registry_.Remove("civilian_male_02");
    EXPECT_FALSE(registry_.Roster().contains("smith"));
    registry_.Remove("humanoid_guard");
    EXPECT_EQ(registry_.Roster().at("guard"), std::vector<std::string>{"civilian_male_01"});
    // Townspeople of a role that lost its sets are dressed by their own name.
    try {
        // With no roster entry the role name plus the gender becomes the set name looked for, here
        // smith_male, which no set matches.
        registry_.PickTownRoleAppearance(1, 0, "", "smith");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No complete character sets for smith_male");
    }
}

TEST_F(ArtFolder, SpriteKeysAndFrameTiming) {
    MinimalSet("wolfish");
    registry_.Load(root_);
    EXPECT_EQ(CharacterArtRegistry::SpritePath("wolf", 2, 2, 3), "civilian/wolf/run3_NE");
    // A direction of -1 is drawn as south, and frame 0 appears as 1 because names count from 1.
    EXPECT_EQ(CharacterArtRegistry::SpritePath("wolf", 9, 0, -1), "civilian/wolf/block1_S");
    // Walk loops: 4 frames at 0.25 s.
    EXPECT_EQ(registry_.FramePath("wolfish", 1, 1.0f, 0), "civilian/wolfish/walk1_S");
    // 0.76 / 0.25 is 3.04, so index 3 and walk4; at 1.0 s the index is 4, which wraps round to
    // walk1.
    EXPECT_EQ(registry_.FramePath("wolfish", 1, 0.76f, 6), "civilian/wolfish/walk4_W");
    // Dead holds: 3 frames at 0.15 s, the last from 0.3 s on.
    EXPECT_EQ(registry_.FramePath("wolfish", 3, 0.29f, 0), "civilian/wolfish/dead2_S");
    // Dead does not wrap: 0.29 / 0.15 gives index 1, so dead2, and any later time stays on dead3.
    EXPECT_EQ(registry_.FramePath("wolfish", 3, 50.0f, 0), "civilian/wolfish/dead3_S");
    // A clip without frames shows idle under its own key.
    EXPECT_EQ(registry_.FramePath("wolfish", 4, 0.3f, 2), "civilian/wolfish/attack1_E");
    EXPECT_EQ(SpriteFrameIndex(0.5f, 0.125f, 4), 0);
    // A duration or a frame count of zero must give index 0 rather than a division by zero.
    EXPECT_EQ(SpriteFrameIndex(0.0f, 0.0f, 4), 0);
    EXPECT_EQ(SpriteFrameIndex(1.0f, 0.1f, 0), 0);
}

// Timing depends on the name and the clip alone, so these appearances need no frames. The same
// clip 2 takes 0.175 s for one humanoid name and about 0.217 s for another.
TEST(FrameDurations, PrefixesChangeTheTimings) {
    CharacterAppearance a;
    a.name = "wolf";
    EXPECT_FLOAT_EQ(a.FrameDuration(1), 0.25f);
    EXPECT_FLOAT_EQ(a.FrameDuration(5), 0.07f);
    a.name = "humanoid_bandit_leader";
    EXPECT_FLOAT_EQ(a.FrameDuration(2), 0.175f);
    a.name = "humanoid_archer_x";
    EXPECT_FLOAT_EQ(a.FrameDuration(2), 0.21666667f);
    a.name = "town_baker";
    EXPECT_FLOAT_EQ(a.FrameDuration(3), 0.8666667f);
}

TEST_F(ArtFolder, PickingByRoleGenderAndRoster) {
    MinimalSet("civilian_male_01");
    MinimalSet("civilian_male_02");
    MinimalSet("civilian_female_01");
    MinimalSet("king");
    MinimalSet("queen");
    MinimalSet("queen_mother");
    MinimalSet("humanoid_guard_female_01");
    MinimalSet("humanoid_guard");
    registry_.Load(root_);
    // Arguments are the seed, the gender (0 male, 1 female), a preferred set or an empty string,
    // and the role.
    EXPECT_EQ(registry_.PickTownRoleAppearance(5, 1, "", "civilian"), "civilian_female_01");
    const std::string male = registry_.PickTownRoleAppearance(7, 0, "", "civilian");
    EXPECT_TRUE(male == "civilian_male_01" || male == "civilian_male_02");
    // The same seed must give the same set again, or a townsperson would change looks between
    // calls.
    EXPECT_EQ(registry_.PickTownRoleAppearance(7, 0, "", "civilian"), male);
    EXPECT_EQ(registry_.PickTownRoleAppearance(7, 0, "civilian_male_02", "civilian"), "civilian_male_02");
    // Royalty is looked up as king for gender 0 and queen for gender 1; no set is called royalty.
    EXPECT_EQ(registry_.PickTownRoleAppearance(1, 0, "", "royalty"), "king");
    // "queen_mother" has no "female" in its name, so it counts as male.
    EXPECT_EQ(registry_.PickTownRoleAppearance(1, 1, "", "royalty"), "queen");
    try {
        registry_.PickTownRoleAppearance(1, 1, "", "tavern_owner");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No complete character sets for tavern_owner_female");
    }
    // Genders other than 0 and 1 are refused outright, even where sets for the role exist.
    EXPECT_THROW(registry_.PickTownRoleAppearance(1, 2, "", "civilian"), std::invalid_argument);

    // Text after # is ignored, and a role may appear on several lines: the two guard lines add up
    // to three sets.
    Roster("guard humanoid_guard humanoid_guard_female_01  # both\n# comment only\nguard civilian_male_01\n");
    registry_.Load(root_);
    EXPECT_EQ(registry_.Roster().at("guard").size(), 3u);
    // Gender filters only humanoid_ sets other than humanoid_guard.
    for (uint64_t seed = 0; seed < 8; ++seed) EXPECT_NE(registry_.PickTownRoleAppearance(seed, 0, "", "guard"), "humanoid_guard_female_01");
    // A preferred set that the roster lists for the role wins over the seed.
    EXPECT_EQ(registry_.PickTownRoleAppearance(3, 0, "civilian_male_01", "guard"), "civilian_male_01");

    // Unlike a roster that cannot be read, which only leaves a message, a role without sets makes
    // Load throw.
    Roster("smith  # no sets\n");
    try {
        registry_.Load(root_);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Empty town roster role: smith");
    }
    // One unknown name is enough to fail the Load, even beside a set that exists.
    Roster("smith civilian_male_01 nobody\n");
    try {
        registry_.Load(root_);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Incomplete town roster appearance: nobody");
    }
    Roster("royalty humanoid_guard_female_01\n");
    // Load accepts this roster because the set exists; only the pick fails, since a listed role
    // does not fall back to king when no set fits the gender.
    registry_.Load(root_);
    try {
        registry_.PickTownRoleAppearance(1, 0, "", "royalty");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No complete gender-compatible art for town role: royalty");
    }
}

TEST(ArtSetNames, ValidNamesAndRoleMatching) {
    EXPECT_TRUE(IsValidArtSetName("civilian_male_01"));
    EXPECT_TRUE(IsValidArtSetName("female/0012"));
    // A name of the form female/ needs four digits; three are refused.
    EXPECT_FALSE(IsValidArtSetName("female/000"));
    EXPECT_FALSE(IsValidArtSetName("Civilian"));
    EXPECT_FALSE(IsValidArtSetName(""));
    // The length is limited: 96 characters are already too many.
    EXPECT_FALSE(IsValidArtSetName(std::string(96, 'a')));
    EXPECT_TRUE(AppearanceMatchesRole("queen", "queen"));
    EXPECT_TRUE(AppearanceMatchesRole("queen", "queen_01"));
    // A role matches its exact name or the name followed by an underscore, not just any word that
    // begins with it.
    EXPECT_FALSE(AppearanceMatchesRole("queen", "queenly"));
}

TEST(SpriteKeys, WolfFallbackAndFacing) {
    EXPECT_EQ(CreatureSpriteKey("wolf", 1, 0.3f, 7), "wolf/walk3_SW");
    // Clip 5 is death in this wolf key, not 3 as in the registry, and it too holds its last frame.
    EXPECT_EQ(CreatureSpriteKey("wolf", 5, 10.0f, 0), "wolf/dead4_S");
    EXPECT_THROW(WolfAnimationFrame(6, 0.0f), std::invalid_argument);
    EXPECT_EQ(CreatureSpriteKey("deer", 0, 0.0f, 3), "deer_idle_28");
    EXPECT_EQ(CreatureSpriteKey("deer", 1, 0.2f, 2), "deer_anim_11");
    EXPECT_THROW(CreatureSpriteKey("critter/mouse", 0, 0.0f, 0), std::out_of_range);

    // Viewer straight ahead of a body facing north (yaw 0, forward -z).
    int previous = -1;
    // The call also stores its result in previous, so the calls below depend on their order; -1
    // means that there is no earlier index.
    EXPECT_EQ(SpriteFacingIndex(0.0f, Vec3{0, 0, -5}, previous), 0);
    // 30 degrees of turn keeps the index; 31 switches.
    EXPECT_EQ(SpriteFacingIndex(30.0f, Vec3{0, 0, -5}, previous), 0);
    // Eight facings are 45 degrees wide, so a plain rounding would switch at 22.5. The wider limit
    // keeps a sprite from flickering between two facings near the border.
    EXPECT_EQ(SpriteFacingIndex(31.0f, Vec3{0, 0, -5}, previous), 1);
    // Viewer on the body's left side sees index 2.
    previous = -1;
    // previous was set back to -1 first, so this result owes nothing to the turns above.
    EXPECT_EQ(SpriteFacingIndex(0.0f, Vec3{-5, 0, 0}, previous), 2);
    // Too close keeps the previous index.
    EXPECT_EQ(SpriteFacingIndex(180.0f, Vec3{0.01f, 0, 0}, previous), 2);
}

}  // namespace
}  // namespace vantrel
