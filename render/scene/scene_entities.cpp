#include "render/scene/scene_entities.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/art/sprite_keys.h"
#include "content/catalogue/decoration_lookup.h"
#include "content/rocks/rock_entity.h"
#include "core/tuning/actor_tuning.h"
#include "core/world/world.h"
#include "core/world/world_effects.h"
#include "render/effects/visual_effects.h"
#include "render/far/far_fade.h"
#include "render/resources/render_resources.h"
#include "render/scene/building_exterior_drawing.h"
#include "render/scene/camera_pose.h"
#include "render/scene/entity_geometry_cache.h"
#include "render/scene/geometry_sink.h"
#include "render/scene/lit_box.h"
#include "render/scene/rock_drawing.h"
#include "sites/settlement/settlement_entity.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

constexpr Rgb kWhite{1.0f, 1.0f, 1.0f};

bool IsCulledBySize(const std::string& id) {
    return id == "port_dock" || id == "world_window" || id == "world_window_frame" || id == "world_dressing_table";
}

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float BuildingRadius(const SettlementEntity& s) {
    float r = Length(s.scale) / 2.0f + 2.0f;
    const float h = s.Building().height;
    for (const BuildingWing& w : s.Wings()) {
        const float dx = std::fabs(w.x) + w.width / 2.0f;
        const float dz = std::fabs(w.z) + w.depth / 2.0f;
        const float dy = std::max(w.wallHeight + w.roofHeight - h / 2.0f, h / 2.0f) + 2.0f;
        r = std::max(r, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return r;
}

// One sprite of the frame: a quad upright in the camera tile's frame.
struct SpriteQuad {
    GLuint texture;  // 0 draws untextured
    bool translucent;  // a lamp flame, whose edges blend
    Rgb colour;
    float u0, u1, v0, v1;
    Vec3 bottomLeft, topRight;  // the other corners share their heights
};

// The sprites of a frame, drawn after the other entities one texture at a
// time. A bind, a matrix and a draw per sprite cost the software renderer's
// main thread more than the sprites' pixels. The texels of townspeople,
// creatures and decorations are opaque or below the alpha test's threshold,
// so under the depth test their order among the opaque rest leaves the same
// pixels. The lamp flames' edges blend: they come last, over everything
// that stands behind them.
class SpriteBatch {
public:
    void Add(const SpriteQuad& quad) { quads_.push_back(quad); }
    void Draw() {
        if (quads_.empty()) return;
        std::stable_sort(quads_.begin(), quads_.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
            return a.translucent != b.translucent ? b.translucent : a.texture < b.texture;
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        for (size_t i = 0; i < quads_.size();) {
            const GLuint texture = quads_[i].texture;
            glBindTexture(GL_TEXTURE_2D, texture);
            if (texture == 0) {
                glDisable(GL_TEXTURE_2D);
            } else {
                glEnable(GL_TEXTURE_2D);
            }
            glBegin(GL_QUADS);
            for (; i < quads_.size() && quads_[i].texture == texture; ++i) {
                const SpriteQuad& q = quads_[i];
                glColor4f(q.colour[0], q.colour[1], q.colour[2], 1.0f);
                glTexCoord2f(q.u0, q.v0), glVertex3f(q.bottomLeft.x, q.bottomLeft.y, q.bottomLeft.z);
                glTexCoord2f(q.u0, q.v1), glVertex3f(q.bottomLeft.x, q.topRight.y, q.bottomLeft.z);
                glTexCoord2f(q.u1, q.v1), glVertex3f(q.topRight.x, q.topRight.y, q.topRight.z);
                glTexCoord2f(q.u1, q.v0), glVertex3f(q.topRight.x, q.bottomLeft.y, q.topRight.z);
            }
            glEnd();
        }
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
    }

private:
    std::vector<SpriteQuad> quads_;
};

// Whether every plant of a tile's layer stands beyond `limit` (plus its
// half width) of the camera: the grass, rocks and bushes of most resident
// tiles, which are then neither sorted nor placed. The bound is the plants'
// own reach from the tile centre (a plant filed under another tile keeps
// the layer in); the metre of margin covers the rounding of placing each.
bool OutOfReach(const std::vector<FloraInstance>& instances, TileCoord tile, TileCoord cameraTile,
                const CameraPose& pose, float limit) {
    if (instances.empty()) return true;
    float reach = 0.0f;
    for (const FloraInstance& f : instances) {
        if (f.position.tileX != tile.x || f.position.tileZ != tile.z) return false;
        const float foot = std::max(std::fabs(f.position.localX), std::fabs(f.position.localZ));
        reach = std::max(reach, foot + f.width / 2.0f);
    }
    const float cx = static_cast<float>(static_cast<double>(tile.x - cameraTile.x) * 128.0);
    const float cz = static_cast<float>(static_cast<double>(tile.z - cameraTile.z) * 128.0);
    const float dx = std::max(std::fabs(pose.x - cx) - reach, 0.0f);
    const float dz = std::max(std::fabs(pose.z - cz) - reach, 0.0f);
    return dx * dx + dz * dz > (limit + 1.0f) * (limit + 1.0f);
}

float EffectsClock(const World& world) {
    const auto* block = dynamic_cast<const EffectsBlock*>(world.effects.get());
    return block != nullptr ? block->clock : 0.0f;
}

// The entity's turns as the scene applies them; a turn by 0 is the
// identity and skipped.
void TurnLikeEntity(const Entity& e) {
    if (e.roll != 0.0f) glRotatef(e.roll, 0, 0, 1);
    if (e.yaw != 0.0f) glRotatef(e.yaw, 0, 1, 0);
    if (e.pitch != 0.0f) glRotatef(e.pitch, 1, 0, 0);
}

// A kind-1 entity's white box in its own frame (the caller installs the
// entity's place and turns), lit per corner at its world position.
void EmitEntityBox(const Entity& e, bool packTexture, const SceneLighting& lighting, GeometrySink& sink) {
    const LitBoxShape box{-e.scale.x / 2.0f, -e.scale.z / 2.0f, e.scale.x / 2.0f, e.scale.z / 2.0f, e.scale.y / 2.0f};
    const BoxTexturing texturing = packTexture           ? BoxTexturing::Stretched
                                   : e.visual.spriteFlag ? BoxTexturing::WorldAligned
                                                         : BoxTexturing::PerFace;
    const Vec3 origin{static_cast<float>(e.position.WorldX()), e.position.localY,
                      static_cast<float>(e.position.WorldZ())};
    EmitLitBox(box, -e.scale.y / 2.0f, kWhite, lighting,
               Mat3::NormalMatrix(e.pitch, e.yaw, e.roll, e.scale.x, e.scale.y, e.scale.z), origin, texturing, e.yaw,
               sink);
}

// The lit night glass of a window, both faces just before the box's, in
// the window's frame, with the glass state set by the caller.
void EmitNightGlass(const Entity& e) {
    const float hx = e.scale.x / 2.0f, hy = e.scale.y / 2.0f;
    glBegin(GL_QUADS);
    for (float z : {-(e.scale.z / 2.0f + 0.001f), e.scale.z / 2.0f + 0.001f}) {
        glTexCoord2f(0, 0), glVertex3f(-hx, -hy, z);
        glTexCoord2f(1, 0), glVertex3f(hx, -hy, z);
        glTexCoord2f(1, 1), glVertex3f(hx, hy, z);
        glTexCoord2f(0, 1), glVertex3f(-hx, hy, z);
    }
    glEnd();
}

}  // namespace

float HorseFacingShare(int facing) {
    static constexpr float kVisible[8] = {410.0f, 410.0f, 405.0f, 420.0f, 402.5f, 408.5f, 398.5f, 405.5f};
    return kVisible[((facing % 8) + 8) % 8] / 443.5f;
}

uint32_t DrawSceneEntities(const World& world, const Entity* camera, const CameraPose& pose, const ViewVolume& volume,
                       const SceneLighting& lighting, RenderResources& resources) {
    const TileCoord cameraTile = camera != nullptr ? camera->position.Tile() : TileCoord{};
    // The lit boxes come from the cache's lists, drawn first: they are
    // opaque and tested with GL_LESS, so their order among the rest changes
    // no pixel but those under the blended edges of sprites, which now blend
    // over them. So are the buildings drawn solid, after them. The rest is
    // drawn after them in the world's order.
    EntityGeometryCache& cache = resources.EntityGeometry();
    cache.BeginFrame(cameraTile, resources.TextureGeneration(), lighting);
    std::vector<Entity*> rest;
    for (const auto& owned : world.Entities()) {
        Entity& e = *owned;
        if (e.retired || e.visual.kind == 0) continue;
        Vec3 p;
        if (!e.position.InTileFrame(cameraTile, p)) continue;
        if (e.visual.kind == 1 && e.definitionId != "night_lamp_flame") {
            cache.AddBox(e);
            continue;
        }
        if (e.visual.kind == kVisualKindSettlementStructure) {
            if (const auto* building = dynamic_cast<const SettlementEntity*>(&e)) {
                // A building the screen door hides wholly leaves no pixel;
                // one it hides not at all is drawn with its cell.
                const StippleCover cover = StippleCoverFor(BuildingFadeAlpha(building->Building().id), true);
                cache.AddBuilding(*building, BuildingRadius(*building), cover == StippleCover::All);
                if (cover != StippleCover::Door) continue;
            }
        }
        if (e.visual.kind == kVisualKindRock) cache.AddRock(e);
        rest.push_back(&e);
    }
    uint32_t drawn = cache.DrawBoxes(pose, volume, lighting, resources);
    drawn += cache.DrawBuildings(volume, lighting, resources);

    GlGeometrySink sink(resources);
    SpriteBatch sprites;
    for (size_t slot = 0; slot < rest.size(); ++slot) {
        Entity& e = *rest[slot];
        const EntityVisual& visual = e.visual;
        // Tuning scales and lifts sprites only.
        const bool spriteKind = visual.kind == 6 || visual.kind == 7;
        const SpriteTuning tuning = spriteKind ? CreatureSpriteTuning(e) : SpriteTuning{};
        const float spriteWidth = visual.spriteWidth * tuning.scale;
        const float spriteHeight = visual.spriteHeight * tuning.scale;
        const float spriteOffsetY = visual.spriteOffsetY + tuning.lift;
        Vec3 p;
        if (!e.position.InTileFrame(cameraTile, p)) continue;
        const int kind = visual.kind;
        if (IsCulledBySize(e.definitionId) && !IsInViewCone(volume, p, Length(e.scale) / 2.0f)) continue;
        const auto* building = kind == kVisualKindSettlementStructure ? dynamic_cast<const SettlementEntity*>(&e) : nullptr;
        const float buildingRadius = building != nullptr ? BuildingRadius(*building) : 0.0f;
        if (building != nullptr && !IsInViewCone(volume, p, buildingRadius)) continue;
        const bool sprite = kind == 6 || kind == 7;
        const bool isFlame = e.definitionId == "night_lamp_flame";
        const float anchor = 0.0f;
        if (sprite) {
            const float centreY = p.y + spriteOffsetY + anchor + (0.5f - anchor) * spriteHeight;
            if (!IsInViewCone(volume, {p.x, centreY, p.z}, std::hypot(spriteWidth, spriteHeight) / 2.0f)) {
                continue;
            }
        }
        if (isFlame && !(lighting.nightLightFactor > 0.0f)) continue;
        // A rock lies wholly within its scale's length of its origin, which
        // stands inside its bounds: outside the view it leaves no pixel.
        if (kind == kVisualKindRock && !IsInViewCone(volume, p, Length(e.scale))) continue;

        const float wx = static_cast<float>(e.position.WorldX());
        const float wz = static_cast<float>(e.position.WorldZ());
        const float wy = e.position.localY;
        // The lights gathered at the entity and its normal matrix, for the
        // kinds that shade with them.
        const auto local = [&] { return lighting.AccumulatePointLights(wx, wy, wz); };
        const auto normals = [&] { return Mat3::NormalMatrix(e.pitch, e.yaw, e.roll, e.scale.x, e.scale.y, e.scale.z); };

        // The texture's name: the visual's material but for flames and
        // creatures, whose names are made here.
        std::string made;
        const std::string* texture = &visual.material;
        int facing = 0;
        float share = 1.0f;
        if (isFlame) {
            made = VfxFrameTextureName(0, VfxFrameAt(0, EffectsClock(world)));
            texture = &made;
        } else if (kind == 7) {
            const Vec3 toCamera{pose.x - p.x, pose.y - p.y, pose.z - p.z};
            facing = SpriteFacingIndex(visual.spriteFacing, toCamera, e.visual.spriteState);
            if (visual.spriteSet == "horse") {
                made = "horse_idle";
                share = HorseFacingShare(facing);
            } else {
                made = CreatureSpriteKey(visual.spriteSet, visual.animationClip, visual.animationTime, facing);
            }
            texture = &made;
        }
        // By the entity's place in the list: the world's order changes only
        // when entities come and go.
        const GLuint id = cache.Texture(slot, *texture, resources);
        if (sprite) {
            float rx = 0.0f, rz = 0.0f;
            SpriteRight(pose, p, rx, rz);
            const DecorationAsset* asset = FindDecorationAsset(visual.material);
            const float w = spriteWidth;
            const float s = asset != nullptr ? (0.5f - asset->pivot_x) * w : 0.0f;
            const float h = spriteHeight * share;
            const Vec3 at{p.x + rx * s, p.y + spriteOffsetY + anchor, p.z + rz * s};
            Rgb colour = kWhite;
            if (!isFlame) {
                colour = kind == 6 ? ShadeColour({visual.tint[0], visual.tint[1], visual.tint[2]}, {0, 1, 0}, local())
                                   : lighting.ShadeSprite({visual.tint[0], visual.tint[1], visual.tint[2]}, wx,
                                                          wy + e.scale.y / 2.0f, wz);
            }
            float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
            if (kind == 7 && visual.spriteSet == "horse") {
                const int column = facing % 4, row = facing / 4;
                u0 = column / 4.0f, u1 = (column + 1) / 4.0f;
                v0 = (2.0f - row - share) / 2.0f, v1 = (2.0f - row) / 2.0f;
            }
            const float hw = w / 2.0f;
            sprites.Add({id, isFlame, colour, u0, u1, v0, v1, {at.x - rx * hw, at.y - anchor * h, at.z - rz * hw},
                         {at.x + rx * hw, at.y + (1.0f - anchor) * h, at.z + rz * hw}});
            ++drawn;
            continue;
        }
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        TurnLikeEntity(e);
        if (kind != 1 && kind != 8 && kind != 9) glScalef(e.scale.x, e.scale.y, e.scale.z);
        glBindTexture(GL_TEXTURE_2D, id);
        if (id == 0) {
            glDisable(GL_TEXTURE_2D);
        } else {
            glEnable(GL_TEXTURE_2D);
        }

        if (building != nullptr) {
            SetStippleOpacity(BuildingFadeAlpha(building->Building().id), true);
            cache.DrawBuilding(*building, buildingRadius, lighting, resources);
            EndStippleOpacity();
        } else if (kind == 2) {
            const int n = std::max(1, static_cast<int>(std::ceil(e.scale.x / 4.0f)));
            const int m = std::max(1, static_cast<int>(std::ceil(e.scale.z / 4.0f)));
            const Direction normal = normals().TransformDirection({0, 1, 0});
            const Rgb base{0.67f, 0.71f, 0.69f};
            const SceneLighting::Diffuse diffuse = lighting.SkyDiffuse(normal);
            glBegin(GL_QUADS);
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < n; ++j) {
                    const float us[4] = {static_cast<float>(j) / n, static_cast<float>(j + 1) / n,
                                         static_cast<float>(j + 1) / n, static_cast<float>(j) / n};
                    const float vs[4] = {static_cast<float>(i) / m, static_cast<float>(i) / m,
                                         static_cast<float>(i + 1) / m, static_cast<float>(i + 1) / m};
                    for (int k = 0; k < 4; ++k) {
                        const Rgb c = lighting.ShadeWith(
                            base, lighting.AccumulatedAmbient(wx + (us[k] - 0.5f) * e.scale.x, wy, wz + (vs[k] - 0.5f) * e.scale.z),
                            diffuse);
                        glColor3f(c[0], c[1], c[2]);
                        glTexCoord2f(us[k] * e.scale.x / 2.0f, vs[k] * e.scale.z / 2.0f);
                        glVertex3f(us[k] - 0.5f, 0.0f, vs[k] - 0.5f);
                    }
                }
            }
            glEnd();
        } else if (kind == 1) {
            EmitEntityBox(e, IsPackTexture(*texture), lighting, sink);
            sink.Flush();
        } else if (kind == kVisualKindRock) {
            if (const auto* rock = dynamic_cast<const RockEntity*>(&e)) cache.DrawRock(*rock, lighting, resources);
        } else {
            const Rgb base = kind == 3 ? Rgb{0.94f, 0.57f, 0.23f} : Rgb{visual.tint[0], visual.tint[1], visual.tint[2]};
            EmitLitBox(LitBoxShape{}, -0.5f, base, local(), normals(), {}, IsPackTexture(*texture)
                                                                        ? BoxTexturing::Stretched
                                                                        : BoxTexturing::PerFace,
                       0.0f, sink);
            sink.Flush();
        }

        if (e.definitionId == "world_window" && lighting.nightLightFactor > 0.0f) {
            const GLuint glass = resources.TextureByName(visual.material + "/night_glass");
            if (glass != 0) {
                BeginNightGlass();
                glBindTexture(GL_TEXTURE_2D, glass);
                glColor4f(1.0f, 1.0f, 1.0f, lighting.nightLightFactor);
                EmitNightGlass(e);
                EndNightGlass();
            }
        }
        glPopMatrix();
        ++drawn;
    }
    sprites.Draw();
    cache.EndFrame();
    return drawn;
}

