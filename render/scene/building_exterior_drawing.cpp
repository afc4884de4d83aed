/*
 * Turns a settlement building into lit, textured geometry for a GeometrySink. For a building with
 * an interior, EmitSettlementExterior fills a WingDrawing per wing, narrows the lights with
 * WingLightSet and passes both to EmitBuildingWing, which emits walls, door, sign and roof. The
 * remaining shell boxes follow with one colour per face. Positions go out in the building's own
 * space, without its rotation, while normals and light positions include it; mixing the two would
 * light the wrong side.
 */
#include "render/scene/building_exterior_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "render/scene/geometry_sink.h"
#include "sites/building/building_exterior.h"
#include "sites/settlement/settlement_entity.h"

namespace vantrel {
namespace {

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};
// A wall panel that comes this near to the door's middle is considered for cutting.
constexpr float kDoorMargin = 1.1f;
constexpr float kInFront = 0.025f;  // door and sign stand this far before the wall
constexpr double kDegrees = 0.017453292519943295;

// A turn about y followed by a shift, as GL's rotate then translate place a
// point: x' = x cos + z sin, z' = z cos - x sin.
struct Frame {
    float c = 1.0f, s = 0.0f;
    Vec3 t;

    Vec3 Apply(const Vec3& p) const { return {c * p.x + s * p.z + t.x, p.y + t.y, c * p.z - s * p.x + t.z}; }
    // The shift is taken along this frame's own turned axes, because v goes through Apply; in a
    // chain, each call works in the space left by the one before.
    Frame Translated(const Vec3& v) const {
        Frame f = *this;
        f.t = Apply(v);
        return f;
    }
    // Quarter turns are exact.
    Frame Rotated(int quarterTurns) const {
        static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        // A remainder keeps its sign in C++, so 4 is added back: -1 becomes 3, the same turn and a
        // valid index.
        const int q = ((quarterTurns % 4) + 4) % 4;
        Frame f = *this;
        f.c = c * kCos[q] - s * kSin[q];
        f.s = s * kCos[q] + c * kSin[q];
        return f;
    }
};

Direction Turned(const Mat3& m, const Direction& n) { return m.TransformDirection(n); }

// A carried light of radius 0 counts as absent, which is how WingLightSet switches it off.
bool HasLocalLights(const SceneLighting& l) { return l.pointLightCount > 0 || l.carried.radius > 0.0f; }

// One rectangle of a wall plane, per-vertex lit, cut into cells of at most
// one unit when a light reaches the wing.
void EmitLitWallPanel(const WingDrawing& wing, const SceneLighting& lights, const Frame& side, int sideIndex,
                      float plane, float halfHeight, float u0, float u1, float w0, float w1, GeometrySink& sink) {
    // Cutting out a door can leave strips of no width or height, as when the opening reaches a
    // panel's edge; they emit nothing.
    if (u0 >= u1 || w0 >= w1) return;
    int columns = 1, rows = 1;
    if (HasLocalLights(lights)) {
        // Colours are set only at vertices, so a nearby light needs a finer grid to show its
        // falloff. A panel 3.5 wide and 3 high gets 4 columns and 3 rows, hence 20 grid points;
        // without local lights it stays a single cell.
        columns = std::max(1, static_cast<int>(std::ceil(u1 - u0)));
        rows = std::max(1, static_cast<int>(std::ceil(w1 - w0)));
    }
    // Side turn and building rotation together serve the shading only. The emitted vertices go
    // through the side's frame, which leaves the building's rotation out.
    const float angle = static_cast<float>((sideIndex * 90.0 + wing.record.rotation) * kDegrees);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const Direction normal =
        Turned(Mat3::NormalMatrix(0.0f, static_cast<float>(sideIndex * 90) + wing.record.rotation, 0.0f, 1, 1, 1),
               {0.0f, 0.0f, -1.0f});
    // Each side is laid out as if it were the front, facing -z, and its frame turns it into place.
    const float z = -plane;
    // Each grid point is lit once and shared by the up to four cells that
    // meet there: the same colours as lighting every corner on its own.
    const auto at = [&](int c, int r) {
        return std::pair{u0 + (u1 - u0) * static_cast<float>(c) / static_cast<float>(columns),
                         w0 + (w1 - w0) * static_cast<float>(r) / static_cast<float>(rows)};
    };
    std::vector<Rgb> lit(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const auto [x, y] = at(c, r);
            const float wx = x * ca + wing.centreX + z * sa;
            const float wy = y + wing.centreY;
            const float wz = wing.centreZ - x * sa + z * ca;
            lit[static_cast<size_t>(r * (columns + 1) + c)] = lights.ShadeAt(kWhite, normal, wx, wy, wz);
        }
    }
    sink.Begin(Primitive::Quads);
    auto corner = [&](int c, int r) {
        const auto [x, y] = at(c, r);
        // The texture repeats every 3 units, measured from the middle and the foot of the wall
        // instead of the panel, so the pattern runs on across panels and around the door.
        sink.Vertex(lit[static_cast<size_t>(r * (columns + 1) + c)], x / 3.0f, (y + halfHeight) / 3.0f,
                    side.Apply({x, y, z}));
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            corner(c, r);
            corner(c + 1, r);
            corner(c + 1, r + 1);
            corner(c, r + 1);
        }
    }
    sink.End();
}

