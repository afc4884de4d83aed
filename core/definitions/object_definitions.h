#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/file_reader.h"
#include "core/math/vec3.h"
#include "core/world/entity.h"
#include "core/world/entity_visual.h"

namespace vantrel {

// A named recipe for a static world object: wall, pillar, floor, ground
// patch, glow, door or spinning test cube.
struct ObjectDefinition {
    std::string id;  // 1 to 64 of a-z, 0-9, "_"
    EntityType kind = EntityType::Scenery;  // Scenery, Door or TestCube
    Vec3 size{1.0f, 1.0f, 1.0f};            // metres; a spawned entity's scale is placement scale x size
    EntityVisual visual;                    // material from the text; kind derived from kind and material

    // Collision settings, copied unchanged into a spawned entity. Only the
    // shape (colliderShape and collidable) and solid come from the text.
    ColliderShape colliderShape = ColliderShape::Box;
    bool collidable = false;
    bool solid = false;
    bool queryTag = false;
    bool mobile = false;
    bool bodyBlocks = false;
    bool rayHittable = true;
    Vec3 colliderOffset;

    float openAngle = 90.0f;      // degrees a door opens
    float angularSpeed = 120.0f;  // degrees per second a door swings
    float cubeSpeed = 30.0f;      // degrees per second a test cube spins

    friend bool operator==(const ObjectDefinition&, const ObjectDefinition&) = default;
};

using ObjectDefinitionMap = std::map<std::string, ObjectDefinition>;

// The object definitions by id: the compiled text, changed by data/objects.hm,
// then frozen for the rest of the program. A text applies whole or not at all.
class ObjectDefinitionRegistry {
public:
    // Parses the compiled definitions; throws std::logic_error with the parse
    // message if they are broken.
    ObjectDefinitionRegistry();

    // The compiled definitions alone, frozen: for code that must not see
    // objects.hm (interior doors).
    static const ObjectDefinitionRegistry& BuiltIn();

    // Applies one text (sections "[id]" of "field=value" lines). On failure
    // `message` tells "<source>:<line> [<section>] <field>: <reason>; previous
    // definitions retained" and nothing changes. `message` is emptied on entry.
    bool ParseText(std::istream& input, const std::string& sourceName, std::string& message);

    // Applies a definitions file read through `reader`. A path that is not a
    // readable regular file gives "<path>: unavailable; compiled/previous
    // definitions retained". Line ends "\r\n" read as "\n". Only as much of
    // the file is read as the line limits can accept: a longer file fails on
    // the same line as if it had been read whole.
    bool LoadFile(const std::filesystem::path& path, std::string& message, const FileReader& reader);

    // After this no text is accepted; spawning requires it. Never undone.
    void Freeze() { frozen_ = true; }
    bool IsFrozen() const { return frozen_; }

    const ObjectDefinitionMap& Definitions() const { return definitions_; }

private:
    bool Parse(std::istream& input, const std::string& sourceName, bool dropCarriageReturns,
               std::string& message);

    ObjectDefinitionMap definitions_;
    bool frozen_ = false;
};

// The definition stored under `id`, or null. Serves any map from string id to
// definition (object and item registries alike).
template <typename DefinitionMap>
const typename DefinitionMap::mapped_type* FindById(const DefinitionMap& definitions, std::string_view id) {
    const auto it = definitions.find(std::string(id));
    return it == definitions.end() ? nullptr : &it->second;
}

// The definitions text compiled into the program (also shipped as
// data/objects.hm), read under the source name "<compiled defaults>".
std::string_view CompiledObjectDefinitionsText();

// The 49 material ids a definition's "visual" may name.
const std::vector<std::string>& ObjectMaterialIds();

// The renderer's visual kind of a definition: door 5, cube 4, otherwise by
// material: ground materials 2, sprites 6, glow 3, anything else 1.
int32_t DerivedVisualKind(EntityType kind, std::string_view material);

// The whole text as one finite float in C notation. Throws
// std::invalid_argument("invalid stof argument") when no number starts it,
// std::out_of_range("stof argument out of range") beyond the float range, and
// std::invalid_argument("expected a finite number") for trailing characters,
// infinities and NaN.
float ParseFiniteFloat(const std::string& text);

// The text without leading and trailing spaces, tabs, "\r" and "\n".
std::string TrimWhitespace(std::string_view text);

}  // namespace vantrel
