/*
 * Decodes the bytes of a save file into a SavedGame, block after block, and stops at the first one
 * that does not hold. ParseSavedGame hands a SaveParser a fresh record; Run() reads the header,
 * which settles the version, then calls the block methods in file order, all moving one shared
 * Cursor. Most blocks carry no length of their own, so one that read a byte too many or too few
 * would shift everything after it. The end-of-data test, checksum, migration and validation
 * follow, and only then does the caller's record change.
 */
#include "save/reader/save_reader.h"

#include <cmath>
#include <set>
#include <string_view>
#include <unordered_set>

#include "core/math/angles.h"
#include "save/format/save_bytes.h"
#include "save/format/save_layout.h"
#include "save/reader/save_migrations.h"

namespace vantrel {
namespace {

// Set in a stored number of 2^31 or more, which would turn negative as an int32_t. The stat and
// health reads refuse such numbers, so 0x7FFFFFFF is the highest they let through.
constexpr uint32_t kTopBit = 0x80000000u;

// The read position over the payload [0, end): every read is preceded by a
// test of Left() against what it needs.
class Cursor {
public:
    // Borrows the bytes without copying them, so the file has to outlive the cursor.
    Cursor(const uint8_t* bytes, size_t position, size_t end) : bytes_(bytes), pos_(position), end_(end) {}

    // Unsigned: were pos_ ever moved past end_, this would wrap to a huge number and later size
    // tests would pass. That is why the test has to come before the read and not after it.
    size_t Left() const { return end_ - pos_; }

    // ReadLittleEndian moves the position it is given past the bytes it read, so the order in
    // which these readers are called is the order of the fields in the file.
    uint8_t U8() { return static_cast<uint8_t>(ReadLittleEndian(bytes_, pos_, 1)); }
    uint16_t U16() { return static_cast<uint16_t>(ReadLittleEndian(bytes_, pos_, 2)); }
    uint32_t U32() { return static_cast<uint32_t>(ReadLittleEndian(bytes_, pos_, 4)); }
    uint64_t U64() { return ReadLittleEndian(bytes_, pos_, 8); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() { return ReadFloatLE(bytes_, pos_); }
    // Points into the file's bytes and is valid only as long as they are; Text() makes a copy for
    // what the record keeps.
    std::string_view View(size_t length) {
        const std::string_view view(reinterpret_cast<const char*>(bytes_ + pos_), length);
        pos_ += length;
        return view;
    }
    std::string Text(size_t length) { return std::string(View(length)); }
    // Takes 28 bytes: two 8-byte tile numbers, then three 4-byte floats. Callers count on that
    // size in their length tests.
    WorldPosition Position28() {
        WorldPosition p;
        p.tileX = I64();
        p.tileZ = I64();
        p.localX = F32();
        p.localY = F32();
        p.localZ = F32();
        return p;
    }
    // The next four bytes are `tag` (and are then consumed).
    bool Tag(std::string_view tag) {
        // With fewer than four bytes left this is simply no match. A mismatch leaves the position
        // alone, so the caller can go on to test for another block at the same place.
        if (Left() < 4 || std::string_view(reinterpret_cast<const char*>(bytes_ + pos_), 4) != tag) return false;
        pos_ += 4;
        return true;
    }
    // Whether the next four bytes are `tag`, without consuming them.
    bool At(std::string_view tag) const {
        return Left() >= 4 && std::string_view(reinterpret_cast<const char*>(bytes_ + pos_), 4) == tag;
    }

private:
    const uint8_t* bytes_;
    size_t pos_;
    size_t end_;
};

// Whether `count` records of `size` bytes (plus `extra`) fit in what is left.
bool Fits(const Cursor& in, uint64_t count, size_t size, size_t extra = 0) {
    // Testing `extra` first keeps the subtraction from wrapping, and dividing avoids a product of
    // count and size that could overflow. With 40 bytes left, a size of 4 and an extra of 4, up to
    // (40 - 4) / 4 = 9 records fit.
    return in.Left() >= extra && (in.Left() - extra) / size >= count;
}

// Holds the state of one parse. The block methods fill g_ directly, so after a failure it is left
// half filled and must be thrown away, as ParseSavedGame does. The file, message and record are
// borrowed and have to outlive the parser.
class SaveParser {
public:
    SaveParser(std::span<const uint8_t> file, std::string& message, SavedGame& game)
        : file_(file), message_(message), g_(game), in_(file.data(), 0, 0) {}

