// The override text of item definitions (data/items.hm and the texts compiled
// into the program): sections "[id]" naming existing definitions, each followed
// by "key=value" lines that set one field at once. A text applies whole or
// not at all.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <set>
#include <sstream>

#include "core/definitions/object_definitions.h"
#include "platform/fs/read_file.h"
#include "rules/character/skills.h"
#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

// Counted in bytes on the raw line before trimming, so indentation and trailing blanks use it up
// too. A line of exactly 512 still passes.
constexpr size_t kMaxLineLength = 512;

// A refusal of one line; the parse stops at the first.
struct LineError {
    // Not owned. The messages thrown here are string literals, so the pointer stays valid while
    // the exception travels up to ParseText.
    const char* message;
};

// The whole text as strtof reads it; false for an empty text, trailing
// characters, or a value out of float range (overflow or underflow).
bool ReadFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

bool ReadBoundedFloat(const std::string& text, float lo, float hi, float& out) {
    // strtof also accepts words such as "inf" and "nan", which the isfinite test turns away.
    return ReadFloat(text, out) && std::isfinite(out) && out >= lo && out <= hi;
}

bool IsWhole(float v) { return std::trunc(v) == v; }

template <typename Int>
bool ReadInteger(const std::string& text, Int& out) {
    // Requiring the parse to end at the last character refuses "12a", even though from_chars has
    // by then stored 12 in the output. Callers must use the output only on true.
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && !text.empty();
}

WeaponProfile& RequireWeapon(ItemDefinition& d) {
    // Weapon keys edit an existing profile and never create one, so setting such a key on bread is
    // refused.
    if (!d.weaponProfile) throw LineError{"Item is not a weapon"};
    return *d.weaponProfile;
}

float WeaponNumber(const std::string& value) {
    float v = 0.0f;
    if (!ReadBoundedFloat(value, 0.0f, 1000.0f, v)) throw LineError{"Invalid weapon number"};
    return v;
}

int32_t WeaponWholeNumber(const std::string& value) {
    // Going through float means "8.0" and "1e2" are accepted as 8 and 100, while "8.5" is refused.
    // The upper bound of 1000 also lets the result fit the uint16_t of governingSkill.
    const float v = WeaponNumber(value);
    if (!IsWhole(v)) throw LineError{"Expected integer"};
    return static_cast<int32_t>(v);
}

uint32_t StatModifier(const std::string& value) {
    int64_t v = 0;
    // from_chars takes an optional "-" and digits, nothing else.
    if (!ReadInteger(value, v) || v < 0 || v > 1000) throw LineError{"Invalid stat modifier"};
    return static_cast<uint32_t>(v);
}

float EconomicNumber(const std::string& value) {
    float v = 0.0f;
    // Whole numbers up to this limit are represented exactly in a float, so an item value converts
    // to int32_t without rounding.
    if (!ReadBoundedFloat(value, 0.0f, 1000000.0f, v)) throw LineError{"Invalid economic value"};
    return v;
}

template <size_t N>
int32_t Choice(const std::string& value, const char* const (&words)[N], const char* message) {
    // The result is the position of the word, compared exactly and with case. Callers turn it into
    // an enum value, so the order of each word list is part of its meaning.
    for (size_t i = 0; i < N; ++i) {
        if (value == words[i]) return static_cast<int32_t>(i);
    }
    throw LineError{message};
}

