/*
 * Keeps the lit vertices of boxes, buildings and rocks compiled in GL display lists from frame to
 * frame, and lights them again only when their content, textures, lights or sky call for it. A
 * frame runs from BeginFrame through the Add calls, which compare what is gathered with last
 * frame's records, to the Draw calls, which rebuild what is out of date and draw it, and ends with
 * EndFrame, which frees what went unused. Boxes and solid buildings share lists by cells of a
 * tile; other buildings and rocks have a list each. The frame number, sky and texture generation
 * set by BeginFrame are what the later steps judge and stamp their lists by.
 */
#include "render/scene/entity_geometry_cache.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "content/catalogue/texture_pack_manifest.h"
#include "content/rocks/rock_entity.h"
#include "platform/window/gl_window.h"
#include "render/resources/render_resources.h"
#include "render/scene/building_exterior_drawing.h"
#include "render/scene/geometry_sink.h"
#include "render/scene/lit_box.h"
#include "render/scene/rock_drawing.h"
#include "sites/settlement/settlement_entity.h"

namespace vantrel {
namespace {

constexpr Rgb kBoxWhite{1.0f, 1.0f, 1.0f};

// A box whose bounding sphere's radius is below this share of its distance
// spans under about a pixel and a half of the 640 x 360 picture (a 70-degree
// view: some 0.0034 radians a row) and is left out: it could only flicker
// over a pixel or two, and each box costs the software rasteriser its 24
// vertices however small it is. Boxes are sorted into classes by radius, each
// left out beyond the distance of its largest.
constexpr float kSmallBoxShare = 0.003f;
constexpr std::array<float, 6> kClassRadius{0.1f, 0.2f, 0.4f, 0.8f, 1.6f, 0.0f};  // 0: no limit

// Boxes and buildings lit again a frame only to catch up with the sky.
constexpr uint32_t kSoonBoxesPerFrame = 160;
// Spent twice over in a frame: DrawBuildings counts the buildings in its cells against it, and
// DrawBuilding counts its own calls separately.
constexpr uint32_t kSoonBuildingsPerFrame = 4;
constexpr uint32_t kSoonRocksPerFrame = 8;

// Lists kept of a chunk of boxes, each for the facings seen from some side.
constexpr size_t kFacingListsPerChunk = 4;

constexpr double kDegreeRadians = 0.017453292519943295;

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Limits are inclusive: a radius of 0.1 falls in class 0, 0.15 in class 1 and 2.0 in the last. The
// loop stops before the last entry, whose 0 means no limit and would otherwise be compared as a
// radius. Rebuild indexes its parts with the result, so kSizeClasses has to match the length of
// kClassRadius.
int SizeClass(float radius) {
    for (int c = 0; c + 1 < static_cast<int>(kClassRadius.size()); ++c) {
        if (radius <= kClassRadius[static_cast<size_t>(c)]) return c;
    }
    return static_cast<int>(kClassRadius.size()) - 1;
}

// Glass and boxes in a tile's frame: the entity's turns as GL applies them
// (roll about z, then yaw about y, then pitch about x) and its place.
struct Placement {
    // Worked out in double and rounded to float only in Apply, so that three turns in a row don't
    // pile up rounding. There is no scale here: the callers' shapes already have their full size.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};

    Placement(const WorldPosition& p, float pitch, float yaw, float roll) {
        t[0] = p.localX, t[1] = p.localY, t[2] = p.localZ;
        const auto turn = [&](float degrees, int axis) {
            // Skipping a turn of zero leaves the matrix exact, so an unturned box keeps its edges
            // straight on the axes.
            if (degrees == 0.0f) return;
            const double a = static_cast<double>(degrees) * kDegreeRadians;
            const double c = std::cos(a), s = std::sin(a);
            double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            // i and j are the two axes that the turn mixes, in cyclic order. For axis 2 they are 0
            // and 1, so a roll of 90 degrees takes +x to +y.
            const int i = (axis + 1) % 3, j = (axis + 2) % 3;
            r[i][i] = c, r[i][j] = -s, r[j][i] = s, r[j][j] = c;
            double out[3][3];
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Multiplied on the right, so a vertex meets the turns in reverse of the calls
                    // below: pitch first, then yaw, then roll. Swapping the calls changes the pose
                    // of anything turned about more than one axis.
                    out[row][col] = m[row][0] * r[0][col] + m[row][1] * r[1][col] + m[row][2] * r[2][col];
                }
            }
            std::copy(&out[0][0], &out[0][0] + 9, &m[0][0]);
        };
        turn(roll, 2);
        turn(yaw, 1);
        turn(pitch, 0);
    }
    Vec3 Apply(const Vec3& v) const {
        double out[3];
        for (int row = 0; row < 3; ++row) out[row] = m[row][0] * v.x + m[row][1] * v.y + m[row][2] * v.z + t[row];
        return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2])};
    }
};

// One draw of a chunk's list: vertices under one texture.
struct TextureRun {
    GLuint texture = 0;
    std::vector<ColouredVertex> vertices;
};

// Takes the lit vertices of EmitLitBox in the entity's frame and keeps them
// turned and placed in the tile's frame.
class PlacingSink final : public GeometrySink {
public:
    // Holds references only: the placement, the vertex run and the bounds have to outlive the
    // sink, and the run must not move while vertices arrive. The bounds have to start inverted, at
    // plus and minus infinity, for the first vertex to set them.
    PlacingSink(const Placement& placement, std::vector<ColouredVertex>& out, Vec3& lo, Vec3& hi)
        : placement_(placement), out_(out), lo_(lo), hi_(hi) {}
    // The run was chosen by the caller for the box's one material, so texture changes are ignored.
    // Primitives are ignored too, because the vertices are later read as quads, four at a time.
    void Texture(const std::string&) override {}
    void Begin(Primitive) override {}
    void End() override {}
    void Vertex(const Rgb& colour, float s, float t, const Vec3& position) override {
        const Vec3 p = placement_.Apply(position);
        out_.push_back({colour[0], colour[1], colour[2], s, t, p.x, p.y, p.z});
        lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
        hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
    }

private:
    const Placement& placement_;
    std::vector<ColouredVertex>& out_;
    Vec3& lo_;
    Vec3& hi_;
};