    bool Run();

private:
    // Returns false so that a block can set the reason and give up in one statement.
    bool Fail(const char* text) {
        message_ = text;
        return false;
    }
    bool Header();
    bool Overrides();
    bool Creatures();
    bool ItemStoreBlock();
    bool InventoryAndWorldItems();
    bool Combat();
    bool EquipmentAndStats();
    bool Space();
    bool WildlifeChanges();
    bool Containers();
    bool Economy();
    bool Character();
    bool Quests();
    bool Magic();
    bool Refinement();

    std::span<const uint8_t> file_;
    std::string& message_;
    SavedGame& g_;
    // Covers no bytes until Header() has found where the payload starts and ends.
    Cursor in_;
    // The version the file was written in, not the current one; the blocks choose their layout by
    // it. Zero until Header() has run.
    uint32_t v_ = 0;
};

// Reads the fixed fields at the front and the version bytes near the back, then sets in_ to the
// payload between them. It has to run first, since the other blocks need both v_ and in_.
bool SaveParser::Header() {
    const size_t n = file_.size();
    // Comes before anything else because the magic comparison and the fixed reads below make no
    // length test of their own.
    if (n < kMinSaveFileBytes || n > kMaxSaveFileBytes) return Fail("Truncated or oversized save");
    if (std::string_view(reinterpret_cast<const char*>(file_.data()), kSaveMagic.size()) != kSaveMagic)
        return Fail("Invalid save magic");
    Cursor head(file_.data(), 8, n);
    v_ = head.U32();
    if (v_ < kOldestReadableSaveVersion || v_ > kSaveVersion) return Fail("Unsupported save version");
    if (head.U32() != kWorldGenerationVersion) return Fail("Unsupported world generation version");
    const size_t trailer = TrailerVersionBytes(v_);
    if (n < kMinSaveFileBytes + trailer) return Fail("Missing dungeon layout version");
    // The last 8 bytes are the checksum, with the trailer's version bytes just before it. With a
    // 2-byte trailer, a 200-byte file has end = 190: the layout version is byte 190, the macro
    // world version byte 191, and the checksum starts at 192. Files too old to hold one of these
    // bytes get version 1.
    const size_t end = n - 8 - trailer;
    g_.dungeonLayoutVersion = v_ >= 26 ? file_[end] : 1;
    g_.macroWorldVersion = v_ >= 27 ? file_[end + 1] : 1;
    g_.seed = head.U64();
    g_.playerPosition = head.Position28();
    // Wrapped into a turn as the creatures' yaws are; one not finite or
    // beyond a hundred turns stays as it was for the validation to refuse.
    g_.playerYaw = head.F32();
    if (std::isfinite(g_.playerYaw) && std::fabs(g_.playerYaw) <= kMaxPlayerYawDegrees)
        g_.playerYaw = NormalizeDegrees(g_.playerYaw);
    g_.playerPitch = head.F32();
    // Stopping at `end` keeps the blocks from taking the trailer or the checksum for their own
    // data. The reads above finish at byte 60, where the override count stands; Overrides()
    // fetches that count from the file itself.
    in_ = Cursor(file_.data(), kSaveHeaderBytes, end);
    return true;
}

// Reads the changed world states, 10 bytes each: key, kind and flag. The count is tested against
// the whole file's size instead of Left(), and the loop relies on that one test.
bool SaveParser::Overrides() {
    size_t at = 60;
    const uint32_t count = static_cast<uint32_t>(ReadLittleEndian(file_.data(), at, 4));
    // 96 bytes: the header, the smallest block run after it and the trailer.
    if (count > kMaxWorldStateOverrides || file_.size() < 96 + size_t{kOverrideRecordBytes} * count)
        return Fail("Invalid record count or truncated save");
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t key = in_.U64();
        const uint8_t kind = in_.U8();
        const uint8_t flag = in_.U8();
        // Kinds 1 to 3 are known, but files below version 19 may hold only kind 1. The flag has to
        // be exactly 0 or 1, and key 0 is refused.
        if (kind < 1 || kind > 3 || (v_ < 19 && kind != 1) || flag > 1 || key == 0)
            return Fail("Invalid override type or state");
        if (!g_.worldState.try_emplace(key, WorldStateOverride{kind, flag == 1}).second)
            return Fail("Duplicate override ID");
    }
    return true;
}

bool SaveParser::Creatures() {
    if (in_.Left() < 4) return Fail("Missing creature count");
    const uint32_t count = in_.U32();
    // Both limits are tested before reserve(), so a damaged count cannot ask for a huge block of
    // memory.
    if (count > SavedGame::kMaxCreaturePlacements || !Fits(in_, count, kSavedCreatureBytes))
        return Fail("Invalid creature count or truncated save");
    g_.creaturePlacements.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        CreaturePlacement c;
        c.key = in_.U64();
        c.position = in_.Position28();
        c.yaw = NormalizeDegrees(in_.F32());
        g_.creaturePlacements.push_back(c);
    }
    return true;
}

// Fills g_.items, which Magic() later searches by ID, so this block has to be read before that
// one.
bool SaveParser::ItemStoreBlock() {
    if (in_.Left() < 16) return Fail("Missing item header");
    g_.nextItemId = in_.U64();
    const uint32_t capacity = in_.U32();
    const uint32_t count = in_.U32();
    if (capacity != kSavedInventoryCapacity || count > kMaxItemInstances)
        return Fail("Invalid inventory capacity/item count");
    g_.items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Records vary in length, so one Fits() test cannot cover them. The 16 fixed bytes (ID 8,
        // quantity 4, text length 4) are tested first, then the text length once it is known.
        if (in_.Left() < 16) return Fail("Truncated item record");
        ItemInstance item;
        item.id = in_.U64();
        item.quantity = in_.U32();
        const uint32_t length = in_.U32();
        if (length == 0 || length > 64 || length > in_.Left()) return Fail("Invalid item definition length");
        item.definitionId = in_.Text(length);
        g_.items.push_back(std::move(item));
    }
    return true;
}

// Reads the occupied inventory slots and then the items lying in the world. Space() later adds the
// interior locations to those world items.
bool SaveParser::InventoryAndWorldItems() {
    if (in_.Left() < 4) return Fail("Missing inventory count");
    const uint32_t entries = in_.U32();
    if (entries > kInventorySlotCount || !Fits(in_, entries, kSlotEntryBytes)) return Fail("Invalid inventory records");
    for (uint32_t i = 0; i < entries; ++i) {
        InventoryEntry entry;
        entry.slot = in_.U32();
        entry.id = in_.U64();
        g_.inventory.push_back(entry);
    }
    if (in_.Left() < 4) return Fail("Missing world item count");
    const uint32_t count = in_.U32();
    if (count > SavedGame::kMaxWorldItems || !Fits(in_, count, kWorldItemBytes))
        return Fail("Invalid world item records");
    g_.worldItems.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        WorldItemRecord item;
        item.id = in_.U64();
        item.position = in_.Position28();
        g_.worldItems.push_back(item);
    }
    return true;
}

