#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vantrel {

// The fields of a settlement building that choose its surface textures. The
// settlement code fills it from its building record.
struct BuildingSurfaceKey {
    int32_t kind = 0;            // 0 house, 1 shop, 2 inn, 3 temple, 4 guild hall, 5 castle
    int32_t guild_kind = 0;      // for a guild hall, 1 marks the mages' guild
    bool no_interior = false;    // structures without an enterable interior
    uint32_t style_variant = 0;  // read modulo 3
};

// "pack/<name>" for a building surface: "wall", "interior", "floor",
// "ceiling", "door", "window"; any other text (the shells ask "roof") selects
// the roof. Surface texts compare exactly. Kinds outside 0-5 are not made.
std::string BuildingSurfaceTexture(const BuildingSurfaceKey& building, std::string_view surface);

// "pack/<name>" for a dungeon surface by style (0 cave, 1 mine, 2 crypt,
// 3 abandoned fort; clamped into that range): "wall", "floor", "ceiling",
// "door"; any other text (the entrance asks "exterior") the outer wall.
std::string DungeonSurfaceTexture(int32_t style, std::string_view surface);

// Plain material names ("stone", "settlement_wall4", "dungeon_floor2",
// "city_9", ...) to pack aliases of the texture-pack manifest: 59 entries.
// Built on first call, then read-only from any thread.
const std::map<std::string, std::string, std::less<>>& SurfaceMaterialPackMap();

// Whether a texture name (a manifest alias or a material name) is drawn
// clamped. Unknown names are not.
bool IsClampedPackTexture(std::string_view name);

}  // namespace vantrel