// A rock's lit vertices, which draw under one texture.
class GatheringSink final : public GeometrySink {
public:
    void Texture(const std::string&) override {}
    void Begin(Primitive) override {}
    void End() override {}
    void Vertex(const Rgb& colour, float s, float t, const Vec3& p) override {
        // Kept as EmitRock hands them over, without placing; DrawRock compiles them as plain
        // triangles, three vertices each.
        vertices.push_back({colour[0], colour[1], colour[2], s, t, p.x, p.y, p.z});
    }
    std::vector<ColouredVertex> vertices;
};

// Buildings' lit vertices gathered by texture, so that a list draws each
// texture once instead of once for every wing's walls, gables, door, sign
// and roof in turn: they are opaque and depth-tested alike, so the order
// they are drawn in changes no pixel. A triangle joins the quads as a quad
// with its last corner repeated, which covers the same pixels. With a
// placement the vertices are turned and placed in the tile's frame (a
// cell's buildings), and `lo` and `hi` grow to hold them.
using TextureGroups = std::vector<std::pair<std::string, std::vector<ColouredVertex>>>;

class GroupingSink final : public GeometrySink {
public:
    // Without a placement the vertices stay in the entity's frame, for a list that is called under
    // the entity's own transform.
    explicit GroupingSink(TextureGroups& groups) : groups_(groups) {}
    GroupingSink(TextureGroups& groups, const Placement& placement, Vec3& lo, Vec3& hi)
        : groups_(groups), placement_(&placement), lo_(&lo), hi_(&hi) {}
    void Texture(const std::string& name) override {
        for (auto& [texture, vertices] : groups_) {
            if (texture == name) {
                current_ = &vertices;
                return;
            }
        }
        // Adding a group can move the others in memory, so current_ is taken afresh from the new
        // element. For the same reason two sinks must not write to one set of groups in turns; one
        // after the other is fine.
        current_ = &groups_.emplace_back(name, std::vector<ColouredVertex>{}).second;
    }
    void Begin(Primitive primitive) override {
        primitive_ = primitive;
        // Counting starts over with each primitive, so the repeated corner falls on the right
        // vertex even after quads.
        corners_ = 0;
    }
    void End() override {}
    void Vertex(const Rgb& colour, float s, float t, const Vec3& position) override {
        if (current_ == nullptr) Texture("");
        Vec3 p = position;
        if (placement_ != nullptr) {
            p = placement_->Apply(position);
            *lo_ = {std::min(lo_->x, p.x), std::min(lo_->y, p.y), std::min(lo_->z, p.z)};
            *hi_ = {std::max(hi_->x, p.x), std::max(hi_->y, p.y), std::max(hi_->z, p.z)};
        }
        current_->push_back({colour[0], colour[1], colour[2], s, t, p.x, p.y, p.z});
        // Corners a b c d e f of two triangles become a b c c d e f f, which keeps the group a
        // whole number of quads.
        if (primitive_ == Primitive::Triangles && ++corners_ == 3) {
            current_->push_back(current_->back());
            corners_ = 0;
        }
    }

private:
    TextureGroups& groups_;
    const Placement* placement_ = nullptr;
    Vec3* lo_ = nullptr;
    Vec3* hi_ = nullptr;
    std::vector<ColouredVertex>* current_ = nullptr;
    Primitive primitive_ = Primitive::Quads;
    int corners_ = 0;
};

// Each texture as GlGeometrySink binds it, with its vertices.
void DrawGroups(const TextureGroups& groups, const RenderResources& resources) {
    for (const auto& [texture, vertices] : groups) {
        // A texture that was named but received no vertices leaves an empty group.
        if (vertices.empty()) continue;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, resources.TextureByName(texture));
        DrawColouredVertices(Primitive::Quads, vertices);
    }
}

// Lights again the cells only drifting with the sky, stalest first, until
// `budget` of their members (boxes or buildings) is spent; the first always,
// however large.
template <class CellT, class MembersFn, class RebuildFn>
void CatchUp(std::vector<CellT*>& soon, uint32_t budget, MembersFn members, RebuildFn rebuild) {
    // Rebuilding stamps a cell with the current frame, which sends it to the back of this order,
    // so that the waiting cells get their turns.
    std::sort(soon.begin(), soon.end(), [](const CellT* a, const CellT* b) { return a->litFrame < b->litFrame; });
    const uint32_t full = budget;
    for (CellT* cell : soon) {
        const uint32_t count = static_cast<uint32_t>(members(*cell));
        // A budget still at its full value means nothing has been spent yet, and the first cell
        // passes at any size. With 160 to spend, cells of 100, 50 and 30 boxes get the first two
        // lit and stop at the third with 10 left. Stopping rather than skipping ahead keeps
        // smaller cells from overtaking a stale large one.
        if (count > budget && budget < full) break;
        rebuild(*cell);
        // The smaller of the two is taken off because the budget is unsigned and would wrap round
        // on an oversized first cell.
        budget -= std::min(budget, count);
    }
}

// The reference is good only until the next call on the same runs, since a new texture can move
// the vectors.
std::vector<ColouredVertex>& RunFor(std::vector<TextureRun>& runs, GLuint texture) {
    for (TextureRun& run : runs) {
        if (run.texture == texture) return run.vertices;
    }
    runs.push_back({texture, {}});
    return runs.back().vertices;
}

}  // namespace