// Version 6 files have neither part and keep the record's default mana, fatigue, spells and sheath
// state; version 7 files lack just the sheath byte.
bool SaveParser::Combat() {
    if (v_ >= 7) {
        if (in_.Left() < 24) return Fail("Missing combat state");
        uint32_t stats[4];
        for (uint32_t& stat : stats) stat = in_.U32();
        for (uint32_t stat : stats)
            if (stat & kTopBit) return Fail("Invalid resource stat");
        g_.vitals.mana = static_cast<int32_t>(stats[0]);
        g_.vitals.maxMana = static_cast<int32_t>(stats[1]);
        g_.vitals.fatigue = static_cast<int32_t>(stats[2]);
        g_.vitals.maxFatigue = static_cast<int32_t>(stats[3]);
        // Drops the default spells, since the saved list replaces them and is not added to them.
        g_.spellbook.clear();
        const uint32_t count = in_.U32();
        // The extra 4 bytes keep room for the selected spell, which is read after the list without
        // a test of its own.
        if (count > SavedGame::kMaxSpellbook || !Fits(in_, count, 4, 4)) return Fail("Invalid spell count");
        for (uint32_t i = 0; i < count; ++i) g_.spellbook.push_back(in_.U32());
        g_.selectedSpell = in_.U32();
    }
    if (v_ >= 8) {
        if (in_.Left() < 1) return Fail("Missing sheath state");
        const uint8_t drawn = in_.U8();
        if (drawn > 1) return Fail("Invalid sheath state");
        g_.weaponDrawn = drawn == 1;
    }
    return true;
}

