/*
 * Turns a folder tree of sprite file names into complete appearance sets and answers which set a
 * character wears and which frame shows at a given time. Load groups the names by set, FirstGap
 * passes or refuses each group, and the town roster is read last. The lookups, the role pick and
 * the frame paths then work on the stored maps, which Remove and Insert can still change. A pick
 * or a path depends only on its arguments and those maps, so equal input gives an equal answer.
 */
#include "actors/art/character_art_registry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/math/hash.h"
#include "platform/fs/read_file.h"

namespace vantrel {

namespace {

// Key words build sprite keys and file words match names on disk. Both share one index, and only
// clip 6 differs: "cast" against "castspell".
constexpr const char* kClipKeyWords[kCharacterClipCount] = {"idle", "walk", "run", "dead", "attack", "gothit", "cast", "block"};
constexpr const char* kClipFileWords[kCharacterClipCount] = {"idle", "walk", "run", "dead", "attack", "gothit", "castspell", "block"};
constexpr const char* kDirectionKeyWords[kViewDirectionCount] = {"S", "SE", "E", "NE", "N", "NW", "W", "SW"};
constexpr const char* kDirectionFileWords[kViewDirectionCount] = {"s", "se", "e", "ne", "n", "nw", "w", "sw"};

// Far beyond any roster of a few dozen roles.
constexpr std::size_t kTownRosterLimit = 1u << 20;

// Called for statuses other than kOk and kMissing. The size in the text has to follow
// kTownRosterLimit, which is 1048576 bytes.
std::string RosterFailure(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::kNotRegular: return "not a regular file";
        case FileReadStatus::kTooLarge: return "larger than 1 MiB";
        default: return "unreadable";
    }
}

// "APPEARAN" read as a big-endian 64-bit number.
constexpr uint64_t kTagAppearance = 0x415050454152414Eull;

// Both word tables hold eight entries, so one range serves clips and directions.
int ClampIndex(int v) { return std::clamp(v, 0, 7); }

// Several words share a clip, so a set holding both "death1_s" and "die1_s" has a repeated frame.
// The scan pattern admits no word beyond those tested here and "block", which the last line relies
// on.
int ClipOfWord(const std::string& word) {
    if (word == "idle") return 0;
    if (word == "walk") return 1;
    if (word == "run") return 2;
    if (word == "dead" || word == "death" || word == "die") return 3;
    if (word == "attack" || word == "meleeattack" || word == "wandattack") return 4;
    if (word == "gothit") return 5;
    if (word == "castspell" || word == "throwspell") return 6;
    return 7;  // block
}

int DirectionOfWord(const std::string& word) {
    for (int d = 0; d < kViewDirectionCount; ++d)
        if (word == kDirectionFileWords[d]) return d;
    return 0;
}

// Files found for one set while scanning: clip -> frame number -> directions.
struct ScannedSet {
    std::string bad;  // the first file that spoils the set (a repeat, a number out of range)
    std::filesystem::path folder;  // of the first file found
    // The map keeps frame numbers ascending, which the search for gaps and the final numbering
    // both depend on.
    std::array<std::map<int, std::array<std::string, kViewDirectionCount>>, kCharacterClipCount> clips;
};

// What keeps a scanned set from being complete: the file that spoiled it,
// else the first file missing (by clip, frame and direction); an empty file
// for a complete set.
RefusedCharacterSet FirstGap(const std::string& name, const ScannedSet& s) {
    if (!s.bad.empty()) return {s.bad, "repeated, or numbered outside 1 to 128"};
    // Builds the path a missing file would have, in the folder of the set's first file and with
    // the main file word, so a set drawn with "die" frames is still told of a "dead" one.
    const auto missing = [&](int clip, int number, int direction) {
        return RefusedCharacterSet{(s.folder / (name + "_" + kClipFileWords[clip] + std::to_string(number) + "_" +
                                                kDirectionFileWords[direction] + ".png"))
                                       .string(),
                                   "missing"};
    };
    for (int clip = 0; clip < kCharacterClipCount; ++clip) {
        const auto& frames = s.clips[static_cast<size_t>(clip)];
        // Idle, walk, run and dead are required. The later clips may be absent, and Animation then
        // shows idle in their place.
        if (frames.empty() && clip < 4) return missing(clip, 1, 0);
        int expected = 1;
        for (const auto& [number, directions] : frames) {
            // Numbers must run from 1 without holes: frames 1, 2 and 4 report frame 3 facing "s"
            // as missing.
            if (number != expected) return missing(clip, expected, 0);
            for (int d = 0; d < kViewDirectionCount; ++d)
                if (directions[static_cast<size_t>(d)].empty()) return missing(clip, number, d);
            ++expected;
        }
    }
    // The empty file name is the sign Load tests for a complete set.
    return {};
}

}  // namespace