bool IsPackTexture(const std::string& name) {
    // Built from the manifest on the first call and kept for the rest of the program, so later
    // changes to the manifest are not seen.
    static const std::unordered_set<std::string> aliases = [] {
        std::unordered_set<std::string> out;
        for (const TexturePackEntry& e : TexturePackManifest()) out.insert(e.alias);
        return out;
    }();
    return aliases.count(name) != 0;
}

// Has to compare each entity value that Rebuild reads from the record. A value left out here could
// change on the entity while the old list went on being drawn.
bool EntityGeometryCache::BoxRecord::Matches(const Entity& e, bool isWindow) const {
    return position == e.position && pitch == e.pitch && yaw == e.yaw && roll == e.roll && scale.x == e.scale.x &&
           scale.y == e.scale.y && scale.z == e.scale.z && spriteFlag == e.visual.spriteFlag && window == isWindow &&
           *material == e.visual.material;
}

// The address is compared without being followed, so a record of an entity that has since gone
// does no harm here. The id tells apart a new entity that took over the same address.
bool EntityGeometryCache::BuildingRecord::Matches(const SettlementEntity& e, float r) const {
    return entity == &e && id == e.id && position == e.position && pitch == e.pitch && yaw == e.yaw &&
           roll == e.roll && radius == r;
}

// A tile spans 128 m with its origin in the middle, cut into 4 x 4 cells of 32 m. A localX of -10
// gives 54 / 32 = 1.69 and so column 1; the clamp keeps a position at or beyond the tile's edge,
// such as 64, in the outermost cell.
EntityGeometryCache::CellKey EntityGeometryCache::KeyOf(const WorldPosition& p) {
    return {p.tileX, p.tileZ, std::clamp(static_cast<int32_t>(std::floor((p.localX + 64.0f) / 32.0f)), 0, 3),
            std::clamp(static_cast<int32_t>(std::floor((p.localZ + 64.0f) / 32.0f)), 0, 3)};
}