bool SaveParser::EquipmentAndStats() {
    if (in_.Left() < 36) return Fail("Missing equipment or stats");
    const uint32_t count = in_.U32();
    // An entry takes 9 bytes (slot 1, ID 8). The extra 32 are what follows the list: five stats of
    // 4, the day of 8 and the second of 4. Two entries therefore need 18 + 32 = 50 bytes after the
    // count.
    if (count > kEquipmentSlotCount || !Fits(in_, count, 9, 32)) return Fail("Invalid equipment records");
    for (uint32_t i = 0; i < count; ++i) {
        EquipmentEntry entry;
        entry.slot = in_.U8();
        entry.id = in_.U64();
        g_.equipment.push_back(entry);
    }
    uint32_t stats[5];
    for (uint32_t& stat : stats) stat = in_.U32();
    for (uint32_t stat : stats)
        if (stat & kTopBit) return Fail("Invalid negative or oversized stat");
    g_.vitals.health = static_cast<int32_t>(stats[0]);
    g_.vitals.maxHealth = static_cast<int32_t>(stats[1]);
    g_.vitals.strength = static_cast<int32_t>(stats[2]);
    g_.vitals.endurance = static_cast<int32_t>(stats[3]);
    g_.vitals.agility = static_cast<int32_t>(stats[4]);
    g_.clockDay = in_.I64();
    g_.clockSecond = in_.U32();
    return true;
}

bool SaveParser::Space() {
    if (v_ < 9) return true;
    if (in_.Left() < 13) return Fail("Missing space state");
    g_.spaceKind = in_.U8();
    g_.spaceId = in_.U64();
    const uint32_t count = in_.U32();
    if (count > g_.worldItems.size() || !Fits(in_, count, 16)) return Fail("Invalid interior item locations");
    std::unordered_set<uint64_t> seen;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t id = in_.U64();
        const uint64_t space = in_.U64();
        WorldItemRecord* item = nullptr;
        for (WorldItemRecord& candidate : g_.worldItems) {
            if (candidate.id == id) {
                item = &candidate;
                break;
            }
        }
        // Each entry must name a known world item, a space other than 0, and an ID not listed
        // before, so that no location silently overwrites another.
        if (item == nullptr || space == 0 || !seen.insert(id).second) return Fail("Invalid interior item identity");
        item->spaceKey = space;
    }
    return true;
}

