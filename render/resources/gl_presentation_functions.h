#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>

#include "platform/window/gl_functions.h"

namespace vantrel {

// The OpenGL entry points beyond 1.1 that the palette presentation uses.
// Process-wide; filled by LoadPresentationEntryPoints, read only by the
// presenter.
struct GlPresentationFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray = nullptr;
};

const GlPresentationFunctions& PresentationGl();

// A new RGBA8 texture of nearest-sampled texels clamped at the edges, left
// bound; `data` may be null for one drawn into later.
GLuint CreatePresentationTexture(GLsizei width, GLsizei height, const void* data);
// A new framebuffer whose colour is `texture`, left bound.
GLuint CreateColourFramebuffer(GLuint texture);

using GlProcLookup = std::function<void*(const char* name)>;

// Fetches the 34 entry points in their fixed order. A name counts as missing
// when the lookup answers 0, 1, 2, 3 or -1, or when the context is too old to
// offer it (framebuffer objects need GL 3.0 or GL_ARB_framebuffer_object, the
// rest GL 2.0). The first missing name throws std::runtime_error
// "Required GPU presentation function unavailable: <name>"; the process-wide
// set is replaced only when all are present.
void LoadPresentationEntryPoints(const GlProcLookup& lookup, const GlSupport& support);

// The same with the current context's own lookup and version.
void LoadPresentationEntryPoints();

}  // namespace vantrel