size_t EntityGeometryCache::CellKeyHasher::operator()(const CellKey& k) const noexcept {
    uint64_t h = 14695981039346656037ull;
    for (uint64_t v : {static_cast<uint64_t>(k.tileX), static_cast<uint64_t>(k.tileZ),
                       static_cast<uint64_t>(static_cast<uint32_t>(k.cx * 4 + k.cz))}) {
        h ^= v;
        h *= 1099511628211ull;
        // Folds the high bits back into the low ones, so that neighbouring tiles differ there as
        // well.
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

// Texture numbers are resolved while a list is compiled, so a new texture generation makes a list
// out of date as surely as a moved entity does. Otherwise RelightWhen weighs the light the list
// was made under against this frame's.
Relight EntityGeometryCache::NeedsRefresh(bool changed, uint64_t textures, const SkyLight& sky,
                                          const ReachingLights& before, const ReachingLights& now) const {
    if (changed || textures != textureGeneration_) return Relight::Now;
    return RelightWhen(sky, frameSky_, before, now);
}

void EntityGeometryCache::BeginFrame(TileCoord cameraTile, uint64_t textureGeneration, const SceneLighting& lighting) {
    // The lists of a context that is gone went with it.
    if (context_ != GlContextSerial()) {
        // Cleared without glDeleteLists: the numbers belonged to the lost context, and in the new
        // one they could name somebody else's lists.
        cells_.clear();
        buildingCells_.clear();
        buildings_.clear();
        rocks_.clear();
        context_ = GlContextSerial();
    }
    ++frame_;
    cameraTile_ = cameraTile;
    textureGeneration_ = textureGeneration;
    frameSky_ = SkyOf(lighting);
    rebuilding_ = 0;
    soonBuildings_ = 0;
    soonRocks_ = 0;
    last_ = nullptr;
    for (auto& [key, cell] : cells_) {
        // Only the cursor goes back; the records stay, as what this frame's gathering is compared
        // with. The changed flag is dropped here, so a change noted by an Add call has to be drawn
        // within the same frame.
        cell.cursor = 0;
        cell.changed = false;
        cell.gathered = false;
    }
    for (auto& [key, cell] : buildingCells_) {
        cell.cursor = 0;
        cell.changed = false;
        cell.gathered = false;
    }
}

void EntityGeometryCache::AddBox(const Entity& e) {
    const WorldPosition& p = e.position;
    const CellKey key = KeyOf(p);
    // Boxes tend to arrive with neighbours from the same cell, and remembering the last cell saves
    // a lookup. EndFrame, which erases cells, clears the pointer.
    if (last_ == nullptr || !(key == lastKey_)) {
        auto [at, inserted] = cells_.try_emplace(key);
        last_ = &at->second;
        lastKey_ = key;
        if (inserted) last_->tile = p.Tile();
    }
    Cell& cell = *last_;
    cell.gathered = true;
    const bool window = e.definitionId == "world_window";
    // Compared by place in the gathering order, not by identity, so the order has to be steady
    // from frame to frame for the cell to keep its lists.
    if (cell.cursor < cell.boxes.size() && cell.boxes[cell.cursor].Matches(e, window)) {
        ++cell.cursor;
        return;
    }
    cell.changed = true;
    // The first mismatch drops the rest of the records, and later boxes of the cell are appended
    // anew. If X appears between A and B of A B C, A is kept and X, B and C are recorded again.
    cell.boxes.resize(cell.cursor);
    BoxRecord& r = cell.boxes.emplace_back();
    // The name is stored once in names_ and the record points at it, which keeps records small.
    // names_ must therefore outlast them.
    r.material = &*names_.insert(e.visual.material).first;
    r.position = e.position;
    r.pitch = e.pitch, r.yaw = e.yaw, r.roll = e.roll;
    r.scale = e.scale;
    r.spriteFlag = e.visual.spriteFlag;
    r.window = window;
    ++cell.cursor;
}

void EntityGeometryCache::AddBuilding(const SettlementEntity& e, float radius, bool solid) {
    // A building that is not solid is left out of the shared cell lists and drawn by DrawBuilding.
    // Marking its own list as used keeps EndFrame from freeing it even if it isn't drawn this
    // frame; a building that turns solid stops being marked, and its own list goes.
    if (!solid) {
        if (auto hit = buildings_.find(e.id); hit != buildings_.end()) hit->second.usedFrame = frame_;
        return;
    }
    auto [at, inserted] = buildingCells_.try_emplace(KeyOf(e.position));
    BuildingCell& cell = at->second;
    if (inserted) cell.tile = e.position.Tile();
    cell.gathered = true;
    if (cell.cursor < cell.buildings.size() && cell.buildings[cell.cursor].Matches(e, radius)) {
        ++cell.cursor;
        return;
    }
    cell.changed = true;
    cell.buildings.resize(cell.cursor);
    // The record keeps a bare pointer that Rebuild follows, so the entity has to live until this
    // frame's DrawBuildings is done.
    cell.buildings.push_back({&e, e.id, e.position, e.pitch, e.yaw, e.roll, radius});
    ++cell.cursor;
}

void EntityGeometryCache::AddRock(const Entity& e) {
    // Keeps the list of a rock that is gathered but perhaps not drawn, so that it needn't be lit
    // again when it comes back into view. A rock without a list gets one in DrawRock.
    if (auto hit = rocks_.find(e.id); hit != rocks_.end()) hit->second.usedFrame = frame_;
}

// Sorts the cell's boxes into parts by size class, one for each chunk, lights them, and leaves the
// vertices on the processor's side; FacingListOf compiles them later for the sides in view. Only
// the night glass is compiled here.
void EntityGeometryCache::Rebuild(Cell& cell, const SceneLighting& lighting, RenderResources& resources) {
    struct Part {
        std::vector<TextureRun> boxes;
        std::vector<TextureRun> glass;
        Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
        uint32_t count = 0;
    };
    std::array<Part, kSizeClasses> parts;
    for (const BoxRecord& r : cell.boxes) {
        // The bounding radius is half the box's diagonal: sides of 0.3, 0.4 and 0 give 0.25 and so
        // class 2.
        Part& part = parts[static_cast<size_t>(SizeClass(Length(r.scale) / 2.0f))];
        const Placement placement(r.position, r.pitch, r.yaw, r.roll);
        const bool pack = IsPackTexture(*r.material);
        const LitBoxShape box{-r.scale.x / 2.0f, -r.scale.z / 2.0f, r.scale.x / 2.0f, r.scale.z / 2.0f, r.scale.y / 2.0f};
        const BoxTexturing texturing = pack ? BoxTexturing::Stretched
                                       : r.spriteFlag ? BoxTexturing::WorldAligned
                                                      : BoxTexturing::PerFace;
        // Lighting works in world coordinates while the vertices are stored in the tile's frame,
        // so the box's world origin is passed beside its placement.
        const Vec3 origin{static_cast<float>(r.position.WorldX()), r.position.localY,
                          static_cast<float>(r.position.WorldZ())};
        PlacingSink sink(placement, RunFor(part.boxes, resources.TextureByName(*r.material)), part.lo, part.hi);
        EmitLitBox(box, -r.scale.y / 2.0f, kBoxWhite, lighting,
                   Mat3::NormalMatrix(r.pitch, r.yaw, r.roll, r.scale.x, r.scale.y, r.scale.z), origin, texturing,
                   r.yaw, sink);
        ++part.count;
        if (!r.window) continue;
        const GLuint glass = resources.TextureByName(*r.material + "/night_glass");
        // Not each window material has a night texture; without one the window is drawn as a plain
        // box.
        if (glass == 0) continue;
        // Both faces of the window's lit glass, just before the box's.
        std::vector<ColouredVertex>& out = RunFor(part.glass, glass);
        const float hx = r.scale.x / 2.0f, hy = r.scale.y / 2.0f;
        // The millimetre outwards lets the pane win the depth test against the box's face. Both
        // panes list their corners in the same order, so one of them is clockwise seen from
        // outside and would vanish if back faces were culled.
        for (float z : {-(r.scale.z / 2.0f + 0.001f), r.scale.z / 2.0f + 0.001f}) {
            const float corners[4][4] = {{0, 0, -hx, -hy}, {1, 0, hx, -hy}, {1, 1, hx, hy}, {0, 1, -hx, hy}};
            for (const auto& c : corners) {
                const Vec3 at = placement.Apply({c[2], c[3], z});
                out.push_back({1.0f, 1.0f, 1.0f, c[0], c[1], at.x, at.y, at.z});
            }
        }
    }
    // The chunks' bounds stay in the tile's frame for drawing, but the cell's are moved to world
    // metres, because LightsReaching compares them with the lights. Tile 3 adds 384 m.
    const float tileX = static_cast<float>(cell.tile.x) * 128.0f, tileZ = static_cast<float>(cell.tile.z) * 128.0f;
    cell.empty = true;
    cell.lo = {INFINITY, INFINITY, INFINITY};
    cell.hi = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t c = 0; c < parts.size(); ++c) {
        Part& part = parts[c];
        Chunk& chunk = cell.chunks[c];
        chunk.count = part.count;
        chunk.lo = part.lo;
        chunk.hi = part.hi;
        // The old lists hold the old vertices, so they go before the runs are replaced. The glass
        // list's number is kept and compiled over if there is still glass.
        DeleteFacingLists(chunk);
        chunk.runs.clear();
        chunk.planes.Clear();
        if (part.count == 0) {
            if (chunk.glass != 0) glDeleteLists(chunk.glass, 1);
            chunk.glass = 0;
            continue;
        }
        cell.empty = false;
        cell.lo = {std::min(cell.lo.x, part.lo.x + tileX), std::min(cell.lo.y, part.lo.y),
                   std::min(cell.lo.z, part.lo.z + tileZ)};
        cell.hi = {std::max(cell.hi.x, part.hi.x + tileX), std::max(cell.hi.y, part.hi.y),
                   std::max(cell.hi.z, part.hi.z + tileZ)};
        // The lists are compiled when drawn, of the facings the camera sees.
        for (TextureRun& run : part.boxes) {
            FacingRun& out = chunk.runs.emplace_back();
            out.texture = run.texture;
            out.vertices = std::move(run.vertices);
            out.facings.resize(out.vertices.size() / 4);
            for (size_t q = 0; q < out.facings.size(); ++q) {
                FacePlane plane;
                const int facing = QuadFacing(&out.vertices[q * 4], plane);
                // The facing is later used as a bit position in an 8-bit mask, so it has to stay
                // below 8. The plane is filed under the same facing, which lets FacingMask judge a
                // whole facing from the camera's place.
                out.facings[q] = static_cast<uint8_t>(facing);
                chunk.planes.planes[static_cast<size_t>(facing)].push_back(plane);
            }
        }
        if (part.glass.empty()) {
            if (chunk.glass != 0) glDeleteLists(chunk.glass, 1);
            chunk.glass = 0;
            continue;
        }
        // The glass takes the colour current when it is drawn.
        if (chunk.glass == 0) chunk.glass = glGenLists(1);
        glNewList(chunk.glass, GL_COMPILE);
        for (const TextureRun& run : part.glass) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBegin(GL_QUADS);
            for (const ColouredVertex& v : run.vertices) {
                glTexCoord2f(v.s, v.t);
                glVertex3f(v.x, v.y, v.z);
            }
            glEnd();
        }
        glEndList();
    }
    // The light, sky, frame and textures the cell was made under are stamped on it, and the next
    // frames' NeedsRefresh compares against them.
    cell.lights = LightsReaching(lighting, cell.lo, cell.hi);
    cell.sky = frameSky_;
    cell.litFrame = frame_;
    cell.textures = textureGeneration_;
    ++rebuilding_;
}

