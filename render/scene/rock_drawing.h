#pragma once

#include <GL/gl.h>

#include "render/lighting/scene_lighting.h"

namespace vantrel {

class GeometrySink;
class RenderResources;
class RockEntity;

// The rock's faces as triangle fans in its own frame: mesh coordinates times
// the rock scale (the caller's transform places and turns the rock). Each
// face has one colour, the grey (0.77, 0.79, 0.78) shaded with its normal
// turned to the world; the texture repeats every 3 metres across the face's
// own plane (z for faces that look along x or y).
void EmitRock(const RockEntity& rock, const SceneLighting& lighting, GeometrySink& sink);

// Calls `list` (EmitRock's vertices compiled) with the rock's texture bound
// and set to repeat for the draw (its wrap modes are restored afterwards).
// Main thread, inside the transform that places the rock.
void DrawRockList(const RockEntity& rock, const RenderResources& resources, GLuint list);

}  // namespace vantrel
