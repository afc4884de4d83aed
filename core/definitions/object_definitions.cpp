/*
 * Turns definition text into a table of object recipes and refuses a text whole at its first
 * broken rule. Parse reads line by line, and ApplyField stores values in a copy of the table. The
 * end of a section derives the visual kind and runs ValidationFailure on the result. Helpers
 * report trouble by throwing; Parse turns that into a message and installs the copy only when the
 * whole text passed. The constructor sends the compiled text down the same path, so a file loaded
 * later changes those entries, until Freeze ends all parsing.
 */
#include "core/definitions/object_definitions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace vantrel {
namespace {

constexpr std::size_t kMaxLines = 2048;
constexpr std::size_t kMaxLineLength = 1024;
// The longest text that can pass: every line at the length limit and ended by
// "\r\n". Whatever a longer file holds, its first byte past this puts it over
// a limit at the line where the whole file would fail too.
constexpr std::size_t kMaxAcceptedBytes = kMaxLines * (kMaxLineLength + 2);

// A reason for refusing a text; the caller adds where it happened.
struct ParseFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Compares plain ASCII ranges, so the locale has no say: "stone_wall" passes; "Stone", "a-b" and
// an empty id fail.
bool IsValidDefinitionId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

bool IsKnownMaterial(std::string_view material) {
    for (const std::string& id : ObjectMaterialIds()) {
        if (id == material) return true;
    }
    return false;
}

// The low end is excluded and the high end included: with 0 and 256, a value of 0 fails and 256
// passes. NaN and infinities fail first.
bool InRange(float value, float low, float high) { return std::isfinite(value) && value > low && value <= high; }

// The first rule the definition breaks, or null.
const char* ValidationFailure(const ObjectDefinition& d) {
    // The order of the checks decides which message a definition with several faults gets. They
    // see the finished section, so the order of its fields in the text does not matter.
    if (!IsValidDefinitionId(d.id)) return "id: use 1-64 lowercase letters, digits or underscores";
    if (!InRange(d.size.x, 0.0f, 256.0f) || !InRange(d.size.y, 0.0f, 256.0f) || !InRange(d.size.z, 0.0f, 256.0f)) {
        return "size: dimensions must be positive and at most 256 metres";
    }
    if (!IsKnownMaterial(d.visual.material)) return "visual: unknown material identifier";
    // collidable starts false, so a new section with solid=true and no shape line ends here.
    if (d.solid && !d.collidable) return "shape: solid objects require box or yaw_box";
    if (d.kind != EntityType::Scenery && d.kind != EntityType::Door && d.kind != EntityType::TestCube) {
        return "kind: expected static, cube or door";
    }
    // Checked for every kind, not just cubes. Negative speeds are allowed.
    if (!std::isfinite(d.cubeSpeed) || std::fabs(d.cubeSpeed) > 720.0f) {
        return "cubeSpeed: expected -720 to 720 degrees/sec";
    }
    if (d.kind == EntityType::TestCube && d.collidable) return "shape: rotating test cubes must use none";
    if (d.kind == EntityType::Door) {
        // shape=box is collidable but still refused for a door; only yaw_box passes.
        if (!d.solid || !d.collidable || d.colliderShape != ColliderShape::YawBox) {
            return "shape/solid: doors require solid=true and shape=yaw_box";
        }
        // Both door numbers have defaults inside these ranges (90 and 120), so a door may leave
        // them out. Other kinds are not checked for them.
        if (!InRange(d.openAngle, 0.0f, 135.0f)) return "openAngle: expected (0,135] degrees";
        if (!InRange(d.angularSpeed, 0.0f, 720.0f)) return "angularSpeed: expected (0,720] degrees/sec";
    }
    return nullptr;
}

void ApplySize(ObjectDefinition& d, const std::string& value) {
    // Split as a stream split at ",": a final empty part after a trailing
    // comma does not count, so that case is refused on its own below.
    std::vector<std::string> parts;
    std::istringstream stream(value);
    for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
    // "1,2," splits into two parts and fails here. "1,,3" has three parts, and its empty middle
    // one is refused by ParseFiniteFloat.
    if (parts.size() < 3) throw ParseFailure("size requires three numbers");
    // "1,2,3," also splits into three parts, so only its last character gives it away. Three parts
    // mean the value is not empty, which back() needs.
    if (parts.size() > 3 || value.back() == ',') throw ParseFailure("size requires exactly three numbers");
    d.size = {ParseFiniteFloat(TrimWhitespace(parts[0])), ParseFiniteFloat(TrimWhitespace(parts[1])),
              ParseFiniteFloat(TrimWhitespace(parts[2]))};
}

// Sets only what the field names, so a section for an existing id keeps its other values. Apart
// from spelling and number syntax, nothing is judged here; ranges and combinations wait for
// ValidationFailure.
void ApplyField(ObjectDefinition& d, const std::string& field, const std::string& value) {
    if (field == "kind") {
        if (value == "static") {
            d.kind = EntityType::Scenery;
        } else if (value == "cube") {
            d.kind = EntityType::TestCube;
        } else if (value == "door") {
            d.kind = EntityType::Door;
        } else {
            throw ParseFailure("unknown object kind");
        }
    } else if (field == "size") {
        ApplySize(d, value);
    } else if (field == "visual") {
        d.visual.material = value;  // checked when the section ends
    } else if (field == "solid") {
        if (value != "true" && value != "false") throw ParseFailure("expected true or false");
        d.solid = value == "true";
    } else if (field == "shape") {
        // "none" also resets the shape to Box, so no YawBox from an earlier text stays behind.
        if (value == "none") {
            d.collidable = false;
            d.colliderShape = ColliderShape::Box;
        } else if (value == "box") {
            d.collidable = true;
            d.colliderShape = ColliderShape::Box;
        } else if (value == "yaw_box") {
            d.collidable = true;
            d.colliderShape = ColliderShape::YawBox;
        } else {
            throw ParseFailure("expected none, box or yaw_box");
        }
    } else if (field == "openAngle") {
        d.openAngle = ParseFiniteFloat(value);
    } else if (field == "angularSpeed") {
        d.angularSpeed = ParseFiniteFloat(value);
    } else if (field == "cubeSpeed") {
        d.cubeSpeed = ParseFiniteFloat(value);
    } else {
        throw ParseFailure("unknown field");
    }
}

// The registry is empty when this is parsed, so every section here counts as new and needs kind,
// size and visual. A mistake in it makes the constructor throw.
constexpr std::string_view kCompiledText = R"(# Compiled object definitions: what the game builds with when
# data/objects.hm is missing, and the base that objects.hm changes.
[stone_wall]
kind=static
size=1,1,1
visual=stone
solid=true
shape=box

[stone_pillar]
kind=static
size=2,3.5,2
visual=stone
solid=true
shape=box

[stone_floor]
kind=static
size=24,1,32
visual=floor
solid=false
shape=none

[stone_lintel]
kind=static
size=4,1.2,1
visual=stone
solid=false
shape=none

[wall_glow]
kind=static
size=0.28,0.65,0.02
visual=glow
solid=false
shape=none

[test_cube]
kind=cube
size=0.9,0.9,0.9
visual=untextured
solid=false
shape=none
cubeSpeed=30

[wooden_door]
kind=door
size=4,2.8,0.3
visual=wood
solid=true
shape=yaw_box
openAngle=90
angularSpeed=120

[green_ground]
kind=static
size=1,1,1
visual=grass_green
solid=false
shape=none

[blue_ground]
kind=static
size=1,1,1
visual=test_blue
solid=false
shape=none

[desert_ground]
kind=static
size=1,1,1
visual=terrain_desert
solid=false
shape=none

[snow_ground]
kind=static
size=1,1,1
visual=terrain_snow
solid=false
shape=none

[dark_ground]
kind=static
size=1,1,1
visual=terrain_dark
solid=false
shape=none
)";

}  // namespace

