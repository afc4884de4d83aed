/*
 * Turns a building's record into plain boxes for its outside. ShapeWings cuts the footprint into
 * one or two wings, StoreyBandParts adds trim and castle corner blocks, and ShellParts joins both
 * with the extras for buildings that have no interior. Nothing is stored: the shape follows from
 * the record's fields and hashes of the id, so repeated calls agree.
 */
#include <cmath>

#include "core/math/hash.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {

// The wings meet without overlapping and together span the full width: with w = 10 and a = 1 the
// main body covers x -5 to 2.6, the side wing 2.6 to 5. The side wing is flush with the back and,
// being shallower, set back from the door face. The main body must stay first, since ShellParts
// deepens entry 0.
std::vector<BuildingWing> SettlementBuilding::ShapeWings() const {
    const float w = width;
    const float d = depth;
    if (HasInterior() && sizeClass != 3 && HashMix64(id ^ kTagShape) % 3 != 0) {
        const float a = (HashMix64(id) & 1) ? 1.0f : -1.0f;
        const float f = (HashMix64(id ^ 7) & 1) ? d * 0.55f : d * 0.7f;
        BuildingWing mainBody{-a * 0.12f * w, 0.0f, 0.76f * w, d, height, roofHeight, 1};
        BuildingWing sideWing{a * 0.38f * w, (d - f) / 2.0f, 0.24f * w, f,
                              height, std::fmin(0.26f * height, 0.55f * roofHeight), 0};
        return {mainBody, sideWing};
    }
    return {BuildingWing{0.0f, 0.0f, w, d, height, roofHeight, 1}};
}

std::vector<ShellBox> SettlementBuilding::StoreyBandParts() const {
    std::vector<ShellBox> parts;
    if (!HasInterior() || (kind != kBuildingCastle && sizeClass == 0)) return parts;
    const float w = width;
    const float d = depth;
    for (float a = 4.0f; a <= height; a += 4.0f) {
        // The band's top ends 0.03 below the storey line; a height of 8 gives bands centred at
        // 3.86 and 7.86.
        const float y = a - 0.14f;
        parts.push_back({0.0f, y, -d / 2.0f, w, 0.22f, 0.25f});
        parts.push_back({0.0f, y, d / 2.0f, w, 0.22f, 0.25f});
        parts.push_back({-w / 2.0f, y, 0.0f, 0.25f, 0.22f, d});
        parts.push_back({w / 2.0f, y, 0.0f, 0.25f, 0.22f, d});
    }
    if (kind == kBuildingCastle) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const float x = sx * (w / 2.0f - 1.2f);
                const float z = sz * (d / 2.0f - 1.2f);
                parts.push_back({x, height + 0.65f, z, 2.4f, 1.3f, 2.4f});
                for (float mx : {-0.9f, 0.9f}) {
                    for (float mz : {-0.9f, 0.9f}) parts.push_back({x + mx, height + 1.7f, z + mz, 0.6f, 0.8f, 0.6f});
                }
            }
        }
    }
    return parts;
}

std::vector<ShellBox> SettlementBuilding::ShellParts() const {
    std::vector<ShellBox> parts;
    for (const BuildingWing& wing : ShapeWings()) {
        parts.push_back({wing.x, wing.wallHeight / 2.0f, wing.z, wing.width, wing.wallHeight, wing.depth});
    }
    // Lowering the centre by half of what the size gains keeps the wall top in place: height 8 and
    // foundation 2 give a box from -2 to 8.
    if (raisedFoundation && !parts.empty()) {
        parts[0].centreY -= foundationDepth / 2.0f;
        parts[0].sizeY += foundationDepth;
    }
    if (!HasInterior()) {
        const float w = width;
        const float d = depth;
        parts.push_back({0.0f, -0.4f, 0.0f, w + 0.3f, 0.8f, d + 0.3f});
        if (raisedFoundation) {
            for (float h : {3.5f, 7.0f, 10.8f}) parts.push_back({0.0f, h, 0.0f, w + 0.2f, 0.22f, d + 0.2f});
        } else {
            parts.push_back({0.0f, 6.8f, 0.0f, w + 0.2f, 0.22f, d + 0.2f});
        }
        if (raisedFoundation && style == kGateTowerStyle) {
            parts.push_back({16.0f, 8.5f, 0.0f, 25.0f, 3.0f, d});
            for (float x = 4.5f; x < 28.0f; x += 2.5f) {
                for (float z : {0.5f - d / 2.0f, d / 2.0f - 0.5f}) parts.push_back({x, 10.55f, z, 1.2f, 1.1f, 1.0f});
            }
        }
        int nx = static_cast<int>(std::ceil(w / 2.7f));
        int nz = static_cast<int>(std::ceil(d / 2.7f));
        // At least two per side, because the spacing below divides by nx - 1 and nz - 1. A width
        // of 10 gives four, centred from -4.4 to 4.4.
        if (nx < 3) nx = 2;
        if (nz < 3) nz = 2;
        for (int i = 0; i < nz; ++i) {
            for (int j = 0; j < nx; ++j) {
                if (i != 0 && i != nz - 1 && j != 0 && j != nx - 1) continue;
                parts.push_back({0.6f - w / 2.0f + (w - 1.2f) * static_cast<float>(j) / static_cast<float>(nx - 1),
                                 height + 0.6f,
                                 0.6f - d / 2.0f + (d - 1.2f) * static_cast<float>(i) / static_cast<float>(nz - 1),
                                 1.2f, 1.2f, 1.2f});
            }
        }
    }
    for (const ShellBox& band : StoreyBandParts()) parts.push_back(band);
    return parts;
}

}  // namespace vantrel
