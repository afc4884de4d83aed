/*
 * Paints one settlement from above into an RGB buffer and writes that buffer as a PNG.
 * DrawSettlement chooses a square around the settlement's centre, makes a Canvas for it and paints
 * in layers: ground, streets, piers and boats, buildings, then travel stops. There is no depth, so
 * whatever is painted later covers what lies under it, and the order of the passes is part of the
 * result. Shapes are given in world units; Canvas turns them into pixel ranges, clips them to the
 * picture and tests pixel centres.
 */
#include "tools/settlement_map/settlement_drawing.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vantrel::tools {
namespace {

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kGrass{112, 140, 84};
constexpr Colour kBlocked{70, 66, 62};
constexpr Colour kYard{88, 156, 72};
constexpr Colour kStreetCell{196, 184, 160};
constexpr Colour kPaved{150, 146, 140};
constexpr Colour kTrodden{176, 150, 110};
constexpr Colour kField{206, 186, 96};
constexpr Colour kWall{54, 54, 60};
constexpr Colour kWood{128, 88, 52};
constexpr Colour kDoor{230, 40, 40};

// Shops are split so that a horse stable stands out from the others. A kind without a case of its
// own is grey if it has an interior and otherwise takes the wall colour.
Colour BuildingColour(const SettlementBuilding& building) {
    switch (building.kind) {
        case kBuildingHouse: return {200, 120, 90};
        case kBuildingShop: return building.shopKind == kShopHorseStable ? Colour{150, 100, 60} : Colour{230, 170, 60};
        case kBuildingInn: return {170, 60, 150};
        case kBuildingTemple: return {240, 240, 240};
        case kBuildingGuildHall: return {60, 110, 210};
        default: return building.HasInterior() ? Colour{120, 120, 130} : kWall;
    }
}

// A square pixel buffer tied to a square of the world. Column 0 is at the lowest x and row 0 at
// the lowest z, so north is at the top without any flip.
class Canvas {
public:
    Canvas(const Settlement& settlement, double halfSpan, double scale)
        : originX_(settlement.centre.WorldX() - halfSpan), originZ_(settlement.centre.WorldZ() - halfSpan),
          scale_(scale) {
        // Rounded up so that the whole span fits: a half span of 140 at 4 pixels to a unit gives
        // 1120 pixels a side. The buffer starts out black.
        picture.width = picture.height = static_cast<int32_t>(std::ceil(2.0 * halfSpan * scale));
        picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    }

    // Pixels outside the picture are dropped here, so callers may paint shapes that cross its
    // edge. The offset is widened to size_t before multiplying, which keeps large pictures from
    // overflowing 32 bits.
    void Put(int32_t px, int32_t py, Colour c) {
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
        const size_t at = (static_cast<size_t>(py) * picture.width + px) * 3;
        picture.rgb[at] = c.r;
        picture.rgb[at + 1] = c.g;
        picture.rgb[at + 2] = c.b;
    }

    // The half pixel gives the pixel's centre and not its corner. With the origin at -140 and 4
    // pixels to a unit, column 0 stands for x = -139.875.
    double WorldX(int32_t px) const { return originX_ + (px + 0.5) / scale_; }
    double WorldZ(int32_t py) const { return originZ_ + (py + 0.5) / scale_; }

    // Visits the pixels whose centres may lie in the world rectangle.
    template <class Paint>
    void Region(double minX, double maxX, double minZ, double maxZ, Paint paint) {
        // Rounding outwards may take in a pixel just outside the rectangle, so painters that need
        // an exact edge test the coordinates again. The clamps keep the loops within the picture;
        // for a rectangle wholly outside it the lower bound passes the upper one and nothing is
        // visited.
        const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor((minX - originX_) * scale_)));
        const int32_t x1 = std::min(picture.width - 1, static_cast<int32_t>(std::ceil((maxX - originX_) * scale_)));
        const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor((minZ - originZ_) * scale_)));
        const int32_t y1 = std::min(picture.height - 1, static_cast<int32_t>(std::ceil((maxZ - originZ_) * scale_)));
        for (int32_t py = y0; py <= y1; ++py) {
            for (int32_t px = x0; px <= x1; ++px) paint(px, py, WorldX(px), WorldZ(py));
        }
    }

    void Rect(double cx, double cz, double halfX, double halfZ, Colour c) {
        Region(cx - halfX, cx + halfX, cz - halfZ, cz + halfZ, [&](int32_t px, int32_t py, double x, double z) {
            if (std::fabs(x - cx) <= halfX && std::fabs(z - cz) <= halfZ) Put(px, py, c);
        });
    }

    void Outline(double cx, double cz, double halfX, double halfZ, double thickness, Colour c) {
        Region(cx - halfX, cx + halfX, cz - halfZ, cz + halfZ, [&](int32_t px, int32_t py, double x, double z) {
            // `ex` and `ez` are the distances inwards from the nearest side on each axis, so the
            // line grows into the rectangle and never beyond it. With halfX = 5, a point 4.8 from
            // the centre has ex = 0.2 and is painted at thickness 0.3.
            const double ex = halfX - std::fabs(x - cx);
            const double ez = halfZ - std::fabs(z - cz);
            if (ex >= 0.0 && ez >= 0.0 && std::min(ex, ez) <= thickness) Put(px, py, c);
        });
    }

    Picture picture;

