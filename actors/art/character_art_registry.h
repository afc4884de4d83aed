#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "actors/art/town_roster.h"

namespace vantrel {

inline constexpr int kCharacterClipCount = 8;    // idle walk run dead attack gothit cast block
inline constexpr int kViewDirectionCount = 8;    // s se e ne n nw w sw
inline constexpr int kMaxCharacterFrames = 128;

// One frame of a clip: the eight files of its viewing directions, index order.
using CharacterFrame = std::array<std::string, kViewDirectionCount>;

// One complete appearance set of directional sprite frames.
struct CharacterAppearance {
    std::string name;
    uint8_t female = 0;
    std::array<std::vector<CharacterFrame>, kCharacterClipCount> frames;
    // Set by the texture loader once the frames are cropped.
    int32_t cropWidth = 1;
    int32_t cropHeight = 1;
    int32_t referenceHeight = 1;
    float groundOffset = 0.0f;

    // The clip's frames, or the idle frames when it has none (clips outside
    // 1..7 give idle too).
    const std::vector<CharacterFrame>& Animation(int clip) const;
    // Seconds per frame of a clip for this set.
    float FrameDuration(int clip) const;
};

// Seconds per frame of a clip for an ordinary set.
float DefaultFrameDuration(int clip);

// The key word of a clip ("idle", "walk", "run", "dead", "attack", "gothit",
// "cast", "block"; clamped into 0..7) and of a viewing direction ("S", "SE",
// ... "SW"; clamped).
const char* CharacterClipKeyWord(int clip);
const char* ViewDirectionKeyWord(int direction);
// The file words the art is written with: "idle" .. "castspell", "block",
// and "s" .. "sw".
const char* CharacterClipFileWord(int clip);
const char* ViewDirectionFileWord(int direction);

// name equals base, or starts with base + "_".
bool AppearanceMatchesRole(std::string_view base, std::string_view name);
// A set of this name dresses women: it holds "female", or is a queen's.
bool IsFemaleArtSetName(std::string_view name);
// A stored appearance name: 1..95 of a-z 0-9 _, or "male"/"female", "/" and
// 1..32 digits not all zero.
bool IsValidArtSetName(std::string_view name);

// floor(max(t, 0) / f) mod n; 0 when t or f is not finite, f <= 0 or n < 1.
int SpriteFrameIndex(float time, float frameSeconds, int count);

// What keeps a set the scan refused from being whole: the first file that
// spoiled it or is missing, and which ("missing", "repeated, or numbered
// outside 1 to 128").
struct RefusedCharacterSet {
    std::string file;
    std::string why;
};

// The character sprite sets found on disk, the town roster, and the messages
// about rejected sets. Loaded once at start-up on the main thread, read-only
// afterwards.
class CharacterArtRegistry {
public:
    static CharacterArtRegistry& Instance();

    // Clears, then scans `root` and the folders below it (not following
    // links to folders) for <set>_<word><n>_<dir>.png files and reads
    // root/town_roster.txt (a regular file of at most 1 MiB). Throws
    // std::runtime_error "Missing character art root: <root>" when root is
    // not a folder, std::filesystem::filesystem_error when its status cannot
    // be read, and the roster errors "Incomplete town roster appearance: <w>"
    // and "Empty town roster role: <role>". A folder below root that cannot
    // be read, a rejected set (also kept in Refused) and a roster that
    // exists but cannot be read each add a message instead. Only names are read: anything named as a
    // frame (a pipe or a folder too) counts as that frame.
    void Load(const std::filesystem::path& root);

    // Throws std::runtime_error "Missing character appearance: <name>".
    const CharacterAppearance& Appearance(std::string_view name) const;
    CharacterAppearance& MutableAppearance(std::string_view name);
    bool Has(std::string_view name) const;
    // Drops a set (the texture loader does so for unreadable art), also from
    // the roster; a role left with no set leaves the roster.
    void Remove(std::string_view name);
    // Adds or replaces a set built without files (tests and tools that
    // need the shipped names but no pictures). A set without idle, walk, run
    // or dead frames is refused with std::invalid_argument, as a scan would
    // refuse it.
    void Insert(CharacterAppearance appearance);

    const std::map<std::string, CharacterAppearance, std::less<>>& Sets() const { return sets_; }
    const std::vector<std::string>& Messages() const { return messages_; }
    // The sets the scan refused, by name, with what keeps each from being
    // whole.
    const std::map<std::string, RefusedCharacterSet, std::less<>>& Refused() const { return refused_; }
    const TownRoster& Roster() const { return roster_; }

    // The set a townsperson or armed humanoid of `role` and gender (0 male,
    // 1 female) wears; see the roster rules. Throws std::invalid_argument
    // "Invalid civilian gender", or std::runtime_error "No complete character
    // sets for <base>" / "No complete gender-compatible art for town role: <role>".
    std::string PickTownRoleAppearance(uint64_t seed, int gender, std::string_view preferred, std::string_view role) const;

    // "civilian/<set>/<clip word><frame + 1>_<DIR>", clip and direction clamped.
    static std::string SpritePath(std::string_view set, int clip, int frame, int direction);
    // The key of the frame showing at `time` seconds (loops for clips 0..2,
    // holds the last frame for the others). Throws for a missing set.
    std::string FramePath(std::string_view set, int clip, float time, int direction) const;

private:
    std::map<std::string, CharacterAppearance, std::less<>> sets_;
    std::vector<std::string> messages_;
    std::map<std::string, RefusedCharacterSet, std::less<>> refused_;
    TownRoster roster_;
};

}  // namespace vantrel
