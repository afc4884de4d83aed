#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_geometry.h"

namespace vantrel {

// Directions inside a layout: 0 toward -z, 1 toward +x, 2 toward +z, 3 toward
// -x, 4 up, 5 down. A socket mask holds bit d for each horizontal direction d.
inline constexpr int32_t kDirectionUp = 4;
inline constexpr int32_t kDirectionDown = 5;

// Plane steps of the horizontal directions 0..3.
inline constexpr int32_t kDirectionDx[4] = {0, 1, 0, -1};
inline constexpr int32_t kDirectionDz[4] = {-1, 0, 1, 0};

// 0..3 -> (d + 2) mod 4; 4 <-> 5.
int32_t OppositeDirection(int32_t direction);

// Turns (x, y, z) about the vertical axis by r quarter turns (r taken mod 4):
// r = 1 gives (-z, y, x). A horizontal direction d turns into (d + r) mod 4.
void RotateQuarterTurns(float& x, float& y, float& z, int32_t r);

// Dungeon levels are stacked 16 units apart: level n lies at y = -16 n.
inline constexpr float kDungeonLevelSpacing = 16.0f;

// An axis-aligned floor rectangle in a module's own frame (units).
struct FloorRect {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;

    friend bool operator==(const FloorRect&, const FloorRect&) = default;
};

enum class DungeonConnector : int32_t {
    Passage = 0,   // horizontal, through a wall
    Vertical = 1,  // a lift between levels
};

// Where a module may link to a neighbour. Positions are in the module's own
// frame inside the catalogue, in the layout frame inside a placed module.
struct DungeonSocket {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t direction = 0;
    float width = 3.5f;
    float height = 4.0f;
    DungeonConnector connector = DungeonConnector::Passage;
    int32_t target = -1;  // index of the linked module, -1 while free

    friend bool operator==(const DungeonSocket&, const DungeonSocket&) = default;
};

enum class DungeonModuleKind : int32_t {
    Entrance = 0,
    StraightCorridor = 1,
    CornerCorridor = 2,
    TJunction = 3,
    FourWay = 4,
    SmallChamber = 5,
    MediumChamber = 6,
    LargeChamber = 7,
    BrokenCavern = 8,
    DeadEnd = 9,
    TerminalChamber = 10,
    DescendingLift = 11,
    AscendingLift = 12,
};

inline constexpr int32_t kDungeonModuleKindCount = 13;

// One row of the prefab module catalogue. Every prefab occupies a 20 x 20
// cell with its passage sockets on the middle of the cell's sides.
struct DungeonModuleDefinition {
    DungeonModuleKind kind = DungeonModuleKind::Entrance;
    std::string name;
    std::vector<FloorRect> floorRects;
    std::vector<DungeonSocket> sockets;
};

// The catalogue row of a kind (0..12). Built once on first use, thread-safe,
// alive for the whole run. Throws std::out_of_range for other kinds.
const DungeonModuleDefinition& DungeonModuleCatalogue(int32_t kind);

// A placed module of a layout.
struct DungeonModule {
    std::vector<FloorRect> floorRects;  // constructed layouts only, module frame
    float height = 4.0f;                // ceiling height above the module's floor
    bool room = false;                  // made from a constructed room
    int32_t id = 0;                     // index + 1
    DungeonModuleKind kind = DungeonModuleKind::Entrance;
    float x = 0.0f;  // centre, layout frame; y = -16 x level
    float y = 0.0f;
    float z = 0.0f;
    int32_t rotation = 0;  // quarter turns 0..3
    int32_t level = 0;
    int32_t depth = -1;  // links from module 0, breadth first; -1 until computed
    bool onMainPath = false;
    std::vector<DungeonSocket> sockets;  // layout frame

    friend bool operator==(const DungeonModule&, const DungeonModule&) = default;
};

// One square cell of a constructed layout.
struct DungeonLayoutCell {
    int32_t x = 0;
    int32_t z = 0;
    int32_t level = 0;
    int32_t module = 0;   // module index
    float height = 4.0f;  // ceiling height

    friend bool operator==(const DungeonLayoutCell&, const DungeonLayoutCell&) = default;
};

// Cell index key: compared by x, then z, then level.
using DungeonCellKey = std::tuple<int32_t, int32_t, int32_t>;

// Mesh data a dungeon interior may prepare; no generator fills it.
struct DungeonPreparedMeshPart {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    friend bool operator==(const DungeonPreparedMeshPart&, const DungeonPreparedMeshPart&) = default;
};

// The underground plan of one dungeon site: modules linked by sockets, level
// by level. Owns its lists; held by value or through an owning pointer, used
// on the main thread.
struct DungeonLayout {
    int32_t version = 1;  // 1 prefab; 2 or 3 constructed
    std::vector<DungeonLayoutCell> cells;
    std::map<DungeonCellKey, int32_t> cellIndex;
    uint64_t siteId = 0;
    uint64_t seed = 0;
    int32_t style = 0;  // the site's DungeonKind
    int32_t levelCount = 1;
    int32_t tail = -1;  // the terminal chamber ending the main path
    int32_t deadEndCount = 0;
    int32_t loopCount = 0;
    std::vector<DungeonPreparedMeshPart> preparedMeshParts;
    std::vector<DungeonModule> modules;  // module 0 is the entrance
    std::vector<int32_t> mainPath;       // entrance first, tail last

    // Links the first pair of free sockets of modules i and j that mate;
    // false when none does (or either index is out of range).
    bool ConnectModules(int32_t i, int32_t j);
    // Breadth-first link counts from module 0; unreached modules keep -1.
    void ComputeDepths();
    // The same walk, also recording for each reached module the module it
    // was first reached from (-1 for module 0 and unreached modules).
    void ComputeDepthsAndParents(std::vector<int32_t>& parents);
    // True with an empty message, or false with the first fault found.
    bool Validate(std::string& message) const;

    // Geometry and point queries (dungeon_geometry.cpp).
    std::vector<DungeonGeometryPart> BuildGeometry() const;
    int32_t LevelAt(const WorldPosition& p) const;
    int32_t ModuleIndexAt(const WorldPosition& p) const;  // -1 outside
    bool ContainsPoint(const WorldPosition& p) const;
    // The ceiling's height above the floor of p's level at p: a constructed
    // layout's cell height, a prefab module's; 0 outside the layout.
    float CeilingHeightAt(const WorldPosition& p) const;
    // The opening the entrance wall leaves for the exit door, as the box that
    // would fill it (no texture); false for a cave, whose wall is whole there.
    bool EntranceDoorway(DungeonGeometryPart& out) const;
    std::vector<FloorRect> ModuleFloorRects(const DungeonModule& module) const;

    friend bool operator==(const DungeonLayout&, const DungeonLayout&) = default;
};

// A module of the catalogue placed at `centre`, turned, with every socket
// free. Its id is index + 1; its depth is unset.
DungeonModule MakeDungeonModule(DungeonModuleKind kind, const Vec3& centre, int32_t level, int32_t rotation,
                                int32_t index, bool onMainPath);

// Same connector, opposite directions, identical width and height, positions
// within 0.001 on every axis.
bool SocketsMate(const DungeonSocket& a, const DungeonSocket& b);

}  // namespace vantrel