const std::vector<CharacterFrame>& CharacterAppearance::Animation(int clip) const {
    if (clip >= 1 && clip <= 7 && !frames[static_cast<size_t>(clip)].empty()) return frames[static_cast<size_t>(clip)];
    return frames[0];
}

float DefaultFrameDuration(int clip) {
    switch (clip) {
        case 1: return 0.25f;
        case 3: return 0.15f;
        case 5: return 0.07f;
        case 4:
        case 6:
        case 7: return 0.1f;
        default: return 0.125f;  // idle, run
    }
}

float CharacterAppearance::FrameDuration(int clip) const {
    const std::string_view n = name;
    const auto contains = [&](std::string_view w) { return n.find(w) != std::string_view::npos; };
    if (n.starts_with("humanoid_")) {
        if (clip == 1) return 0.25833333f;
        if (clip == 3) return 0.8666667f;
        // The order of the tests decides: a name holding both "archer" and "leader" with "bandit"
        // takes the archer's time, as that test comes first.
        if (clip == 2) {
            if (contains("archer")) return 0.21666667f;
            if (contains("fighters_guild") || contains("warrior") || contains("swordsman") || (contains("leader") && contains("bandit")) ||
                n == "humanoid_guard" || n == "humanoid_king" || n == "humanoid_queen")
                return 0.175f;
            return 0.15833333f;
        }
        return DefaultFrameDuration(clip);
    }
    // Town sets share the humanoid walk and death times but have a single run time whatever their
    // name holds.
    if (n.starts_with("town_")) {
        if (clip == 1) return 0.25833333f;
        if (clip == 2) return 0.15833333f;
        if (clip == 3) return 0.8666667f;
    }
    return DefaultFrameDuration(clip);
}

const char* CharacterClipKeyWord(int clip) { return kClipKeyWords[ClampIndex(clip)]; }
const char* ViewDirectionKeyWord(int direction) { return kDirectionKeyWords[ClampIndex(direction)]; }
const char* CharacterClipFileWord(int clip) { return kClipFileWords[ClampIndex(clip)]; }
const char* ViewDirectionFileWord(int direction) { return kDirectionFileWords[ClampIndex(direction)]; }

bool IsFemaleArtSetName(std::string_view name) {
    return name.find("female") != std::string_view::npos || name == "queen" || name == "humanoid_queen";
}

bool AppearanceMatchesRole(std::string_view base, std::string_view name) {
    // The underscore keeps longer words apart: "king" matches "king_2" but not "kingdom". The size
    // test comes before the index so that it stays inside the name.
    return name == base || (name.size() > base.size() && name.starts_with(base) && name[base.size()] == '_');
}

bool IsValidArtSetName(std::string_view name) {
    const auto isSetChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    // A slash isn't a set character, so names such as "male/7" fail here and go on to the prefix
    // test.
    if (!name.empty() && name.size() <= 95 && std::all_of(name.begin(), name.end(), isSetChar)) return true;
    for (std::string_view prefix : {std::string_view("male/"), std::string_view("female/")}) {
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 32) return false;
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        // Leading zeros are fine but a number of only zeros is not: "male/007" passes and
        // "male/000" fails.
        return std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
    }
    return false;
}

int SpriteFrameIndex(float time, float frameSeconds, int count) {
    if (!std::isfinite(time) || !std::isfinite(frameSeconds) || frameSeconds <= 0.0f || count < 1) return 0;
    const double frames = std::floor(std::max(time, 0.0f) / frameSeconds);
    // The remainder is taken before the cast, so a large frame count needn't fit an int. At 1.0
    // seconds with 0.125 per frame and 6 frames, frame 8 wraps to 2.
    return static_cast<int>(std::fmod(frames, static_cast<double>(count)));
}

CharacterArtRegistry& CharacterArtRegistry::Instance() {
    static CharacterArtRegistry registry;
    return registry;
}

