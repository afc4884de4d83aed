#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>


namespace vantrel {

// The fixed facts of the save file's layout: little-endian, no gaps, a
// 64-byte header with the world-state overrides after it, the record blocks,
// the tagged blocks, and a trailer of two version bytes and the checksum.
inline constexpr std::string_view kSaveMagic = "HSAVE001";
inline constexpr uint32_t kOldestReadableSaveVersion = 6;
inline constexpr size_t kMinSaveFileBytes = 72;
inline constexpr size_t kMaxSaveFileBytes = 71017749;
inline constexpr size_t kSaveHeaderBytes = 64;
inline constexpr size_t kMaxSaveTextBytes = 33554432;  // the quest and refinement texts
inline constexpr uint32_t kSavedInventoryCapacity = 20;

inline constexpr size_t kOverrideRecordBytes = 10;
inline constexpr size_t kPositionBytes = 28;
inline constexpr size_t kSavedCreatureBytes = 40;
inline constexpr size_t kWorldItemBytes = 36;
inline constexpr size_t kContainerHeadBytes = 58;
inline constexpr size_t kSlotEntryBytes = 12;

// Tags of the optional blocks, as the four bytes stored in the file.
inline constexpr std::string_view kTagEconomy = "NOCE";
inline constexpr std::string_view kTagFaction = "TCAF";
inline constexpr std::string_view kTagCharacter = "CHAR";
inline constexpr std::string_view kTagQuests = "QEST";
inline constexpr std::string_view kTagMagic = "MAGC";
inline constexpr std::string_view kTagRefinement = "REF1";

// Size of one wildlife change record in a file of version v (11 and later).
constexpr size_t CreatureChangeBytes(uint32_t v) {
    if (v >= 33) return 83;
    if (v >= 20) return 78;
    if (v >= 13) return 70;
    if (v >= 12) return 61;
    return 48;
}

// Trailer bytes before the checksum: the dungeon layout version from 26, the
// macro world version from 27.
constexpr size_t TrailerVersionBytes(uint32_t v) { return (v >= 26 ? 1 : 0) + (v >= 27 ? 1 : 0); }

}  // namespace vantrel