private:
    // World coordinates of the picture's top left corner.
    double originX_;
    double originZ_;
    double scale_;
};

}  // namespace

Picture DrawSettlement(const SettlementWorld& world, size_t index, double pixelsPerUnit) {
    const Settlement& settlement = world.settlements[index];
    double halfSpan = settlement.IsCity() ? 140.0 : settlement.radius + 24.0;
    // Replaces the span chosen above instead of adding to it, so a waterfront village is drawn 340
    // units across whatever its radius.
    if (settlement.waterfrontSide != 0) halfSpan = settlement.IsCity() ? 200.0 : 170.0;  // piers reach far out
    Canvas canvas(settlement, halfSpan, pixelsPerUnit);
    const double cx = settlement.centre.WorldX();
    const double cz = settlement.centre.WorldZ();

    canvas.Region(cx - halfSpan, cx + halfSpan, cz - halfSpan, cz + halfSpan,
                  [&](int32_t px, int32_t py, double x, double z) {
                      const WorldPosition p = PositionAtWorld(x, z, 0.0f);
                      Colour c = kGrass;
                      // The index is tested first because a point outside the walk grid has no
                      // cell to read. Such points keep the grass colour unless a rule below
                      // changes it.
                      if (!settlement.walkGrid.empty() && settlement.WalkCellIndex(p) >= 0) {
                          const uint8_t cell = settlement.WalkCellValue(p);
                          c = cell == kWalkYard ? kYard : cell == kWalkStreet ? kStreetCell : kBlocked;
                      }
                      const int surface = world.StreetSurfaceAt(p);
                      // The later tests win: a field covers trodden ground, which covers a walk
                      // cell. Surface 2 is painted only where there is no walk grid, so that a
                      // city's yards and blocked cells stay visible.
                      if (surface == 2 && settlement.walkGrid.empty()) c = kPaved;
                      if (surface == 1) c = kTrodden;
                      if (world.FindFarmFieldAt(p, 0.0f)) c = kField;
                      canvas.Put(px, py, c);
                  });
    // Streets over the ground, so that a city's street plan shows on its paving.
    for (const StreetSegment& street : settlement.streets) {
        const double reach = street.width / 2.0;
        const double ax = street.a.WorldX(), az = street.a.WorldZ();
        const double bx = street.b.WorldX(), bz = street.b.WorldZ();
        const Colour colour = street.width >= 6.0f ? Colour{128, 120, 110} : street.width >= 3.0f
                                                                                 ? Colour{160, 150, 136}
                                                                                 : Colour{186, 168, 132};
        // The segment's bounding box is grown by half the width and then narrowed by the distance
        // test, which leaves a band with rounded ends. Those ends let streets that share a point
        // join without a notch.
        canvas.Region(std::min(ax, bx) - reach, std::max(ax, bx) + reach, std::min(az, bz) - reach,
                      std::max(az, bz) + reach, [&](int32_t px, int32_t py, double x, double z) {
                          if (DistanceToSegment(PositionAtWorld(x, z, 0.0f), street.a, street.b) <= reach) {
                              canvas.Put(px, py, colour);
                          }
                      });
    }
    // The list covers the whole world and is not filtered by settlement. Piers elsewhere fall
    // outside the picture and cost only an empty Region call.
    for (const StaticBox& box : world.pierBoxes) {
        canvas.Rect(box.centre.WorldX(), box.centre.WorldZ(), box.size.x / 2.0, box.size.z / 2.0, kWood);
    }
    for (const BoatMooring& boat : world.boatMoorings) {
        canvas.Rect(boat.position.WorldX(), boat.position.WorldZ(), 1.2, boat.length / 2.0, {90, 60, 40});
    }
    for (uint64_t b : settlement.buildingIndices) {
        const SettlementBuilding& building = world.buildings[b];
        // A paddock width of zero means the building has no paddock.
        if (building.paddockWidth > 0.0f) {
            canvas.Outline(building.paddockCentre.WorldX(), building.paddockCentre.WorldZ(),
                           building.paddockWidth / 2.0, building.paddockDepth / 2.0, 0.3, kWood);
        }
        canvas.Rect(building.position.WorldX(), building.position.WorldZ(), building.HalfExtentX(),
                    building.HalfExtentZ(), BuildingColour(building));
        canvas.Outline(building.position.WorldX(), building.position.WorldZ(), building.HalfExtentX(),
                       building.HalfExtentZ(), 0.3, {30, 30, 30});
        if (building.HasInterior()) {
            // The door mark comes last so that neither the fill nor the outline of its own
            // building covers it.
            const WorldPosition door = building.DoorstepPoint(-0.3f);
            canvas.Rect(door.WorldX(), door.WorldZ(), 0.7, 0.7, kDoor);
        }
    }
    for (const TravelStop& stop : world.travelStops) {
        // Stops carry the index of their settlement, so only those of the drawn one are marked.
        if (stop.settlementIndex != static_cast<int32_t>(index)) continue;
        canvas.Rect(stop.pad.WorldX(), stop.pad.WorldZ(), 1.5, 1.5, {250, 250, 0});
    }
    return canvas.picture;
}

bool WritePng(const Picture& picture, const std::string& path) {
    // Rows are packed without padding, hence a stride of three bytes for each pixel of the width.
    // stb returns 0 on failure.
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3) != 0;
}

}  // namespace vantrel::tools