// First brings the gathered cells up to date, then draws the chunks that are in view and large
// enough to matter, and last the night glass over them. Returns the boxes of the chunks that
// passed, whether or not their quads face the camera.
uint32_t EntityGeometryCache::DrawBoxes(const CameraPose& pose, const ViewVolume& volume, const SceneLighting& lighting,
                                        RenderResources& resources) {
    // Light and compile what changed; cells only drifting with the sky a few
    // at a time, stalest first.
    std::vector<Cell*> soon;
    for (auto& [key, cell] : cells_) {
        if (!cell.gathered) continue;
        // Boxes that left from the end of the order cause no mismatch in AddBox; a cursor short of
        // the records is the only sign of them.
        if (cell.cursor != cell.boxes.size()) {
            cell.boxes.resize(cell.cursor);
            cell.changed = true;
        }
        // Measured with the bounds of the last rebuild. For a cell whose boxes changed that makes
        // no difference, as it is rebuilt in any case.
        const ReachingLights now =
            cell.empty ? ReachingLights{} : LightsReaching(lighting, cell.lo, cell.hi);
        switch (NeedsRefresh(cell.changed, cell.textures, cell.sky, cell.lights, now)) {
            case Relight::Now: Rebuild(cell, lighting, resources); break;
            case Relight::Soon: soon.push_back(&cell); break;
            case Relight::None: break;
        }
    }
    CatchUp(soon, kSoonBoxesPerFrame, [](const Cell& cell) { return cell.boxes.size(); },
            [&](Cell& cell) { Rebuild(cell, lighting, resources); });

    struct Glass {
        float x, z;
        GLuint list;
    };
    std::vector<Glass> glass;
    uint32_t drawn = 0;
    // Every box is closed and its faces turn counter-clockwise seen from
    // outside: the faces turned away lie behind the ones facing the camera,
    // and culling them spares the software rasteriser setting up and binning
    // half the boxes' triangles. The night glass below is seen from both
    // sides and is not culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (auto& [key, cell] : cells_) {
        if (!cell.gathered || cell.empty) continue;
        // The tiles are subtracted as whole numbers before turning into metres, which keeps the
        // offset exact far from the world's origin: tile 1002 seen from 1000 gives 256. When the
        // camera changes tile only this offset moves, and the lists stay good.
        const float ox = static_cast<float>(cell.tile.x - cameraTile_.x) * 128.0f;
        const float oz = static_cast<float>(cell.tile.z - cameraTile_.z) * 128.0f;
        // The camera in the cell tile's frame, where the quads' planes are.
        const Vec3 eye{pose.x - ox, pose.y, pose.z - oz};
        for (size_t c = 0; c < cell.chunks.size(); ++c) {
            Chunk& chunk = cell.chunks[c];
            if (chunk.runs.empty()) continue;
            const Vec3 lo{chunk.lo.x + ox, chunk.lo.y, chunk.lo.z + oz};
            const Vec3 hi{chunk.hi.x + ox, chunk.hi.y, chunk.hi.z + oz};
            const Vec3 centre{(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, (lo.z + hi.z) / 2.0f};
            const Vec3 half{(hi.x - lo.x) / 2.0f, (hi.y - lo.y) / 2.0f, (hi.z - lo.z) / 2.0f};
            // The margin covers the night glass standing just off a window's faces.
            if (!IsInViewCone(volume, centre, Length(half) + 0.01f)) continue;
            // Class 0 ends at 0.1 / 0.003, about 33 m, and class 4 at about 533 m. The last class
            // gives 0, which the next test takes as no limit.
            const float limit = kClassRadius[c] / kSmallBoxShare;
            if (limit > 0.0f && SquaredDistance(lo, hi, pose.x, pose.y, pose.z) > limit * limit) continue;
            // Zero means that no facing of the chunk is turned to the camera, so there is nothing
            // to compile or call.
            const uint8_t mask = FacingMask(chunk.planes, eye);
            if (mask != 0) {
                const GLuint list = FacingListOf(chunk, mask);
                glPushMatrix();
                glTranslatef(ox, 0.0f, oz);
                glCallList(list);
                glPopMatrix();
            }
            drawn += chunk.count;
            // Put off until the boxes are done, since the panes need culling off and a blend of
            // their own.
            if (chunk.glass != 0) glass.push_back({ox, oz, chunk.glass});
        }
    }
    glDisable(GL_CULL_FACE);
    // With a factor of 0 the panes would add nothing, so the pass is skipped. The factor goes in
    // as the current alpha, so dusk can deepen without compiling the glass again.
    if (lighting.nightLightFactor > 0.0f && !glass.empty()) {
        BeginNightGlass();
        glColor4f(1.0f, 1.0f, 1.0f, lighting.nightLightFactor);
        for (const Glass& g : glass) {
            glPushMatrix();
            glTranslatef(g.x, 0.0f, g.z);
            glCallList(g.list);
            glPopMatrix();
        }
        EndNightGlass();
    }
    return drawn;
}