bool SaveParser::WildlifeChanges() {
    if (in_.Left() < 4) return Fail("Missing wildlife changes");
    const uint32_t count = in_.U32();
    // The fields read below add up to 48 bytes, 61 from version 12, 70 from 13, 78 from 20 and 83
    // from 33. CreatureChangeBytes has to agree with them, because Fits() is the only length test
    // before these reads; a new field means changing both.
    const size_t size = CreatureChangeBytes(v_);
    if (count > SavedGame::kMaxCreatureStates || !Fits(in_, count, size)) return Fail("Truncated wildlife changes");
    g_.creatureStates.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        CreatureStateRecord c;
        c.key = in_.U64();
        c.slot = in_.U32();
        c.position = in_.Position28();
        c.yaw = in_.F32();
        const uint32_t health = in_.U32();
        if (health & kTopBit) return Fail("Invalid creature health");
        c.health = static_cast<int32_t>(health);
        // What files below version 12 (kind) and version 33 (level and strength) leave in place.
        c.kind = 0;
        c.level = 0;
        c.strengthPercentage = 100.0f;
        if (v_ >= 12) {
            c.kind = in_.U8();
            c.dungeonId = in_.U64();
            c.dungeonEncounterNumber = in_.U32();
        }
        if (v_ >= 13) {
            c.spaceId = in_.U64();
            c.spaceKind = in_.U8();
        }
        if (v_ >= 20) c.homeBuilding = in_.U64();
        if (v_ >= 33) {
            c.level = in_.U8();
            c.strengthPercentage = in_.F32();
        }
        g_.creatureStates.push_back(c);
    }
    return true;
}

bool SaveParser::Containers() {
    if (in_.Left() < 4) return Fail("Missing containers");
    const uint32_t count = in_.U32();
    if (count > SavedGame::kMaxContainers) return Fail("Too many containers");
    g_.containers.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Containers differ in length, so each head is tested by itself, and its entries once
        // their number is known.
        if (in_.Left() < kContainerHeadBytes) return Fail("Truncated container");
        SavedContainer c;
        c.id = in_.U64();
        c.kind = in_.U8();
        c.owner = in_.U64();
        c.spaceKind = in_.U8();
        c.spaceId = in_.U64();
        c.position = in_.Position28();
        const uint32_t entries = in_.U32();
        if (entries > kInventorySlotCount || !Fits(in_, entries, kSlotEntryBytes))
            return Fail("Invalid container inventory");
        for (uint32_t e = 0; e < entries; ++e) {
            InventoryEntry entry;
            entry.slot = in_.U32();
            entry.id = in_.U64();
            c.contents.push_back(entry);
        }
        g_.containers.push_back(std::move(c));
    }
    return true;
}

// Both blocks are optional: where the tag is not next, nothing is consumed, the defaults stay and
// the following block is tried at the same position.
bool SaveParser::Economy() {
    if (v_ >= 14 && in_.At(kTagEconomy)) {
        // The 32 bytes count the tag, which At() has only looked at: tag 4, gold 8, four floats
        // 16, rental count 4. Each rental then takes 20.
        if (in_.Left() < 32) return Fail("Truncated economic state");
        in_.Tag(kTagEconomy);
        EconomyState& e = g_.economy;
        e.gold = in_.U64();
        e.hunger = in_.F32();
        e.sleep = in_.F32();
        e.carryCapacity = in_.F32();
        e.starvationRemainder = in_.F32();
        const uint32_t count = in_.U32();
        if (count > EconomyState::kMaxBedRentals || !Fits(in_, count, 20)) return Fail("Invalid rental count");
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t key = in_.U64();
            GameDate date;
            date.day = in_.I64();
            date.second = in_.U32();
            if (!e.bedRentals.try_emplace(key, date).second) return Fail("Duplicate rental");
        }
    }
    if (v_ >= 15 && in_.At(kTagFaction)) {
        if (in_.Left() < 6) return Fail("Invalid faction state");
        in_.Tag(kTagFaction);
        g_.factionMembership = in_.U16();
    }
    return true;
}

