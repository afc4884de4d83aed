// Wild flowers: the flowers of the grass layer are picked where they stand
// and grow back a game year later. Nothing leaves the tiles' flora lists; a
// picked plant is known by its seed, and the scene and the targeting leave it
// out until its regrowth time.
#include <algorithm>
#include <map>
#include <string>

#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/decoration_lookup.h"
#include "content/catalogue/flower_catalogue.h"
#include "content/dressing/flora/tile_flora.h"
#include "content/dressing/flora/tile_vegetation.h"
#include "core/world/interaction.h"
#include "core/world/query_filter.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr double kFlowerRegrowthSeconds = 31104000.0;  // one game year of 360 days
constexpr size_t kMaxHarvestHistory = 262144;
constexpr float kFlowerReach = 2.5f;
// A plant the view can pick lies within this of the eye: along the ray by at
// most the reach and 0.1 past a hit, across it by at most the plant's 0.4
// radius (2.63), with room to spare.
constexpr float kFlowerPickRange = 3.0f;

// The catalogued flower a grass-layer plant shows, or null for grass.
const FlowerVariant* FlowerOf(const FloraInstance& plant) {
    const DecorationAsset* asset = FloraPickListEntry(0, plant.variant);
    return asset != nullptr ? FindFlowerByDecorationId(asset->id) : nullptr;
}

// How far the eye's local coordinate lies from a tile `span` (-1, 0 or 1)
// tiles along its axis, 0 inside it.
float GapToTile(float local, int64_t span) {
    if (span == 0) return 0.0f;
    return std::max(0.0f, span > 0 ? 64.0f - local : local + 64.0f);
}

// Whether the tile can hold a plant within kFlowerPickRange of the eye: its
// plants stand within its square. Most resident tiles are far, and this
// spares testing each of their plants.
bool TileInPickRange(TileCoord coord, const WorldPosition& eye) {
    // An eye off its tile's square is not measured: every tile is tested.
    if (!(eye.localX >= -64.0f && eye.localX < 64.0f && eye.localZ >= -64.0f && eye.localZ < 64.0f)) return true;
    // The tile span, -1 to 1, or false beyond (in unsigned arithmetic, which
    // cannot overflow).
    const auto span = [](int64_t tile, int64_t eyeTile, int64_t& out) {
        const uint64_t up = static_cast<uint64_t>(tile) - static_cast<uint64_t>(eyeTile);
        if (up > 1 && up != ~uint64_t{0}) return false;
        out = up == ~uint64_t{0} ? -1 : static_cast<int64_t>(up);
        return true;
    };
    int64_t dx = 0, dz = 0;
    if (!span(coord.x, eye.tileX, dx) || !span(coord.z, eye.tileZ, dz)) return false;
    const float gx = GapToTile(eye.localX, dx), gz = GapToTile(eye.localZ, dz);
    return gx * gx + gz * gz <= kFlowerPickRange * kFlowerPickRange;
}

}  // namespace

bool GameSession::IsFlowerHarvested(uint64_t seed) const {
    const auto regrowth = refinement.flowerRegrowth.find(seed);
    if (regrowth != refinement.flowerRegrowth.end()) return AbsoluteGameTime() < regrowth->second;
    return harvestedFlowers.count(seed) != 0;
}

const FloraInstance* GameSession::TargetedFlower() {
    if (currentInterior || vitals.health <= 0 || horse.mounted) return nullptr;
    const Entity* body = world.FindEntity(playerId);
    if (body == nullptr) return nullptr;
    const ViewPose pose{body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw};
    const Ray ray = MakeViewRay(pose, body->position.Tile());
    float reach = kFlowerReach;
    RayHit hit;
    if (world.RayCast(ray, kFlowerReach, hit, MakeQueryFilter(ActivePlayerEntityId(), QueryMode::Solid)))
        reach = hit.distance + 0.1f;

    const FloraInstance* target = nullptr;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) {
        if (!TileInPickRange(coord, body->position)) continue;
        for (const FloraInstance& plant : tile.flora[0].instances) {
            // The ray's test first: it rules out nearly every plant, and
            // costs less than looking the plant up.
            WorldPosition aim = plant.position;
            aim.localY += std::min(plant.height * 0.5f, 0.3f);
            Vec3 d;
            if (!body->position.DeltaTo(aim, d)) continue;
            const float along = ray.dirX * d.x + ray.dirY * d.y + ray.dirZ * d.z;
            if (along < 0.0f || along > reach) continue;
            const float r = std::clamp(plant.width * 0.3f, 0.16f, 0.4f);
            if (r * r < d.x * d.x + d.y * d.y + d.z * d.z - along * along) continue;
            if (IsFlowerHarvested(plant.seed) || FlowerOf(plant) == nullptr) continue;
            target = &plant;
            reach = along;
        }
    }
    return target;
}

bool GameSession::HarvestFlower() {
    const double now = AbsoluteGameTime();
    for (auto it = refinement.flowerRegrowth.begin(); it != refinement.flowerRegrowth.end();) {
        if (it->second > now) {
            ++it;
            continue;
        }
        harvestedFlowers.erase(it->first);
        it = refinement.flowerRegrowth.erase(it);
    }
    const FloraInstance* target = TargetedFlower();
    if (target == nullptr) return ShowErrorNotice("No harvestable flower in reach.");
    const FlowerVariant* flower = FlowerOf(*target);
    if (flower == nullptr || IsFlowerHarvested(target->seed)) return ShowErrorNotice("This flower was already collected.");
    if (harvestedFlowers.size() >= kMaxHarvestHistory && harvestedFlowers.count(target->seed) == 0)
        return ShowErrorNotice("Harvest history limit reached.");
    std::string error;
    if (!GiveItem(flower->item_id, 1, error)) return ShowErrorNotice(error);
    harvestedFlowers.insert(target->seed);
    refinement.flowerRegrowth[target->seed] = now + kFlowerRegrowthSeconds;
    statusMessage = std::string("Collected ") + flower->display_name;
    statusTimer = 3.0f;
    return true;
}

std::map<std::string, int32_t> GameSession::CountAvailableFlowers(TileCoord centre) {
    std::map<std::string, int32_t> counts;
    auto count = [&](const std::vector<FloraInstance>& plants) {
        for (const FloraInstance& plant : plants) {
            if (IsFlowerHarvested(plant.seed)) continue;
            if (const FlowerVariant* flower = FlowerOf(plant)) ++counts[flower->item_id];
        }
    };
    for (int64_t dz = -1; dz <= 1; ++dz) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            const TileCoord tile{centre.x + dx, centre.z + dz};
            if (const ResidentTile* resident = streamer.FindResidentTile(tile)) {
                count(resident->flora[0].instances);
                continue;
            }
            // Built as the tile worker would build it, so the count does not
            // depend on which tiles happen to be loaded.
            MacroWorld& macro = GetMacroWorld();
            const std::shared_ptr<const WorldSites>& layout = civilisationActive ? GetWorldSites() : sites;
            count(PrepareTileVegetation(macro, layout.get(), tile).flora[0].instances);
        }
    }
    for (const InventoryEntry& entry : inventory.List()) {
        const ItemInstance* item = itemStore.Find(entry.id);
        if (item == nullptr || FindFlowerByItemId(item->definitionId) == nullptr) continue;
        counts[item->definitionId] += static_cast<int32_t>(item->quantity);
    }
    return counts;
}

}  // namespace vantrel