// Finds or compiles the chunk's list for one set of visible facings. The mask has one bit for each
// facing, and the caller passes it only when some bit is set.
GLuint EntityGeometryCache::FacingListOf(Chunk& chunk, uint8_t mask) {
    for (FacingList& l : chunk.lists) {
        if (l.mask == mask) {
            l.usedFrame = frame_;
            return l.list;
        }
    }
    // A camera walking about sees a chunk from a few sides in turn: their
    // lists are kept, the one seen longest ago replaced beyond that.
    FacingList* out = nullptr;
    if (chunk.lists.size() < kFacingListsPerChunk) {
        out = &chunk.lists.emplace_back();
        out->list = glGenLists(1);
    } else {
        // The list's number is taken over, and glNewList below replaces what it held.
        out = &*std::min_element(chunk.lists.begin(), chunk.lists.end(),
                                 [](const FacingList& a, const FacingList& b) { return a.usedFrame < b.usedFrame; });
    }
    out->mask = mask;
    out->usedFrame = frame_;
    // The quads in the order of the whole chunk, less those turned away:
    // GL would have culled them, and the rest meet the depth test as before.
    std::vector<ColouredVertex> kept;
    glNewList(out->list, GL_COMPILE);
    for (const FacingRun& run : chunk.runs) {
        kept.clear();
        for (size_t q = 0; q < run.facings.size(); ++q) {
            if ((mask >> run.facings[q]) & 1u) kept.insert(kept.end(), &run.vertices[q * 4], &run.vertices[q * 4] + 4);
        }
        if (kept.empty()) continue;
        // The texture state is written into the list, so it draws correctly whatever was bound
        // before the call.
        if (run.texture == 0) {
            glDisable(GL_TEXTURE_2D);
        } else {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, run.texture);
        }
        DrawColouredVertices(Primitive::Quads, kept);
    }
    glEndList();
    return out->list;
}

// The GL lists have to be freed before their records are dropped, or their numbers would be lost
// and the lists would stay in the context.
void EntityGeometryCache::DeleteFacingLists(Chunk& chunk) {
    for (const FacingList& l : chunk.lists) glDeleteLists(l.list, 1);
    chunk.lists.clear();
}

// Lights the buildings of a cell into groups shared by texture and compiles one list for each
// texture. The lists hold vertices only; DrawBuildings binds the texture, so it can put lists of
// several cells under one binding.
void EntityGeometryCache::Rebuild(BuildingCell& cell, const SceneLighting& lighting,
                                  const RenderResources& resources) {
    TextureGroups groups;
    cell.lo = {INFINITY, INFINITY, INFINITY};
    cell.hi = {-INFINITY, -INFINITY, -INFINITY};
    // Two sets of bounds are kept: lo and hi hold the placed vertices in the tile's frame, for
    // culling, and reachLo and reachHi hold the volume in world metres from which lights matter.
    cell.reachLo = {INFINITY, INFINITY, INFINITY};
    cell.reachHi = {-INFINITY, -INFINITY, -INFINITY};
    for (const BuildingRecord& b : cell.buildings) {
        const Placement placement(b.position, b.pitch, b.yaw, b.roll);
        GroupingSink sink(groups, placement, cell.lo, cell.hi);
        // The entity pointer is followed here. DrawBuildings has already cut the records back to
        // those gathered this frame, so none left from an earlier frame is reached.
        EmitSettlementExterior(*b.entity, lighting, sink);
        // Twice the radius holds every wing's own reach (WingLightSet).
        const float x = static_cast<float>(b.position.WorldX()), z = static_cast<float>(b.position.WorldZ());
        const float y = b.position.localY, r = 2.0f * b.radius;
        cell.reachLo = {std::min(cell.reachLo.x, x - r), std::min(cell.reachLo.y, y - r), std::min(cell.reachLo.z, z - r)};
        cell.reachHi = {std::max(cell.reachHi.x, x + r), std::max(cell.reachHi.y, y + r), std::max(cell.reachHi.z, z + r)};
    }
    size_t used = 0;
    for (const auto& [texture, vertices] : groups) {
        if (vertices.empty()) continue;
        // Lists from the last rebuild are compiled over in turn and new ones made only when they
        // run out; the surplus is deleted below.
        if (used == cell.lists.size()) cell.lists.push_back({0, glGenLists(1)});
        TextureList& out = cell.lists[used++];
        out.texture = resources.TextureByName(texture);
        glNewList(out.list, GL_COMPILE);
        DrawColouredVertices(Primitive::Quads, vertices);
        glEndList();
    }
    for (size_t i = used; i < cell.lists.size(); ++i) glDeleteLists(cell.lists[i].list, 1);
    cell.lists.resize(used);
    cell.lights = cell.buildings.empty() ? ReachingLights{} : LightsReaching(lighting, cell.reachLo, cell.reachHi);
    cell.sky = frameSky_;
    cell.litFrame = frame_;
    cell.textures = textureGeneration_;
    ++rebuilding_;
}