// Fills a local profile that reaches g_ only when the whole block has been read. Without the block
// hasCharacter keeps its default, which Quests() tests.
bool SaveParser::Character() {
    if (v_ < 16 || !in_.At(kTagCharacter)) return true;
    // Tag, gender, three 16-bit numbers, running remainder and skill count take 17 of the 23
    // bytes, leaving 6 for the one-byte attributes. A longer attribute array would need a larger
    // number here.
    if (in_.Left() < 23) return Fail("Missing or truncated character");
    in_.Tag(kTagCharacter);
    CharacterProfile p;
    p.gender = in_.U8();
    p.identitySign = in_.U16();
    p.power = in_.U16();
    p.timeAffinity = in_.U16();
    for (int32_t& attribute : p.attributes) attribute = in_.U8();
    p.runningRemainder = in_.F32();
    p.skills.clear();
    const uint16_t count = in_.U16();
    if (count > 128 || !Fits(in_, count, 7)) return Fail("Invalid skill count");
    for (uint16_t i = 0; i < count; ++i) {
        const SkillId id = in_.U16();
        SkillState state;
        state.level = in_.U8();
        state.practice = in_.F32();
        if (!p.skills.try_emplace(id, state).second) return Fail("Duplicate skill");
    }
    // Files of version 16 must hold skills 1 to 13 in full; 14 to 17 are added at level 5 with no
    // practice, and try_emplace leaves any already present as they are.
    if (v_ < 17) {
        for (SkillId id = 1; id <= 13; ++id)
            if (!p.skills.contains(id)) return Fail("Incomplete legacy skill roster");
        for (SkillId id = 14; id <= 17; ++id) p.skills.try_emplace(id, SkillState{5, 0.0f});
    }
    if (v_ >= 31) {
        // 24 bytes of attribute credits and 1 for the number of legacy skills, so this test
        // depends on the size of that array too.
        if (in_.Left() < 25) return Fail("Truncated progression");
        for (float& credit : p.attributeCredits) credit = in_.F32();
        const uint8_t legacy = in_.U8();
        if (legacy > 3 || !Fits(in_, legacy, 7)) return Fail("Invalid legacy skills");
        for (uint8_t i = 0; i < legacy; ++i) {
            const SkillId id = in_.U16();
            SkillState state;
            state.level = in_.U8();
            state.practice = in_.F32();
            if (!p.legacySkills.try_emplace(id, state).second) return Fail("Duplicate legacy skill");
        }
    }
    if (v_ >= 33) {
        if (in_.Left() < 5) return Fail("Truncated growth provenance");
        const uint32_t growth = in_.U32();
        if (growth > 540) return Fail("Invalid earned growth");
        p.earnedGrowth = static_cast<int32_t>(growth);
        p.growthProvenance = in_.U8() != 0;
    }
    if (v_ >= 36) {
        if (in_.Left() < 1) return Fail("Missing character name");
        const uint8_t length = in_.U8();
        if (length == 0 || length > 24 || length > in_.Left()) return Fail("Invalid character name length");
        p.name = in_.Text(length);
    }
    g_.character = std::move(p);
    g_.hasCharacter = true;
    return true;
}

// From version 18 this block is required, unlike the tagged blocks around it, so a missing tag
// fails the load.
bool SaveParser::Quests() {
    if (v_ >= 18) {
        if (in_.Left() < 8 || !in_.Tag(kTagQuests)) return Fail("Missing quests");
        const uint32_t length = in_.U32();
        if (length > kMaxSaveTextBytes || length > in_.Left()) return Fail("Truncated quests");
        const std::string_view text = in_.View(length);
        std::string ignored;
        if (!g_.quests.ReadText(text, ignored)) return Fail("Invalid quest data");
    }
    // Stands outside the version test because files without a quest block need it as well.
    // Character() must have run before, as it sets hasCharacter.
    if (g_.hasCharacter) AddMissingLegacySkills(v_, g_.character);
    return true;
}