// Takes one colour for all four corners, so unlike a wall panel it shows no change of light across
// its face. The corners are given in the space of f.
void EmitFlatQuad(GeometrySink& sink, const Frame& f, const Rgb& colour, const Vec3 (&p)[4], const float (&uv)[4][2]) {
    sink.Begin(Primitive::Quads);
    for (int k = 0; k < 4; ++k) sink.Vertex(colour, uv[k][0], uv[k][1], f.Apply(p[k]));
    sink.End();
}

}  // namespace

// Panels come out near 3.5 units wide: a half length of 5 gives 10 / 3.5 = 2.86, rounded to 3
// panels of 3.33 each. A short wall still gets one.
int WallPanelCount(float halfLength) { return std::max(1, static_cast<int>(std::lround(2.0f * halfLength / 3.5f))); }

SceneLighting WingLightSet(const SceneLighting& lighting, float cx, float cy, float cz, float width, float depth,
                           float height) {
    // Half the diagonal is the radius of a sphere around the whole wing. A wing of 12 x 4 x 3 has
    // diagonal 13 and reach 6.5, so a light of radius 5 is kept when nearer than 11.5 to the
    // centre. The test may keep a light that misses the walls, but drops none whose radius touches
    // them.
    const float reach = 0.5f * std::sqrt(width * width + depth * depth + height * height);
    SceneLighting out = lighting;
    out.pointLightCount = 0;
    auto distance = [&](float x, float y, float z) {
        return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
    };
    for (uint32_t i = 0; i < lighting.pointLightCount && i < kMaxPointLights; ++i) {
        const PointLight& p = lighting.pointLights[i];
        // Kept lights are packed to the front; entries past the new count are leftovers from the
        // copy and must not be read.
        if (distance(p.x, p.y, p.z) < reach + p.radius) out.pointLights[out.pointLightCount++] = p;
    }
    const CarriedLight& carried = lighting.carried;
    if (!(distance(carried.x, carried.y, carried.z) < carried.radius + reach)) out.carried.radius = 0.0f;
    return out;
}

