#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {

class RenderResources;

enum class Primitive { Quads, Triangles };

// One vertex as the scene sends it: colour, texture coordinate, position.
struct ColouredVertex {
    float r, g, b;
    float s, t;
    float x, y, z;
};

// Draws the vertices through vertex arrays in one call: the same result as
// sending them one by one in immediate mode between one begin and end,
// including the current colour and texture coordinate left behind (those
// of the last vertex). Main thread only; nothing when empty.
void DrawColouredVertices(Primitive primitive, const std::vector<ColouredVertex>& vertices);

// Where CPU-lit scene geometry goes: the GL sink draws it in immediate mode
// (under whatever modelview the caller installed); tests record it.
class GeometrySink {
public:
    virtual ~GeometrySink() = default;
    // Enables texturing and binds the named texture (0 when unknown).
    virtual void Texture(const std::string& name) = 0;
    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Vertex(const Rgb& colour, float s, float t, const Vec3& position) = 0;
};

// GL with textures from `resources`, under whatever modelview the caller
// installed. Consecutive primitives of one kind under one texture are
// gathered into vertex arrays and drawn as one batch: the same vertices in
// the same order as immediate mode, so the same pixels, at a fraction of
// the calls. A batch is drawn when the texture or the primitive kind
// changes, on Flush and on destruction; call Flush before changing any
// other GL state or the matrices. Afterwards the current colour and
// texture coordinate are those of the last vertex, as immediate mode leaves
// them. Main thread only.
class GlGeometrySink final : public GeometrySink {
public:
    explicit GlGeometrySink(const RenderResources& resources) : resources_(resources) {}
    ~GlGeometrySink() override;
    GlGeometrySink(const GlGeometrySink&) = delete;
    GlGeometrySink& operator=(const GlGeometrySink&) = delete;

    void Texture(const std::string& name) override;
    void Begin(Primitive primitive) override;
    void End() override;
    void Vertex(const Rgb& colour, float s, float t, const Vec3& position) override;
    // Draws what is gathered and forgets the texture bound.
    void Flush();

private:
    const RenderResources& resources_;
    std::vector<ColouredVertex> batch_;
    Primitive primitive_ = Primitive::Quads;
    std::string texture_;  // bound by this sink; empty: none yet
};

}  // namespace vantrel
