#pragma once

#include <string>

#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {

class RenderResources;

enum class Primitive { Quads, Triangles };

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

// Immediate-mode GL with textures from `resources`. Main thread only.
class GlGeometrySink final : public GeometrySink {
public:
    explicit GlGeometrySink(const RenderResources& resources) : resources_(resources) {}
    void Texture(const std::string& name) override;
    void Begin(Primitive primitive) override;
    void End() override;
    void Vertex(const Rgb& colour, float s, float t, const Vec3& position) override;

private:
    const RenderResources& resources_;
};

}  // namespace vantrel
