#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "rules/items/item_definition.h"

namespace vantrel {

// Definitions by id, ordered by byte-wise comparison of ids.
using ItemDefinitionMap = std::map<std::string, ItemDefinition>;

// Every kind of item of the process. Built once at start-up (compiled
// defaults, then data/items.hm, then the ranked variants), then frozen and
// only read, from any thread, without locks. One instance lives for the whole
// process; everybody else holds a reference, so it cannot be copied.
class ItemRegistry {
public:
    ItemRegistry() = default;
    ItemRegistry(const ItemRegistry&) = delete;
    ItemRegistry& operator=(const ItemRegistry&) = delete;
    ItemRegistry(ItemRegistry&&) = default;
    ItemRegistry& operator=(ItemRegistry&&) = default;

    // A fresh, unfrozen registry holding the compiled catalogue. Throws
    // std::runtime_error if the compiled catalogue itself is broken.
    static ItemRegistry LoadCompiledDefaults();

    // Adds a new definition after filling in what follows from its other
    // fields (a weapon's default profile, daggers' skill, light body armour,
    // off-hand armour as a shield). Never replaces: an invalid or duplicate
    // definition, or any definition once frozen, is refused with
    // "Invalid, duplicate or frozen item definition: <id>". Clears `error` on
    // success.
    bool Define(const ItemDefinition& definition, std::string& error);

    // The definition with exactly that id, or null.
    const ItemDefinition* Find(std::string_view id) const;

    // Applies one override text (sections "[id]" of "key=value" lines, whole
    // comment lines starting with "#" or ";") to existing definitions, all or
    // nothing. On failure `error` reads "<source>:<line>: <message>; item
    // defaults retained" and nothing changes; "Item registry is frozen" once
    // frozen. Clears `error` on success.
    bool ParseText(std::istream& input, std::string_view sourceName, std::string& error);

    // ParseText on a file, named by its path. A file that is missing, not a
    // regular file, unreadable or over 4 MiB gives "Item file unavailable;
    // compiled defaults retained: <path>".
    bool LoadFile(const std::filesystem::path& path, std::string& error);

    // Adds (or replaces) the 160 ranked weapons and 10 ranked armours derived
    // from the current base items. Throws std::runtime_error naming the base
    // or the variant when a derived variant is invalid; then some variants
    // may already be stored, so the caller must discard the registry. Does
    // nothing once frozen.
    void AddRankedVariants();

    void Freeze() { frozen_ = true; }
    bool IsFrozen() const { return frozen_; }

    const ItemDefinitionMap& Definitions() const { return definitions_; }
    ItemDefinitionMap::const_iterator begin() const { return definitions_.begin(); }
    ItemDefinitionMap::const_iterator end() const { return definitions_.end(); }
    size_t size() const { return definitions_.size(); }

private:
    ItemDefinitionMap definitions_;
    bool frozen_ = false;
};

// Defines one stackable flower item per entry of the flower catalogue, in
// catalogue order. Throws std::runtime_error with the registry's message when
// one is refused. Part of LoadCompiledDefaults.
void RegisterFlowerItems(ItemRegistry& registry);

// Receives one line for the main log.
using ItemLogSink = std::function<void(const std::string&)>;

// The start-up build of the registry: compiled defaults, the override file at
// `itemsFile`, the ranked variants, frozen. A bad override file never stops
// the game: a file that cannot be read or applied is logged and left out, and
// when the file applied but its numbers make a ranked variant invalid, the
// failure is logged with "; item defaults retained" and the registry is
// rebuilt without the file. "Items loaded: <path>" is logged once the file's
// numbers are in force. Throws only when the compiled catalogue is broken.
ItemRegistry BuildItemRegistry(const std::filesystem::path& itemsFile, const ItemLogSink& log);

}  // namespace vantrel
