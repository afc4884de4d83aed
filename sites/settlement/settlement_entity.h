#pragma once

#include <vector>

#include "core/world/collision_shapes.h"
#include "sites/building/building_shell.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

// The outdoor entity of one settlement building: a turned box collider around
// its walls and roof, its shell boxes as collision parts, and gabled roofs
// that support, block and stop rays. Lives in the outdoor World while the
// building's tile is resident; main thread only, like every entity.
class SettlementEntity : public StructureCollider {
public:
    explicit SettlementEntity(const SettlementBuilding& building);

    const SettlementBuilding& Building() const { return building_; }
    const std::vector<BuildingWing>& Wings() const { return wings_; }
    const std::vector<ShellBox>& ShellBoxes() const { return shell_; }

    // The shell boxes relative to the entity's position (raised by half the
    // wall height above the floor).
    const std::vector<PartBox>& PartBoxes() const override { return parts_; }
    bool ShapeBounds(TileCoord reference, Aabb& out) const override;
    // True when the cylinder reaches up from below into a roof above its
    // eaves (never for a body standing on the roof), or meets one of the
    // shell's boxes: walls, plinth, bands, battlements and turrets.
    bool BlocksCylinder(const WorldPosition& bottomCentre, float radius, float height) const override;
    // The highest roof point under the disc: floor + wall height at an eave,
    // + roof height over the ridge. False for a structure without an
    // interior, or when no wing lies under the disc.
    bool GroundHeightAt(const WorldPosition& p, float radius, float& height) const override;
    // The nearest hit of the ray on a roof slope or gable end within
    // maxDistance (the walls are the part boxes' business).
    bool SweepCircle(const Ray& ray, float maxDistance, RayHit& hit) const override;

private:
    // Building-local x and z of a world position.
    void ToLocal(const WorldPosition& p, double& lx, double& lz) const;
    // Roof top under the disc and whether any wing lies under it.
    bool RoofTop(double lx, double lz, float radius, float& top) const;

    SettlementBuilding building_;
    std::vector<BuildingWing> wings_;
    std::vector<ShellBox> shell_;
    std::vector<PartBox> parts_;
};

}  // namespace vantrel