std::string_view CompiledObjectDefinitionsText() { return kCompiledText; }

const std::vector<std::string>& ObjectMaterialIds() {
    // Built once on the first call; later calls return the same vector.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all = {
            "stone",          "floor",       "wood",        "untextured",  "glow",        "grass_green",
            "test_blue",      "terrain_desert", "terrain_snow", "terrain_dark", "tree_sprite", "bush_sprite",
            "sign_sprite",    "item_sword",  "item_armour", "item_potion", "item_misc",
        };
        // The deer numbers run on across both names: 1 to 24, then 25 to 32. With the 17 ids above
        // that makes 49.
        for (int n = 1; n <= 24; ++n) all.push_back("deer_anim_" + std::to_string(n));
        for (int n = 25; n <= 32; ++n) all.push_back("deer_idle_" + std::to_string(n));
        return all;
    }();
    return ids;
}

int32_t DerivedVisualKind(EntityType kind, std::string_view material) {
    // Kind wins over material: a door with visual=floor still gives 5.
    if (kind == EntityType::Door) return 5;
    if (kind == EntityType::TestCube) return 4;
    if (material == "floor" || material == "grass_green" || material == "test_blue" || material == "terrain_desert" ||
        material == "terrain_snow" || material == "terrain_dark") {
        return 2;
    }
    if (material == "tree_sprite" || material == "bush_sprite" || material == "sign_sprite") return 6;
    if (material == "glow") return 3;
    // Stone, wood, untextured, item and deer materials all end here.
    return 1;
}

