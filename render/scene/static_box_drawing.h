#pragma once

#include <string>

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"

namespace vantrel {

class RenderResources;
class World;
struct StaticBox;

// Where the static boxes' batches and vertices go: the GL sink draws them in
// immediate mode; tests count them. A batch is one material's run of quads,
// four vertices each.
class BoxVertexSink {
public:
    virtual ~BoxVertexSink() = default;
    virtual void BeginBatch(const std::string& material) = 0;
    virtual void EndBatch() = 0;
    // Colour, texture coordinate, and position in the camera tile's frame.
    virtual void Vertex(const Rgb& colour, float s, float t, const Vec3& position) = 0;
};

// The world's static boxes in list order, seen from `cameraTile`: boxes more
// than 8 tiles away, and with a predicate those it rejects, are skipped;
// consecutive boxes of one material share a batch. Each face is one quad,
// cut into cells of at most about 2 units when the carried light or a point
// light reaches the box. Colours are the lighting at each vertex of the
// base grey (0.85); texture coordinates are world metres / 3, so
// neighbouring boxes join without seams.
void EmitStaticBoxes(const World& world, TileCoord cameraTile, const SceneLighting& lighting,
                     const ViewConePredicate* inView, BoxVertexSink& sink);

// The same drawn with GL (textures by material from `resources`; the
// "terrain_authored_3" texture is set to repeat). Main thread, inside the
// scene's camera-tile modelview.
void DrawStaticBoxes(const World& world, TileCoord cameraTile, const RenderResources& resources,
                     const SceneLighting& lighting, const ViewConePredicate* inView);

}  // namespace vantrel