void EmitBuildingWing(const WingDrawing& wing, const SceneLighting& lights, GeometrySink& sink) {
    const SettlementBuilding& b = wing.record;
    // Half sizes: the wing is centred on its origin, so its foot is at -h and its eaves are at h.
    const float wx = b.width / 2.0f, wz = b.depth / 2.0f, h = b.height / 2.0f;
    const Frame base = Frame{}.Translated(wing.origin);
    const std::string wall = WallTextureName(b);

    // Walls; side 0 is the front (-z) with the door.
    for (int i = 0; i < 4; ++i) {
        const Frame side = base.Rotated(i);
        // Sides 0 and 2 lie half the depth away and are as long as the width; sides 1 and 3 swap
        // the two.
        const float plane = (i % 2 == 0) ? wz : wx;
        const float half = (i % 2 == 0) ? wx : wz;
        const int k = WallPanelCount(half);
        for (int j = 0; j < k; ++j) {
            const float u0 = 2.0f * half * static_cast<float>(j) / static_cast<float>(k) - half;
            const float u1 = 2.0f * half * static_cast<float>(j + 1) / static_cast<float>(k) - half;
            const bool doorPanel = wing.hasDoor && i == 0 && b.doorOffset + kDoorMargin > u0 && u1 > b.doorOffset - kDoorMargin;
            sink.Texture(wall);
            if (doorPanel) {
                // The opening is clipped to this panel, so a door across a seam is cut from both
                // neighbours. Two panels meeting at 0 with the door at 0 each give up one half. If
                // nothing of the opening falls inside, c is not above a and the panel is drawn
                // whole.
                const float a = std::max(b.doorOffset - kDoorHalfWidth, u0);
                const float c = std::min(b.doorOffset + kDoorHalfWidth, u1);
                if (c > a) {
                    // What is left around the opening: a strip on either side at full height and
                    // the piece above the door.
                    EmitLitWallPanel(wing, lights, side, i, plane, h, u0, a, -h, h, sink);
                    EmitLitWallPanel(wing, lights, side, i, plane, h, c, u1, -h, h, sink);
                    EmitLitWallPanel(wing, lights, side, i, plane, h, a, c, kDoorOpeningHeight - h, h, sink);
                    continue;
                }
            }
            EmitLitWallPanel(wing, lights, side, i, plane, h, u0, u1, -h, h, sink);
        }
    }

    // Door and sign on the front wall.
    if (wing.hasDoor) {
        const Mat3 front = Mat3::NormalMatrix(0.0f, b.rotation, 0.0f, 1, 1, 1);
        const float d = b.doorOffset;
        const float z = -wz - kInFront;
        sink.Texture(BuildingSurfaceTextureOf(b, "door"));
        const Rgb doorColour = ShadeColour(kWhite, Turned(front, {0.0f, 0.0f, -1.0f}), lights);
        EmitFlatQuad(sink, base, doorColour,
                     {{d - kDoorHalfWidth, 0.03f - h, z}, {d + kDoorHalfWidth, 0.03f - h, z},
                      {d + kDoorHalfWidth, kDoorOpeningHeight - h, z}, {d - kDoorHalfWidth, kDoorOpeningHeight - h, z}},
                     {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        if (wing.emblem != 0) {
            // Signs 1 and 2 hang out from the wall beside the door.
            const bool hanging = wing.emblem == 1 || wing.emblem == 2;
            Frame f = base;
            Mat3 facing = front;
            if (hanging) {
                facing = Mat3::NormalMatrix(0.0f, b.rotation + 90.0f, 0.0f, 1, 1, 1);
                // Moves the sign's middle to the origin, pushes it 0.6 along its width, makes a
                // quarter turn and moves it back. Its 1.2 width then reaches from z straight out
                // from the wall, instead of lying along it. The facing matrix gets the same 90
                // degrees so that the shading matches.
                f = base.Translated({d, 2.992f - h, z}).Rotated(1).Translated({-d, h - 2.992f, wz + kInFront}).Translated(
                    {0.6f, 0.0f, 0.0f});
            }
            sink.Texture("settlement_emblem" + std::to_string(wing.emblem));
            const Rgb signColour = ShadeColour(kWhite, Turned(facing, {0.0f, 0.0f, -1.0f}), lights);
            EmitFlatQuad(sink, f, signColour,
                         {{d - 0.6f, 2.492f - h, z}, {d + 0.6f, 2.492f - h, z}, {d + 0.6f, 3.492f - h, z},
                          {d - 0.6f, 3.492f - h, z}},
                         {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        }
    }

    // Gabled roof; a turned ridge runs along x.
    const bool turned = b.roofTurned != 0;
    const Frame roof = turned ? base.Rotated(1) : base;
    // In the roof's frame c is half the span across the ridge and e half the length along it;
    // turning the ridge swaps which wall size is which.
    const float c = turned ? wz : wx;
    const float e = turned ? wx : wz;
    const float r = b.roofHeight;
    const Mat3 roofMatrix = Mat3::NormalMatrix(0.0f, b.rotation + (turned ? 90.0f : 0.0f), 0.0f, 1, 1, 1);
    sink.Texture(wall);
    // The gable triangles close both ends above the eaves and keep the wall texture, here
    // repeating every 4 units.
    for (float s : {-1.0f, 1.0f}) {
        const Rgb colour = ShadeColour(kWhite, Turned(roofMatrix, {0.0f, 0.0f, s}), lights);
        sink.Begin(Primitive::Triangles);
        sink.Vertex(colour, 0.0f, 0.0f, roof.Apply({-c, h, s * e}));
        sink.Vertex(colour, c * 0.5f, 0.0f, roof.Apply({c, h, s * e}));
        sink.Vertex(colour, c * 0.25f, r * 0.25f, roof.Apply({0.0f, h + r, s * e}));
        sink.End();
    }
    sink.Texture(RoofTextureName(b));
    // Length of the slope from eaves to ridge, which also scales the normals to unit length: c = 4
    // and r = 3 give slope 5 and a first normal of (-0.6, 0.8, 0).
    const float slope = std::hypot(r, c);
    const Rgb first = ShadeColour(kWhite, Turned(roofMatrix, {-r / slope, c / slope, 0.0f}), lights);
    EmitFlatQuad(sink, roof, first, {{-c, h, -e}, {-c, h, e}, {0.0f, h + r, e}, {0.0f, h + r, -e}},
                 {{0, 0}, {e * 0.5f, 0}, {e * 0.5f, slope * 0.25f}, {0, slope * 0.25f}});
    const Rgb second = ShadeColour(kWhite, Turned(roofMatrix, {r / slope, c / slope, 0.0f}), lights);
    EmitFlatQuad(sink, roof, second, {{0.0f, h + r, -e}, {0.0f, h + r, e}, {c, h, e}, {c, h, -e}},
                 {{0, 0}, {e * 0.5f, 0}, {e * 0.5f, slope * 0.25f}, {0, slope * 0.25f}});
}

void EmitSettlementExterior(const SettlementEntity& entity, const SceneLighting& lighting, GeometrySink& sink) {
    const SettlementBuilding& b = entity.Building();
    // Stays 0 for a building without an interior, so all of its shell boxes are drawn below.
    size_t firstPlainPart = 0;
    if (b.HasInterior()) {
        const double a = static_cast<double>(b.rotation) * kDegrees;
        const double ca = std::cos(a), sa = std::sin(a);
        for (const BuildingWing& w : entity.Wings()) {
            WingDrawing wing;
            wing.record = b;
            wing.record.width = w.width;
            wing.record.depth = w.depth;
            wing.record.height = w.wallHeight;
            wing.record.roofHeight = w.roofHeight;
            // Door offsets are measured from the wing's own middle: a door at 2 in a wing centred
            // at x = -1 is at 3.
            wing.record.doorOffset = b.doorOffset - w.x;
            wing.hasDoor = w.main != 0;
            // Lines up the feet of wings of different heights. With a building height of 6 and a
            // wing of 4, the lift is -1 and the wing's foot is at -1 - 2 = -3, the same as the
            // building's.
            const float lift = (w.wallHeight - b.height) * 0.5f;
            wing.origin = {w.x, lift, w.z};
            // The wing's offset is turned by the building's rotation to get its world centre,
            // which WingLightSet and the wall shading compare with the lights.
            wing.centreX = static_cast<float>(entity.position.WorldX() + ca * w.x + sa * w.z);
            wing.centreZ = static_cast<float>(entity.position.WorldZ() - sa * w.x + ca * w.z);
            wing.centreY = entity.position.localY + lift;
            const SceneLighting lights =
                WingLightSet(lighting, wing.centreX, wing.centreY, wing.centreZ, w.width, w.depth, w.wallHeight);
            EmitBuildingWing(wing, lights, sink);
        }
        // As many leading boxes are skipped as there are wings, so this relies on the order of
        // ShellBoxes.
        firstPlainPart = entity.Wings().size();
    }

    const std::vector<ShellBox>& parts = entity.ShellBoxes();
    // Leaving before Begin avoids opening a batch with nothing in it.
    if (firstPlainPart >= parts.size()) return;
    const Mat3 m = Mat3::NormalMatrix(0.0f, b.rotation, 0.0f, 1, 1, 1);
    const Rgb front = ShadeColour(kWhite, Turned(m, {0, 0, -1}), lighting);
    const Rgb back = ShadeColour(kWhite, Turned(m, {0, 0, 1}), lighting);
    const Rgb left = ShadeColour(kWhite, Turned(m, {-1, 0, 0}), lighting);
    const Rgb right = ShadeColour(kWhite, Turned(m, {1, 0, 0}), lighting);
    const Rgb top = ShadeColour(kWhite, Turned(m, {0, 1, 0}), lighting);
    sink.Texture("settlement_wall15");
    sink.Begin(Primitive::Quads);
    for (size_t i = firstPlainPart; i < parts.size(); ++i) {
        const ShellBox& p = parts[i];
        const float x0 = p.centreX - p.sizeX / 2.0f, x1 = p.centreX + p.sizeX / 2.0f;
        const float z0 = p.centreZ - p.sizeZ / 2.0f, z1 = p.centreZ + p.sizeZ / 2.0f;
        // Box heights count from the building's foot, vertices from its middle: in a building 6
        // high, a box with centre 1 and size 2 runs from -3 to -1.
        const float y0 = p.centreY - p.sizeY / 2.0f - b.height / 2.0f, y1 = y0 + p.sizeY;
        // Starts the texture below zero so that its zero line falls foundationDepth above the
        // box's bottom: a depth of 2 gives -0.5, and at 4 units per repeat zero is reached 2 units
        // up.
        const float d = (i == 0 && b.raisedFoundation) ? -b.foundationDepth * 0.25f : 0.0f;
        const float w = p.sizeX * 0.25f, hh = p.sizeY * 0.25f, e = p.sizeZ * 0.25f;
        auto v = [&](const Rgb& colour, float x, float y, float z, float s, float t) { sink.Vertex(colour, s, t, {x, y, z}); };
        // Four sides and a top; no underside is emitted.
        v(front, x0, y0, z0, 0, d), v(front, x1, y0, z0, w, d), v(front, x1, y1, z0, w, d + hh), v(front, x0, y1, z0, 0, d + hh);
        v(back, x1, y0, z1, 0, d), v(back, x0, y0, z1, w, d), v(back, x0, y1, z1, w, d + hh), v(back, x1, y1, z1, 0, d + hh);
        v(left, x0, y0, z1, 0, d), v(left, x0, y0, z0, e, d), v(left, x0, y1, z0, e, d + hh), v(left, x0, y1, z1, 0, d + hh);
        v(right, x1, y0, z0, 0, d), v(right, x1, y0, z1, e, d), v(right, x1, y1, z1, e, d + hh), v(right, x1, y1, z0, 0, d + hh);
        v(top, x0, y1, z0, 0, 0), v(top, x1, y1, z0, w, 0), v(top, x1, y1, z1, w, e), v(top, x0, y1, z1, 0, e);
    }
    sink.End();
}

}  // namespace vantrel