uint32_t EntityGeometryCache::DrawBuildings(const ViewVolume& volume, const SceneLighting& lighting,
                                            RenderResources& resources) {
    std::vector<BuildingCell*> soon;
    for (auto& [key, cell] : buildingCells_) {
        if (!cell.gathered) continue;
        // As with boxes, buildings missing from the end of the order show only in the cursor.
        if (cell.cursor != cell.buildings.size()) {
            cell.buildings.resize(cell.cursor);
            cell.changed = true;
        }
        const ReachingLights now =
            cell.buildings.empty() ? ReachingLights{} : LightsReaching(lighting, cell.reachLo, cell.reachHi);
        switch (NeedsRefresh(cell.changed, cell.textures, cell.sky, cell.lights, now)) {
            case Relight::Now: Rebuild(cell, lighting, resources); break;
            case Relight::Soon: soon.push_back(&cell); break;
            case Relight::None: break;
        }
    }
    CatchUp(soon, kSoonBuildingsPerFrame, [](const BuildingCell& cell) { return cell.buildings.size(); },
            [&](BuildingCell& cell) { Rebuild(cell, lighting, resources); });

    // The cells in view, then each texture bound once for all their lists:
    // the buildings are opaque and depth-tested, so the order changes no pixel.
    struct Call {
        GLuint texture, list;
        float x, z;
    };
    std::vector<Call> calls;
    uint32_t drawn = 0;
    for (const auto& [key, cell] : buildingCells_) {
        if (!cell.gathered || cell.lists.empty()) continue;
        const float ox = static_cast<float>(cell.tile.x - cameraTile_.x) * 128.0f;
        const float oz = static_cast<float>(cell.tile.z - cameraTile_.z) * 128.0f;
        // The cell is culled as a whole, so its buildings are drawn and counted together even if
        // just one is in view.
        if (!IsBoxInView(volume, {cell.lo.x + ox, cell.lo.y, cell.lo.z + oz}, {cell.hi.x + ox, cell.hi.y, cell.hi.z + oz})) {
            continue;
        }
        for (const TextureList& l : cell.lists) calls.push_back({l.texture, l.list, ox, oz});
        drawn += static_cast<uint32_t>(cell.buildings.size());
    }
    // Textures 5, 3, 5 become 3, 5, 5 and need two bindings instead of three. The sort is stable,
    // so lists of one texture keep the order of their cells.
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.texture < b.texture; });
    glEnable(GL_TEXTURE_2D);
    for (size_t i = 0; i < calls.size(); ++i) {
        if (i == 0 || calls[i].texture != calls[i - 1].texture) glBindTexture(GL_TEXTURE_2D, calls[i].texture);
        glPushMatrix();
        glTranslatef(calls[i].x, 0.0f, calls[i].z);
        glCallList(calls[i].list);
        glPopMatrix();
    }
    return drawn;
}

// Draws one building from a list of its own, in the entity's frame, so the caller's transform has
// to be in place. Unlike a cell's lists, this one binds its textures itself.
void EntityGeometryCache::DrawBuilding(const SettlementEntity& entity, float radius, const SceneLighting& lighting,
                                       const RenderResources& resources) {
    // Creates an empty entry for a building seen for the first time; its list of 0 then counts as
    // changed.
    Kept& b = buildings_[entity.id];
    b.usedFrame = frame_;
    const bool changed = b.list == 0 || b.entity != &entity || b.id != entity.id || !(b.position == entity.position) ||
                         b.pitch != entity.pitch || b.yaw != entity.yaw || b.roll != entity.roll;
    const float x = static_cast<float>(entity.position.WorldX()), z = static_cast<float>(entity.position.WorldZ());
    const float y = entity.position.localY;
    // Twice the radius holds every wing's own reach (WingLightSet).
    const float r = 2.0f * radius;
    const ReachingLights now = LightsReaching(lighting, {x - r, y - r, z - r}, {x + r, y + r, z + r});
    Relight refresh = NeedsRefresh(changed, b.textures, b.sky, b.lights, now);
    // The allowance is shared by the calls of a frame, first come first served. Past it a building
    // drifting with the sky is drawn with its former light and asks again next frame.
    if (refresh == Relight::Soon && soonBuildings_ < kSoonBuildingsPerFrame) {
        ++soonBuildings_;
        refresh = Relight::Now;
    }
    if (refresh == Relight::Now) {
        b.entity = &entity;
        b.id = entity.id;
        b.position = entity.position;
        b.pitch = entity.pitch, b.yaw = entity.yaw, b.roll = entity.roll;
        if (b.list == 0) b.list = glGenLists(1);
        TextureGroups groups;
        GroupingSink sink(groups);
        EmitSettlementExterior(entity, lighting, sink);
        glNewList(b.list, GL_COMPILE);
        DrawGroups(groups, resources);
        glEndList();
        b.lights = now;
        b.sky = frameSky_;
        b.litFrame = frame_;
        b.textures = textureGeneration_;
        ++rebuilding_;
    }
    glCallList(b.list);
}