// Sets one field of `d` from a key line.
void ApplyKey(ItemDefinition& d, const std::string& key, const std::string& value) {
    static const char* const kCategories[] = {"weapon", "armour", "consumable", "miscellaneous"};
    static const char* const kWeaponTypes[] = {"dagger", "sword", "greatsword", "bow"};
    static const char* const kHandedness[] = {"oneHanded", "twoHandedMelee", "twoHandedRanged"};
    static const char* const kArmorTypes[] = {"light", "heavy"};
    static const char* const kSlots[] = {"none", "mainHand", "body", "offHand", "ring", "cape", "amulet"};
    // Slots need their own table because "none" takes index 0 and the second ring slot has no
    // word. For example "ring" is index 4 but slot 3. Entry 0 is a filler, as "none" clears the
    // slot before the table is read.
    static constexpr uint8_t kSlotNumbers[] = {0, kEquipmentSlotMainHand, kEquipmentSlotBody, kEquipmentSlotOffHand,
                                               kEquipmentSlotRing, kEquipmentSlotCape, kEquipmentSlotAmulet};

    if (key == "name") {
        d.name = value;
    } else if (key == "description") {
        d.description = value;
    } else if (key == "category") {
        d.category = Choice(value, kCategories, "Invalid category");
    } else if (key == "stackable") {
        if (value != "true" && value != "false") throw LineError{"Invalid boolean"};
        d.stackable = value == "true";
    } else if (key == "equipmentSlot") {
        const int32_t choice = Choice(value, kSlots, "Invalid equipment slot");
        if (choice == 0) {
            d.equipmentSlot.reset();
        } else {
            d.equipmentSlot = kSlotNumbers[choice];
        }
    } else if (key == "weaponType") {
        WeaponProfile& p = RequireWeapon(d);
        // The offset maps the first word to kWeaponTypeDagger, so the list must follow the enum's
        // consecutive values from there.
        p.weaponType = Choice(value, kWeaponTypes, "Invalid weapon type") + kWeaponTypeDagger;
    } else if (key == "handedness") {
        WeaponProfile& p = RequireWeapon(d);
        p.handedness = Choice(value, kHandedness, "Invalid handedness");
    } else if (key == "armorType") {
        // "light" is index 0 and becomes 1, "heavy" becomes 2. There is no word for
        // kArmorTypeNone, so a text cannot remove an armour type.
        d.armorType = Choice(value, kArmorTypes, "Invalid armor type") + kArmorTypeLight;
    } else if (key == "baseDamage") {
        RequireWeapon(d).baseDamage = WeaponWholeNumber(value);
    } else if (key == "governingSkill") {
        RequireWeapon(d).governingSkill = static_cast<uint16_t>(WeaponWholeNumber(value));
    } else if (key == "reach") {
        RequireWeapon(d).reach = WeaponNumber(value);
    } else if (key == "attackTime") {
        RequireWeapon(d).attackTime = WeaponNumber(value);
    } else if (key == "recoveryTime") {
        RequireWeapon(d).recoveryTime = WeaponNumber(value);
    } else if (key == "powerMultiplier") {
        RequireWeapon(d).powerMultiplier = WeaponNumber(value);
    } else if (key == "powerChargeTime") {
        RequireWeapon(d).powerChargeTime = WeaponNumber(value);
    } else if (key == "powerAttackTime") {
        RequireWeapon(d).powerAttackTime = WeaponNumber(value);
    } else if (key == "powerRecoveryTime") {
        RequireWeapon(d).powerRecoveryTime = WeaponNumber(value);
    } else if (key == "fullDrawTime") {
        RequireWeapon(d).fullDrawTime = WeaponNumber(value);
    } else if (key == "projectileSpeed") {
        RequireWeapon(d).projectileSpeed = WeaponNumber(value);
    } else if (key == "projectileLifetime") {
        RequireWeapon(d).projectileLifetime = WeaponNumber(value);
    } else if (key == "minDrawDamage") {
        RequireWeapon(d).minDrawDamage = WeaponNumber(value);
    } else if (key == "guard") {
        if (!ReadFloat(value, d.guard)) throw LineError{"Invalid guard"};
    } else if (key == "attack") {
        d.attack = StatModifier(value);
    } else if (key == "armour") {
        d.armour = StatModifier(value);
    } else if (key == "value") {
        const float v = EconomicNumber(value);
        if (!IsWhole(v)) throw LineError{"Value must be integer"};
        d.value = static_cast<int32_t>(v);
    } else if (key == "weight") {
        d.weight = EconomicNumber(value);
    } else if (key == "foodRestore") {
        d.foodRestore = EconomicNumber(value);
    } else if (key == "maxStack") {
        uint32_t v = 0;
        if (value.empty() || value.front() == '-' || !ReadInteger(value, v)) throw LineError{"Invalid maxStack"};
        d.maxStack = v;
    } else {
        throw LineError{"Unknown key"};
    }
}

}  // namespace