float ParseFiniteFloat(const std::string& text) {
    // Worded like the standard string-to-float conversion, on every platform.
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin) throw std::invalid_argument("invalid stof argument");
    // "1e39" is too large for a float and stops here.
    if (errno == ERANGE) throw std::out_of_range("stof argument out of range");
    // "1.5x" leaves `end` at the x. "inf" and "nan" convert without error, so they need the
    // isfinite test.
    if (*end != '\0' || !std::isfinite(value)) throw std::invalid_argument("expected a finite number");
    return value;
}

std::string TrimWhitespace(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlank);
    // Empty or all-blank text has no first character to keep.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlank);
    // For "  a b " first is 2 and last is 4, so three characters remain and the inner blank is
    // kept.
    return std::string(text.substr(first, last - first + 1));
}

ObjectDefinitionRegistry::ObjectDefinitionRegistry() {
    std::istringstream text{std::string(kCompiledText)};
    std::string message;
    if (!ParseText(text, "<compiled defaults>", message)) throw std::logic_error(message);
}

const ObjectDefinitionRegistry& ObjectDefinitionRegistry::BuiltIn() {
    static const ObjectDefinitionRegistry registry = [] {
        ObjectDefinitionRegistry built;
        // Frozen before the reference is handed out, so no caller can meet it open.
        built.Freeze();
        return built;
    }();
    return registry;
}

bool ObjectDefinitionRegistry::ParseText(std::istream& input, const std::string& sourceName, std::string& message) {
    // With false, a trailing "\r" counts towards the line length, though trimming still removes it
    // from the content.
    return Parse(input, sourceName, false, message);
}

bool ObjectDefinitionRegistry::LoadFile(const std::filesystem::path& path, std::string& message,
                                        const FileReader& reader) {
    message.clear();
    // One byte more than can pass, 2048 x 1026 + 1, so a cut-off file still breaks a line limit
    // instead of passing as a shorter one.
    FileReadResult file = reader(path, kMaxAcceptedBytes + 1, OverLimit::kReadStart);
    if (file.status != FileReadStatus::kOk) {
        message = path.string() + ": unavailable; compiled/previous definitions retained";
        return false;
    }
    std::istringstream input(std::move(file.bytes));
    return Parse(input, path.string(), true, message);
}

