#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_reader.h"
#include "core/tuning/tuning_descriptors.h"

namespace vantrel {

// A variant tuning type: a group of properties registered at start-up (the
// "gameplay" type, one "variant.<set>" per character art set).
struct VariantTuningType {
    std::string label;
    std::vector<std::string> properties;
};

// The game's adjustable numbers. A value is a float addressed by a tuning type
// and a property name, stored under the key type + "/" + property. A key
// without a value reads as its property's default; a value equal to the
// default is never stored. Main thread only.
class TuningRegistry {
public:
    // The process-wide registry, created empty on first use.
    static TuningRegistry& Instance();

    TuningRegistry() = default;

    // The working value (saved = false: what the game reads) or the saved one.
    // Falls back to the property's default, and to 1 for an unknown property.
    float Get(std::string_view type, std::string_view property, bool saved = false) const;
    // The same for a named property: how game code reads tuning.
    float Get(std::string_view type, TuningKey property, bool saved = false) const {
        return Get(type, property.name, saved);
    }

    // The first descriptor with this name, or null.
    static const TuningDescriptor* FindDescriptor(std::string_view property);

    // The one acceptance rule for a value: a registered type that allows the
    // property, "head_bob" exactly 0 or 1, finite and inside the range.
    bool IsValidValue(std::string_view type, std::string_view property, float value) const;

    // Changes a working value at once, without saving. Refuses (and changes
    // nothing) when IsValidValue fails; `message` tells either way.
    bool SetPreview(std::string_view type, std::string_view property, float value, std::string& message);

    // One line per key whose working and saved values differ, in key order:
    // "<type label> / <property label>: <saved> -> <working>".
    std::vector<std::string> PendingChanges() const;
    bool HasUnsavedChanges() const;
    // Drops every preview at once: the working values become a copy of the
    // saved ones.
    void RevertToSaved() { working_ = saved_; }

    // Adds or replaces a variant type; it then allows exactly `properties`.
    void RegisterVariantType(const std::string& key, const std::string& label,
                             const std::vector<std::string>& properties);
    const std::map<std::string, VariantTuningType>& VariantTypes() const { return variantTypes_; }

    // Reads the tuning file through `reader` into both the saved and the
    // working values and remembers `path` as the save destination. A missing
    // file loads as empty. Throws std::runtime_error on a bad file and then
    // changes nothing; otherwise returns true and clears `message`.
    bool LoadFile(const std::filesystem::path& path, std::string& message, const FileReader& reader);

    // Writes the working values to the loaded path through `writer`, refusing
    // when the file (re-read through `reader`) changed on disk since it was
    // read. Throws std::runtime_error on failure, leaving every value and
    // preview as it was; otherwise sets `message` to "Saved to project: <path>"
    // and returns true.
    bool SaveToProject(std::string& message, const FileReader& reader, const AtomicFileWriter& writer);

    const std::filesystem::path& FilePath() const { return path_; }
    const std::map<std::string, float>& SavedValues() const { return saved_; }
    const std::map<std::string, float>& WorkingValues() const { return working_; }

private:
    std::filesystem::path path_;             // empty until a file was loaded
    std::map<std::string, float> saved_;     // as last read from or written to the file
    std::map<std::string, float> working_;   // saved values plus unsaved previews
    std::string loadedText_;                 // the file's exact bytes as last read or written
    std::string preservedText_;              // its comment and blank lines, each ending "\n"
    std::map<std::string, VariantTuningType> variantTypes_;
};

// TuningRegistry::Instance().Get("gameplay", key): the most used reader.
float GameplayTuning(TuningKey key);

// Registers the "gameplay" type with the names of GlobalTuningDescriptors.
void RegisterGameplayTuningType(TuningRegistry& registry);

// Registers "variant.<set>" ("Appearance <set>", allowing "scale" and
// "offset_y") for each character art set name, in byte order of the names.
void RegisterAppearanceVariantTypes(TuningRegistry& registry, std::vector<std::string> setNames);

}  // namespace vantrel