void CharacterArtRegistry::Load(const std::filesystem::path& root) {
    // Cleared before the root is checked, so a failed check leaves the registry empty, not holding
    // the previous load.
    sets_.clear();
    messages_.clear();
    refused_.clear();
    roster_.clear();
    // status() throws filesystem_error for anything but a plain absence.
    const std::filesystem::file_status status = std::filesystem::status(root);
    if (!std::filesystem::is_directory(status)) throw std::runtime_error("Missing character art root: " + root.string());

    // The set name may itself contain underscores: "deer_male_walk3_ne.png" splits into
    // "deer_male", "walk", 3 and "ne".
    static const std::regex pattern(
        "^(.+)_(idle|walk|run|dead|death|die|attack|meleeattack|wandattack|gothit|castspell|throwspell|block)([0-9]*)_(s|se|e|ne|n|nw|w|sw)\\.png$");
    std::map<std::string, ScannedSet> scanned;
    // The match results point into `file`, so the caller owns both and must keep the string alive
    // and unchanged while it reads them. Lowering the letters first lets the pattern know only
    // lower case.
    const auto match = [&](const std::filesystem::path& path, std::string& file, std::smatch& m) {
        file = path.filename().string();
        for (char& c : file)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return std::regex_match(file, m, pattern);
    };
    const auto take = [&](const std::filesystem::path& path) {
        std::string file;
        std::smatch m;
        if (!match(path, file, m)) return;
        // Keyed by name alone: files of one set spread over several folders are joined, and only
        // the first folder is remembered.
        ScannedSet& set = scanned[m[1].str()];
        if (set.folder.empty()) set.folder = path.parent_path();
        // A name without a number is frame 1, so "walk_s" and "walk1_s" claim the same slot and
        // spoil the set as a repeat.
        int number = 1;
        if (m[3].length() > 0) {
            const std::string digits = m[3].str();
            // Nine digits still fit an int; longer runs would make std::stoi throw, so they become
            // 0, which the range test below refuses.
            number = digits.size() > 9 ? 0 : std::stoi(digits);
            if (number < 1 || number > kMaxCharacterFrames) {
                if (set.bad.empty()) set.bad = path.string();
                return;
            }
        }
        std::string& slot = set.clips[static_cast<size_t>(ClipOfWord(m[2].str()))][number][static_cast<size_t>(DirectionOfWord(m[4].str()))];
        if (slot.empty()) slot = path.string();
        else if (set.bad.empty()) set.bad = path.string();
    };
    // Folder by folder with error codes: a folder that cannot be read is
    // named in the messages and the walk goes on. Links to folders are not
    // followed, so no link can lead the walk in circles.
    std::vector<std::filesystem::path> folders{root};
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        std::filesystem::directory_iterator it(folder, error);
        // An error on opening skips the loop, and one during the walk ends this folder only; the
        // files already taken from it stay.
        for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
            std::error_code kindError;
            std::string file;
            std::smatch m;
            if (match(it->path(), file, m)) {
                // Whatever stands under a frame's name is that frame: a pipe,
                // a device or a folder there fails to decode as an empty file
                // does, and its set is judged when the pictures are read.
                take(it->path());
            } else if (it->symlink_status(kindError).type() == std::filesystem::file_type::directory) {
                folders.push_back(it->path());
            }
        }
        if (error) messages_.push_back("Unreadable character art folder: " + folder.string() + " (" + error.message() + ")");
    }
    // The map yields names in sorted order, so these messages don't depend on the order in which
    // the folders gave their files.
    for (auto& [name, s] : scanned) {
        RefusedCharacterSet gap = FirstGap(name, s);
        if (!gap.file.empty()) {
            messages_.push_back("Incomplete or duplicate character set: " + name);
            refused_.emplace(name, std::move(gap));
            continue;
        }
        CharacterAppearance a;
        a.name = name;
        a.female = IsFemaleArtSetName(name) ? 1 : 0;
        // Frame numbers 1 to n become indexes 0 to n-1. This loses nothing because FirstGap has
        // ruled out holes, and SpritePath adds the one back.
        for (int clip = 0; clip < kCharacterClipCount; ++clip)
            for (auto& [number, directions] : s.clips[static_cast<size_t>(clip)]) a.frames[static_cast<size_t>(clip)].push_back(directions);
        sets_.emplace(name, std::move(a));
    }

    // A roster that cannot be read leaves it empty, as a missing one does;
    // anything but a plain absence is said.
    const std::filesystem::path rosterPath = root / "town_roster.txt";
    const FileReadResult roster = ReadRegularFile(rosterPath, kTownRosterLimit);
    if (roster.status == FileReadStatus::kOk) {
        std::istringstream text(roster.bytes);
        // Has looks in sets_, so the roster can be read only once the sets above are stored;
        // earlier, each name would seem to be missing.
        ReadTownRoster(text, [this](std::string_view name) { return Has(name); }, roster_);
    } else if (roster.status != FileReadStatus::kMissing) {
        messages_.push_back("Town roster not read: " + rosterPath.string() + " (" + RosterFailure(roster.status) + ")");
    }
}

const CharacterAppearance& CharacterArtRegistry::Appearance(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a
    // std::string.
    const auto it = sets_.find(name);
    if (it == sets_.end()) throw std::runtime_error("Missing character appearance: " + std::string(name));
    return it->second;
}

CharacterAppearance& CharacterArtRegistry::MutableAppearance(std::string_view name) {
    const auto it = sets_.find(name);
    if (it == sets_.end()) throw std::runtime_error("Missing character appearance: " + std::string(name));
    return it->second;
}