uint32_t DrawWildernessFlora(const TileStreamer& tiles, const Entity* camera, const CameraPose& pose,
                         const ViewVolume& volume, const SceneLighting& lighting, RenderResources& resources,
                         const std::function<bool(uint64_t seed)>& picked) {
    if (tiles.Macro() == nullptr) return 0;
    uint32_t drawn = 0;
    const TileCoord cameraTile = camera != nullptr ? camera->position.Tile() : TileCoord{};
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    const Rgb colour = ShadeColour(kWhite, {0, 1, 0}, lighting);
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
    const float limits[4] = {100.0f, 160.0f, 220.0f, volume.farDistance};
    // Every plant's picture is in the foliage atlas: the plants of tiles
    // drawn solid are one draw, layer by layer, each tile's in placement
    // order. The trees' screen door changes with each tile's fade:
    // each fading tile's trees come after, in a draw of their own; a tile
    // faded out is left out. Opaque alpha-tested quads under the depth test
    // leave the same pixels in either order.
    glBindTexture(GL_TEXTURE_2D, resources.FoliageAtlas());
    bool open = false;
    float doorOpacity = -1.0f;  // a fading tile's, while its trees are drawn
    bool door = false;
    const auto quad = [&](const FloraInstance& f, uint64_t layer) {
        if (layer == 0 && picked && picked(f.seed)) return;
        Vec3 p;
        if (!f.position.InTileFrame(cameraTile, p)) return;
        const float w = f.width, h = f.height;
        const float dx = p.x - pose.x, dz = p.z - pose.z;
        const float reach = w / 2.0f + limits[layer];
        if (dx * dx + dz * dz > reach * reach) return;
        const DecorationAsset* asset = FloraPickListEntry(layer, f.variant);
        float rx = 0.0f, rz = 0.0f;
        SpriteRight(pose, p, rx, rz);
        if (asset != nullptr) {
            p.y -= (1.0f - asset->pivot_y) * h;
            const float shift = (0.5f - asset->pivot_x) * w;
            p.x += rx * shift;
            p.z += rz * shift;
        }
        if (!IsInViewCone(volume, {p.x, p.y + h / 2.0f, p.z}, std::hypot(w, h) / 2.0f)) return;
        // A draw begun only at its first quad spares the software renderer
        // a draw when nothing is in view.
        if (!open) {
            if (doorOpacity >= 0.0f) {
                // The screen door stays on from one fading tile to the
                // next, its level changed: switching it off and on costs
                // the software renderer a state change each time.
                SetStippleOpacity(doorOpacity, true);
                door = true;
            }
            glBegin(GL_QUADS);
            open = true;
        }
        const float hw = w / 2.0f;
        const AtlasRect r = resources.FoliageRect(layer, f.variant);
        ++drawn;
        glTexCoord2f(r.u0, r.v0), glVertex3f(p.x - rx * hw, p.y, p.z - rz * hw);
        glTexCoord2f(r.u0, r.v1), glVertex3f(p.x - rx * hw, p.y + h, p.z - rz * hw);
        glTexCoord2f(r.u1, r.v1), glVertex3f(p.x + rx * hw, p.y + h, p.z + rz * hw);
        glTexCoord2f(r.u1, r.v0), glVertex3f(p.x + rx * hw, p.y, p.z + rz * hw);
    };
    const auto close = [&] {
        if (open) glEnd();
        open = false;
    };
    std::vector<std::pair<TileCoord, const ResidentTile*>> resident;
    for (const auto& [coord, tile] : tiles.ResidentTiles()) resident.emplace_back(coord, &tile);
    std::vector<StippleCover> covers(resident.size(), StippleCover::All);
    std::vector<bool> treesInReach(resident.size(), false);
    // A tile's plants of a layer in placement order, but those beyond the
    // layer's pick list, which are never drawn.
    const auto plants = [&](size_t t, uint64_t layer) {
        const uint32_t assets = FloraPickListSize(layer);
        for (const FloraInstance& f : resident[t].second->flora[layer].instances) {
            if (f.variant < assets) quad(f, layer);
        }
    };
    EndStippleOpacity();
    for (uint64_t layer = 0; layer < 4; ++layer) {
        for (size_t t = 0; t < resident.size(); ++t) {
            if (layer == 3) covers[t] = StippleCoverFor(TileFadeAlpha(resident[t].first), true);
            if (covers[t] == StippleCover::None ||
                OutOfReach(resident[t].second->flora[layer].instances, resident[t].first, cameraTile, pose, limits[layer])) {
                continue;
            }
            if (layer == 3) treesInReach[t] = true;
            if (covers[t] == StippleCover::All) plants(t, layer);
        }
    }
    close();
    // The fading tiles' trees.
    for (size_t t = 0; t < resident.size(); ++t) {
        if (covers[t] != StippleCover::Door || !treesInReach[t]) continue;
        doorOpacity = TileFadeAlpha(resident[t].first);
        plants(t, 3);
        close();
    }
    if (door) EndStippleOpacity();
    glDisable(GL_ALPHA_TEST);
    return drawn;
}

}  // namespace vantrel
