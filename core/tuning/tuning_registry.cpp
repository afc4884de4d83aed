/*
 * Holds the tunable values in two sparse maps, one for the working preview and one for the saved
 * state, both keyed by type and property. A value equal to its default is left out, and Get falls
 * back to the descriptor table for it. SetPreview changes only the working map; the pending-change
 * functions compare the two. Variant types must be registered before a file with their rows is
 * loaded, because IsValidValue refuses types it does not know.
 */
#include "core/tuning/tuning_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace vantrel {
namespace {

// Lookup and storage both build keys here, so they cannot drift apart. A type name must hold no
// "/", because keys are split again at the first one.
void AppendKey(std::string& key, std::string_view type, std::string_view property) {
    key.append(type).append("/").append(property);
}

std::string MakeKey(std::string_view type, std::string_view property) {
    std::string key;
    key.reserve(type.size() + 1 + property.size());
    AppendKey(key, type, property);
    return key;
}

// General notation, at most four significant digits, no trailing zeros.
std::string ShortNumber(float value) {
    // For display only, as digits are lost: 12346 becomes "1.235e+04".
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

const CreatureTuningType* FindCreatureTuningType(std::string_view key) {
    for (const CreatureTuningType& type : CreatureTuningTypes()) {
        if (type.key == key) return &type;
    }
    return nullptr;
}

}  // namespace

TuningRegistry& TuningRegistry::Instance() {
    static TuningRegistry registry;
    return registry;
}

// The type is not checked: an unknown type gets the property's default, and an unknown property
// gets 1.
float TuningRegistry::Get(std::string_view type, std::string_view property, bool saved) const {
    const auto& values = saved ? saved_ : working_;
    // Read for every actor each frame, mostly with no value stored at all: an
    // empty map is not searched, and the key is built in a kept buffer.
    if (!values.empty()) {
        // One buffer per thread, so concurrent readers do not overwrite each other's key.
        thread_local std::string key;
        key.clear();
        AppendKey(key, type, property);
        const auto it = values.find(key);
        if (it != values.end()) return it->second;
    }
    const TuningDescriptor* descriptor = FindDescriptor(property);
    return descriptor ? descriptor->defaultValue : 1.0f;
}

const TuningDescriptor* TuningRegistry::FindDescriptor(std::string_view property) {
    for (const TuningDescriptor& descriptor : AllTuningDescriptors()) {
        if (descriptor.name == property) return &descriptor;
    }
    return nullptr;
}

// A value passes only if the type is known, accepts the property and the number lies in range,
// both ends included. "horse" accepts "scale", for example, but not "head_bob".
bool TuningRegistry::IsValidValue(std::string_view type, std::string_view property, float value) const {
    const TuningDescriptor* descriptor = FindDescriptor(property);
    bool allowed = false;
    if (FindCreatureTuningType(type) != nullptr) {
        const auto& all = AllTuningDescriptors();
        // Relies on the actor rows coming first in the table; moving them would change what
        // creature types accept.
        allowed = std::any_of(all.begin(), all.begin() + kActorTuningPropertyCount,
                              [&](const TuningDescriptor& d) { return d.name == property; });
    }
    // A variant type's own list decides over the creature rule.
    const auto variant = variantTypes_.find(std::string(type));
    if (variant != variantTypes_.end()) {
        const auto& names = variant->second.properties;
        allowed = std::find(names.begin(), names.end(), property) != names.end();
    }
    if (descriptor == nullptr || !allowed) return false;
    // An on/off switch: 0.5 is refused even if the range would admit it.
    if (property == tuning_keys::kHeadBob.name && value != 0.0f && value != 1.0f) return false;
    return std::isfinite(value) && descriptor->minimum <= value && value <= descriptor->maximum;
}

bool TuningRegistry::SetPreview(std::string_view type, std::string_view property, float value,
                                std::string& message) {
    if (!IsValidValue(type, property, value)) {
        message = "Invalid value: use the displayed range and a registered property.";
        return false;
    }
    std::string key = MakeKey(type, property);
    // Storing the default would leave an entry that the saved map lacks, and HasUnsavedChanges
    // would report a difference although both sides read the same.
    if (value != FindDescriptor(property)->defaultValue) {
        working_[std::move(key)] = value;
    } else {
        working_.erase(key);
    }
    message = "Preview applied immediately; not yet saved.";
    return true;
}

std::vector<std::string> TuningRegistry::PendingChanges() const {
    // Keys from both maps are needed: one found only in saved_ was put back to its default, and
    // one found only in working_ was changed from it.
    std::set<std::string> keys;
    for (const auto& [key, value] : saved_) keys.insert(key);
    for (const auto& [key, value] : working_) keys.insert(key);

    std::vector<std::string> lines;
    for (const std::string& key : keys) {
        const std::size_t slash = key.find('/');
        const std::string type = key.substr(0, slash);
        const std::string property = slash == std::string::npos ? std::string() : key.substr(slash + 1);
        const float working = Get(type, property, false);
        const float saved = Get(type, property, true);
        // Compares the full values, not the printed ones, so a change from 1 to 1.00001 is still
        // listed, as "1 -> 1".
        if (working == saved) continue;

        std::string typeLabel = type;
        if (const CreatureTuningType* creature = FindCreatureTuningType(type)) typeLabel = creature->label;
        if (const auto variant = variantTypes_.find(type); variant != variantTypes_.end()) {
            typeLabel = variant->second.label;
        }
        const TuningDescriptor* descriptor = FindDescriptor(property);
        const std::string propertyLabel = descriptor ? descriptor->label : property;
        lines.push_back(typeLabel + " / " + propertyLabel + ": " + ShortNumber(saved) + " -> " +
                        ShortNumber(working));
    }
    return lines;
}

bool TuningRegistry::HasUnsavedChanges() const {
    // Equal sizes let the loop advance both iterators together without running past the end of
    // saved_. Both maps are sorted, so matching keys meet at the same step.
    if (saved_.size() != working_.size()) return true;
    auto s = saved_.begin();
    for (auto w = working_.begin(); w != working_.end(); ++w, ++s) {
        // NaN never compares equal, so it always counts as a change.
        if (w->first != s->first || !(w->second == s->second)) return true;
    }
    return false;
}

// Registering a key again replaces its label and property list; nothing is merged.
void TuningRegistry::RegisterVariantType(const std::string& key, const std::string& label,
                                         const std::vector<std::string>& properties) {
    VariantTuningType& type = variantTypes_[key];
    type.label = label;
    type.properties = properties;
}

// Reads the working value, so a preview takes effect before it is saved.
float GameplayTuning(TuningKey key) {
    return TuningRegistry::Instance().Get("gameplay", key, false);
}

void RegisterGameplayTuningType(TuningRegistry& registry) {
    std::vector<std::string> names;
    for (const TuningDescriptor& descriptor : GlobalTuningDescriptors()) names.push_back(descriptor.name);
    registry.RegisterVariantType("gameplay", "Gameplay / playtest", names);
}

// Each set becomes its own type, accepting only scale and vertical offset. The names are taken by
// value, so sorting leaves the caller's list alone.
void RegisterAppearanceVariantTypes(TuningRegistry& registry, std::vector<std::string> setNames) {
    std::sort(setNames.begin(), setNames.end());
    for (const std::string& set : setNames) {
        registry.RegisterVariantType("variant." + set, "Appearance " + set,
                                     {std::string(tuning_keys::kScale.name), std::string(tuning_keys::kOffsetY.name)});
    }
}

}  // namespace vantrel