bool CharacterArtRegistry::Has(std::string_view name) const { return sets_.find(name) != sets_.end(); }

void CharacterArtRegistry::Remove(std::string_view name) {
    const auto it = sets_.find(name);
    if (it != sets_.end()) sets_.erase(it);
    // The roster names only sets that exist; a role left without any is
    // dropped, so townspeople of it are dressed as a role without a roster
    // line would be.
    for (auto role = roster_.begin(); role != roster_.end();) {
        std::erase(role->second, name);
        // Erasing returns the following role, so the loop header has no step of its own; advancing
        // an erased iterator would be invalid.
        role = role->second.empty() ? roster_.erase(role) : std::next(role);
    }
}

void CharacterArtRegistry::Insert(CharacterAppearance appearance) {
    // The same four clips a scan requires. The female flag is stored as given, not worked out from
    // the name, and the roster is left as it is.
    for (int clip = 0; clip < 4; ++clip)
        if (appearance.frames[static_cast<size_t>(clip)].empty())
            throw std::invalid_argument("Incomplete character set: " + appearance.name);
    // The key needs its own copy, since the appearance holding the name is moved in the same call.
    std::string name = appearance.name;
    sets_.insert_or_assign(std::move(name), std::move(appearance));
}

std::string CharacterArtRegistry::PickTownRoleAppearance(uint64_t seed, int gender, std::string_view preferred, std::string_view role) const {
    std::vector<std::string> candidates;
    const auto rosterIt = roster_.find(role);
    // A role without a roster line is matched by set name: "civilian" with gender 1 gives the base
    // "civilian_female", which finds "civilian_female_01". A role with a line draws from the
    // listed sets only.
    if (rosterIt == roster_.end()) {
        std::string base;
        if (role == "royalty") {
            base = gender == 1 ? "queen" : "king";
        } else {
            if (gender != 0 && gender != 1) throw std::invalid_argument("Invalid civilian gender");
            base = std::string(role) + (gender == 0 ? "_male" : "_female");
        }
        // A preferred set that is absent or belongs to another role is passed over silently, and
        // the seed decides.
        if (!preferred.empty() && Has(preferred) && AppearanceMatchesRole(base, preferred)) return std::string(preferred);
        for (const auto& [name, a] : sets_)
            if (a.female == gender && AppearanceMatchesRole(base, name)) candidates.push_back(name);
        if (candidates.empty()) throw std::runtime_error("No complete character sets for " + base);
    } else {
        for (const std::string& name : rosterIt->second) {
            // Gender filters only the "humanoid_" sets, and "humanoid_guard" is exempt; other
            // listed sets suit either gender. Appearance throws for a set that is gone, which is
            // why Remove also clears names from the roster.
            if (name.starts_with("humanoid_") && name != "humanoid_guard" && Appearance(name).female != gender) continue;
            candidates.push_back(name);
        }
        if (candidates.empty()) throw std::runtime_error("No complete gender-compatible art for town role: " + std::string(role));
        if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) return std::string(preferred);
    }
    // Both branches throw on an empty list, so the remainder has a divisor. The same seed picks
    // the same set only while the candidates and their order stay the same; adding or removing one
    // can change the choice for others.
    return candidates[HashMix64(seed ^ kTagAppearance) % candidates.size()];
}

std::string CharacterArtRegistry::SpritePath(std::string_view set, int clip, int frame, int direction) {
    // Frames count from 0 here and from 1 in the key: set "wolf", clip 2, frame 0, direction 3
    // gives "civilian/wolf/run1_NE".
    return "civilian/" + std::string(set) + "/" + CharacterClipKeyWord(clip) + std::to_string(frame + 1) + "_" + ViewDirectionKeyWord(direction);
}

std::string CharacterArtRegistry::FramePath(std::string_view set, int clip, float time, int direction) const {
    const CharacterAppearance& a = Appearance(set);
    const int n = static_cast<int>(a.Animation(clip).size());
    const float f = a.FrameDuration(clip);
    if (!std::isfinite(time) || time < 0.0f) time = 0.0f;
    int frame = 0;
    // Idle, walk and run loop; the others stop on their last frame. Four frames of 0.1 seconds
    // show index 2 at 0.25 and index 3 from 0.3 on. Testing for the end first also keeps long
    // times away from the cast to int.
    if (clip >= 0 && clip <= 2) frame = SpriteFrameIndex(time, f, n);
    else frame = time >= static_cast<float>(n - 1) * f ? n - 1 : static_cast<int>(std::floor(time / f));
    return SpritePath(set, clip, frame, direction);
}

}  // namespace vantrel