bool ObjectDefinitionRegistry::Parse(std::istream& input, const std::string& sourceName, bool dropCarriageReturns,
                                     std::string& message) {
    message.clear();
    std::size_t lineNumber = 0;
    std::string section;
    std::string field;
    if (frozen_) {
        message = sourceName + ":0 [] : registry is frozen; previous definitions retained";
        return false;
    }

    // Work on a copy so that a failure anywhere leaves every definition as it was.
    ObjectDefinitionMap copy = definitions_;
    // Covers this text only: a later text may name the same id again, but one text may not name it
    // twice.
    std::set<std::string> sectionsSeen;
    std::set<std::string> fieldsSeen;
    bool newDefinition = false;

    // Runs at the next header and once after the last line, so a failure here carries the line
    // number reached by then, not that of the faulty field.
    auto endSection = [&] {
        if (section.empty()) return;
        ObjectDefinition& d = copy.at(section);
        if (newDefinition && !(fieldsSeen.count("kind") && fieldsSeen.count("size") && fieldsSeen.count("visual"))) {
            throw ParseFailure("new definitions require kind, size and visual");
        }
        // Derived again at each section end, because the text may have changed the kind or the
        // material.
        d.visual.kind = DerivedVisualKind(d.kind, d.visual.material);
        if (const char* reason = ValidationFailure(d)) throw ParseFailure(reason);
        // Looks in definitions_, not in the copy, which already holds the new kind. An id first
        // defined in this text has no earlier kind to keep.
        const auto before = definitions_.find(section);
        if (before != definitions_.end() && before->second.kind != d.kind) {
            throw ParseFailure("kind: existing definition kind cannot change");
        }
    };

    try {
        std::string line;
        while (std::getline(input, line)) {
            ++lineNumber;
            // Otherwise a failure on a header line would name the field of the line before.
            field.clear();
            // Text-mode reading: "\r\n" is one line end.
            if (dropCarriageReturns && !line.empty() && line.back() == '\r') line.pop_back();
            if (lineNumber > kMaxLines || line.size() > kMaxLineLength) {
                throw ParseFailure("file exceeds 2048 lines or 1024 characters per line");
            }
            // A "#" starts a comment anywhere in the line, so no value can contain one. Without
            // one, find gives npos and substr keeps the whole line.
            const std::string text = TrimWhitespace(std::string_view(line).substr(0, line.find('#')));
            if (text.empty()) continue;

            if (text.front() == '[') {
                // Must come before section, fieldsSeen and newDefinition are overwritten, since it
                // checks the section they still describe.
                endSection();
                // A lone "[" fails here, so size() - 2 below cannot wrap around.
                if (text.back() != ']') throw ParseFailure("missing closing ]");
                section = TrimWhitespace(std::string_view(text).substr(1, text.size() - 2));
                if (!IsValidDefinitionId(section)) throw ParseFailure("invalid definition ID");
                if (!sectionsSeen.insert(section).second) throw ParseFailure("duplicate definition section");
                fieldsSeen.clear();
                // A known id keeps its stored values as the base for the new fields; an unknown
                // one starts from the struct's defaults.
                const auto [it, inserted] = copy.try_emplace(section);
                if (inserted) it->second.id = section;
                newDefinition = inserted;
                continue;
            }

            if (section.empty()) throw ParseFailure("field outside definition section");
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos) throw ParseFailure("expected field=value");
            // Splits at the first "=": "a=b=c" gives field "a" and value "b=c".
            field = TrimWhitespace(std::string_view(text).substr(0, equals));
            if (!fieldsSeen.insert(field).second) throw ParseFailure("duplicate field");
            ApplyField(copy.at(section), field, TrimWhitespace(std::string_view(text).substr(equals + 1)));
        }
        // getline also ends the loop on a read error; without this test a text cut short could be
        // applied.
        if (input.bad()) throw ParseFailure("read error");
        // The last section has no header after it to end it.
        endSection();
    } catch (const std::exception& e) {
        message = sourceName + ":" + std::to_string(lineNumber) + " [" + section + "] " + field + ": " + e.what() +
                  "; previous definitions retained";
        return false;
    }
    // The only place where the definitions change. Pointers into the old map, such as those from
    // FindById, do not survive it.
    definitions_ = std::move(copy);
    return true;
}

}  // namespace vantrel