// The list holds just the vertices; DrawRockList is given the resources and the entity. That is
// why the texture generation plays no part in deciding to light a rock again.
void EntityGeometryCache::DrawRock(const RockEntity& entity, const SceneLighting& lighting,
                                   const RenderResources& resources) {
    Kept& r = rocks_[entity.id];
    r.usedFrame = frame_;
    // The mesh, its scale and the place belong to the entity; only its yaw
    // turns the faces' shading, and the lights at its origin light it.
    const bool changed = r.list == 0 || r.entity != &entity || r.id != entity.id || !(r.position == entity.position) ||
                         r.yaw != entity.yaw;
    const float x = static_cast<float>(entity.position.WorldX()), z = static_cast<float>(entity.position.WorldZ());
    const float y = entity.position.localY;
    // Both corners of the box are the rock's origin, because the point lights are gathered once at
    // that spot and serve the whole rock.
    const ReachingLights now = LightsReaching(lighting, {x, y, z}, {x, y, z});
    Relight refresh = changed ? Relight::Now : RelightWhen(r.sky, frameSky_, r.lights, now);
    if (refresh == Relight::Soon && soonRocks_ < kSoonRocksPerFrame) {
        ++soonRocks_;
        refresh = Relight::Now;
    }
    if (refresh == Relight::Now) {
        r.entity = &entity;
        r.id = entity.id;
        r.position = entity.position;
        r.yaw = entity.yaw;
        // A list made earlier is compiled over under the same number.
        if (r.list == 0) r.list = glGenLists(1);
        GatheringSink sink;
        EmitRock(entity, lighting.AccumulatePointLights(x, y, z), sink);
        glNewList(r.list, GL_COMPILE);
        DrawColouredVertices(Primitive::Triangles, sink.vertices);
        glEndList();
        r.lights = now;
        r.sky = frameSky_;
        ++rebuilding_;
    }
    DrawRockList(entity, resources, r.list);
}

// Remembers the last answer for each of the caller's slots, sparing a lookup by name. A slot
// serves best with a steady name: two names taking turns in it are answered correctly but looked
// up each time.
GLuint EntityGeometryCache::Texture(size_t slot, const std::string& name, const RenderResources& resources) {
    if (slot >= textureSlots_.size()) textureSlots_.resize(slot + 1);
    TextureSlot& kept = textureSlots_[slot];
    // Every filing and release moves the generation on: an answer found
    // under the same generation is the table's answer now.
    if (kept.name != nullptr && kept.generation == resources.TextureGeneration() && *kept.name == name) {
        return kept.texture;
    }
    // Points into names_, so the slots have to be emptied before names_ is.
    kept.name = &*names_.insert(name).first;
    kept.generation = resources.TextureGeneration();
    kept.texture = resources.TextureByName(name);
    return kept.texture;
}

// Frees what this frame's Add and Draw calls did not touch. It has to run after them, as a cell
// missed for a single frame loses its lists and is built from nothing when it returns.
void EntityGeometryCache::EndFrame() {
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->second.gathered) {
            ++it;
            continue;
        }
        // The GL lists go before the cell is erased, since the cell holds the only record of their
        // numbers.
        for (Chunk& chunk : it->second.chunks) {
            DeleteFacingLists(chunk);
            if (chunk.glass != 0) glDeleteLists(chunk.glass, 1);
        }
        it = cells_.erase(it);
    }
    for (auto it = buildingCells_.begin(); it != buildingCells_.end();) {
        if (it->second.gathered) {
            ++it;
            continue;
        }
        for (const TextureList& l : it->second.lists) glDeleteLists(l.list, 1);
        it = buildingCells_.erase(it);
    }
    // Lists of one building or rock each: kept while gathered or drawn.
    const auto sweep = [this](std::unordered_map<EntityID, Kept>& lists) {
        for (auto it = lists.begin(); it != lists.end();) {
            if (it->second.usedFrame == frame_) {
                ++it;
                continue;
            }
            if (it->second.list != 0) glDeleteLists(it->second.list, 1);
            it = lists.erase(it);
        }
    };
    sweep(buildings_);
    sweep(rocks_);
    last_ = nullptr;
    // Publishes the number of rebuilds of the finished frame; BeginFrame starts the running count
    // again.
    rebuilt_ = rebuilding_;
    soonBuildings_ = 0;
    soonRocks_ = 0;
}

void EntityGeometryCache::Release() {
    for (auto& [key, cell] : cells_) cell.gathered = false;
    for (auto& [key, cell] : buildingCells_) cell.gathered = false;
    // A frame number that cannot equal the current one makes EndFrame's sweep delete the entry.
    // The context that owns the lists has to be current, as they are deleted there.
    for (auto& [id, b] : buildings_) b.usedFrame = frame_ + 1;
    for (auto& [id, r] : rocks_) r.usedFrame = frame_ + 1;
    EndFrame();
    cells_.clear();
    buildingCells_.clear();
    buildings_.clear();
    rocks_.clear();
    textureSlots_.clear();
    // Cleared last, because the box records and texture slots hold pointers to these names.
    names_.clear();
}

// Counts the GL list numbers held at the moment, including those of cells and entries that
// EndFrame has yet to sweep.
size_t EntityGeometryCache::ListCount() const {
    size_t n = 0;
    for (const auto& [key, cell] : cells_) {
        for (const Chunk& chunk : cell.chunks) n += chunk.lists.size() + (chunk.glass != 0 ? 1 : 0);
    }
    for (const auto& [key, cell] : buildingCells_) n += cell.lists.size();
    for (const auto& [id, b] : buildings_) n += b.list != 0 ? 1 : 0;
    for (const auto& [id, r] : rocks_) n += r.list != 0 ? 1 : 0;
    return n;
}

}  // namespace vantrel