bool ItemRegistry::ParseText(std::istream& input, std::string_view sourceName, std::string& error) {
    if (frozen_) {
        error = "Item registry is frozen";
        return false;
    }
    // Edits go to a full copy, so returning at any failure discards every change made so far.
    ItemDefinitionMap working = definitions_;
    // Points into the working map. That stays valid because nothing is inserted or erased there,
    // and std::map does not move its elements.
    ItemDefinition* section = nullptr;
    std::set<std::string> sectionsSeen;
    std::set<std::string> keysSeen;
    size_t lineNumber = 0;

    // Reads the line counter by reference, so a failure after the loop reports the last line read,
    // not the line at fault.
    const auto fail = [&](const char* message) {
        error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + message +
                "; item defaults retained";
        return false;
    };

    std::string raw;
    while (std::getline(input, raw)) {
        ++lineNumber;
        if (raw.size() > kMaxLineLength) return fail("Line too long");
        const std::string line = TrimWhitespace(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;

        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            const std::string id = TrimWhitespace(std::string_view(line).substr(1, line.size() - 2));
            const auto it = working.find(id);
            if (it == working.end() || !sectionsSeen.insert(id).second) {
                return fail("Unknown or duplicate item section");
            }
            section = &it->second;
            // Keys must be unique within a section only, while section ids must be unique within
            // the whole text. A later text may name the same item again, as the combat text does
            // with iron_sword.
            keysSeen.clear();
            continue;
        }

        // Splits at the first "=", so a name or description may itself contain that character.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || section == nullptr) return fail("Expected section/key=value");
        const std::string key = TrimWhitespace(std::string_view(line).substr(0, equals));
        const std::string value = TrimWhitespace(std::string_view(line).substr(equals + 1));
        if (!keysSeen.insert(key).second) return fail("Duplicate key");
        try {
            ApplyKey(*section, key, value);
        } catch (const LineError& e) {
            return fail(e.message);
        }
    }
    if (input.bad()) return fail("Read failure");

    // Runs after all lines, so a dagger gets the small arms skill whatever governingSkill said and
    // in whichever order the keys came. It also covers a weapon that the text has just turned into
    // a dagger.
    for (auto& [id, d] : working) {
        if (d.weaponProfile && d.weaponProfile->weaponType == kWeaponTypeDagger) {
            d.weaponProfile->governingSkill = kSkillSmallArms;
        }
    }
    // Validity waits until the whole text is applied, because fields depend on each other:
    // "maxStack=20" may stand before "stackable=true".
    for (const auto& [id, d] : working) {
        if (!d.IsValid()) return fail("Invalid item definition");
    }
    // The only point where the registry changes; every failure has returned before it.
    definitions_ = std::move(working);
    error.clear();
    return true;
}

bool ItemRegistry::LoadFile(const std::filesystem::path& path, std::string& error) {
    // The shipped file is a few kilobytes; the format sets no size, so the
    // limit only keeps a stray huge file from being read whole.
    constexpr std::size_t kItemFileByteLimit = 4 * 1024 * 1024;
    FileReadResult file = ReadRegularFile(path, kItemFileByteLimit);
    if (file.status != FileReadStatus::kOk) {
        error = "Item file unavailable; compiled defaults retained: " + path.string();
        return false;
    }
    // Moving the bytes hands the buffer to the stream instead of copying it. A frozen registry is
    // refused only in the ParseText call, after the file has been read.
    std::istringstream input(std::move(file.bytes));
    return ParseText(input, path.string(), error);
}

}  // namespace vantrel