// Adds binding, charge and enchantment to items already read by ItemStoreBlock(). Items not listed
// keep their defaults.
bool SaveParser::Magic() {
    if (v_ < 19 || !in_.At(kTagMagic)) return true;
    if (in_.Left() < 8) return Fail("Invalid magic extension");
    in_.Tag(kTagMagic);
    const uint32_t count = in_.U32();
    if (count > kMaxItemInstances) return Fail("Too many magic items");
    std::unordered_set<uint64_t> seen;
    for (uint32_t i = 0; i < count; ++i) {
        if (in_.Left() < 21) return Fail("Truncated magic item");
        const uint64_t id = in_.U64();
        const uint64_t binding = in_.U64();
        const float charge = in_.F32();
        const uint8_t length = in_.U8();
        // Unlike an item's definition, an enchantment may have length 0. The duplicate test comes
        // last, so an ID is noted only after its length has passed.
        if (length > 64 || length > in_.Left() || !seen.insert(id).second) return Fail("Invalid magic item");
        std::string enchantment = in_.Text(length);
        ItemInstance* item = nullptr;
        for (ItemInstance& candidate : g_.items) {
            if (candidate.id == id) {
                item = &candidate;
                break;
            }
        }
        if (item == nullptr) return Fail("Orphan magic item");
        item->keyNumber = binding;
        item->charge = charge;
        item->enchantmentId = std::move(enchantment);
    }
    return true;
}

// The last block. It may be absent, but from version 20 any bytes left at this point have to be
// it.
bool SaveParser::Refinement() {
    if (v_ < 20 || in_.Left() == 0) return true;
    if (in_.Left() < 8 || !in_.Tag(kTagRefinement)) return Fail("Invalid refinement extension");
    const uint32_t length = in_.U32();
    if (length > kMaxSaveTextBytes || length > in_.Left()) return Fail("Truncated refinement state");
    if (!RefinementState::ReadText(in_.View(length), g_.refinement)) return Fail("Invalid refinement data");
    return true;
}

// The chain stops at the first block that fails, so its reason is the one left in message_. The
// order is that of the file and cannot be changed.
bool SaveParser::Run() {
    if (!Header() || !Overrides() || !Creatures() || !ItemStoreBlock() || !InventoryAndWorldItems() || !Combat() ||
        !EquipmentAndStats() || !Space()) {
        return false;
    }
    if (v_ >= 11 && (!WildlifeChanges() || !Containers())) return false;
    if (!Economy() || !Character() || !Quests() || !Magic() || !Refinement()) return false;
    // Also catches tagged blocks that the file's version does not know, since those were passed
    // over without being consumed.
    if (in_.Left() != 0) return Fail("Unexpected trailing save data");
    size_t at = file_.size() - 8;
    // Covers everything but the checksum itself, header and trailer included. It is tested after
    // the blocks, so they have to cope with damaged bytes, and such a file may be refused with a
    // block's message instead of this one.
    if (Fnv1a64(file_.data(), file_.size() - 8) != ReadLittleEndian(file_.data(), at, 8))
        return Fail("Save checksum mismatch");
    // Migration needs the finished record and the file's old version; the record is marked as
    // current only once it has succeeded.
    if (v_ < kSaveVersion && !MigrateSavedGame(v_, g_, message_)) return false;
    g_.saveVersion = kSaveVersion;
    return true;
}

}  // namespace

bool ParseSavedGame(std::span<const uint8_t> file, SavedGame& result, std::string& message,
                    const ItemRegistry& items) {
    // Parsing, migration and validation work on this local record, so a failure at any stage
    // leaves `result` as it was.
    SavedGame game;
    SaveParser parser(file, message, game);
    if (!parser.Run()) return false;
    // Runs after migration, so the rules are applied to values that already have the current
    // meaning.
    if (!game.Validate(message, items)) return false;
    result = std::move(game);
    return true;
}

}  // namespace vantrel
