/*
 * Gathers the OpenGL entry points used for palette presentation into one process-wide table and
 * builds the textures and framebuffers that go with them. Loading passes each name through a
 * version check and the lookup, collects the pointers in a local table and copies that over the
 * shared one at the end. CreateColourFramebuffer calls through the shared table, so a load must
 * have succeeded first; CreatePresentationTexture makes only GL 1.1 calls and needs just a current
 * context.
 */
#include "render/resources/gl_presentation_functions.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantrel {

namespace {

// Every pointer is null until a load succeeds; a failed reload leaves the previous set in place.
GlPresentationFunctions g_presentationGl;

enum class Needs { kFramebufferObjects, kGl20 };

// Some Windows drivers answer wglGetProcAddress with 1, 2, 3 or -1 for an unknown name, so a plain
// null test would let those through as callable addresses.
bool IsMissing(void* address) {
    const auto value = reinterpret_cast<intptr_t>(address);
    return value == 0 || value == 1 || value == 2 || value == 3 || value == -1;
}

// Pointer is deduced from the table field, so the cast yields exactly the type that callers use.
// `out` is written only once the address has passed the check.
template <typename Pointer>
void Fetch(const GlProcLookup& lookup, const GlSupport& support, Needs needs, const char* name, Pointer& out) {
    const bool offered = needs == Needs::kFramebufferObjects
                             ? support.AtLeast(3, 0) || support.framebufferObjectExtension
                             : support.AtLeast(2, 0);
    // A driver may return an address for a function the current context does not support, so the
    // lookup is not even asked then. With GL 2.1 and no extension, glGenFramebuffers is reported
    // missing here.
    void* address = offered ? lookup(name) : nullptr;
    if (IsMissing(address)) {
        throw std::runtime_error(std::string("Required GPU presentation function unavailable: ") + name);
    }
    out = reinterpret_cast<Pointer>(address);
}

}  // namespace

const GlPresentationFunctions& PresentationGl() { return g_presentationGl; }

void LoadPresentationEntryPoints(const GlProcLookup& lookup, const GlSupport& support) {
    // Filled locally so that a throw part way through cannot leave the shared table half replaced.
    GlPresentationFunctions f;
    const Needs fbo = Needs::kFramebufferObjects;
    const Needs gl2 = Needs::kGl20;
    Fetch(lookup, support, fbo, "glGenFramebuffers", f.GenFramebuffers);
    Fetch(lookup, support, fbo, "glBindFramebuffer", f.BindFramebuffer);
    Fetch(lookup, support, fbo, "glFramebufferTexture2D", f.FramebufferTexture2D);
    Fetch(lookup, support, fbo, "glCheckFramebufferStatus", f.CheckFramebufferStatus);
    Fetch(lookup, support, fbo, "glDeleteFramebuffers", f.DeleteFramebuffers);
    Fetch(lookup, support, fbo, "glGenRenderbuffers", f.GenRenderbuffers);
    Fetch(lookup, support, fbo, "glBindRenderbuffer", f.BindRenderbuffer);
    Fetch(lookup, support, fbo, "glRenderbufferStorage", f.RenderbufferStorage);
    Fetch(lookup, support, fbo, "glFramebufferRenderbuffer", f.FramebufferRenderbuffer);
    Fetch(lookup, support, fbo, "glDeleteRenderbuffers", f.DeleteRenderbuffers);
    Fetch(lookup, support, gl2, "glCreateShader", f.CreateShader);
    Fetch(lookup, support, gl2, "glShaderSource", f.ShaderSource);
    Fetch(lookup, support, gl2, "glCompileShader", f.CompileShader);
    Fetch(lookup, support, gl2, "glGetShaderiv", f.GetShaderiv);
    Fetch(lookup, support, gl2, "glGetShaderInfoLog", f.GetShaderInfoLog);
    Fetch(lookup, support, gl2, "glDeleteShader", f.DeleteShader);
    Fetch(lookup, support, gl2, "glCreateProgram", f.CreateProgram);
    Fetch(lookup, support, gl2, "glAttachShader", f.AttachShader);
    Fetch(lookup, support, gl2, "glBindAttribLocation", f.BindAttribLocation);
    Fetch(lookup, support, gl2, "glLinkProgram", f.LinkProgram);
    Fetch(lookup, support, gl2, "glGetProgramiv", f.GetProgramiv);
    Fetch(lookup, support, gl2, "glGetProgramInfoLog", f.GetProgramInfoLog);
    Fetch(lookup, support, gl2, "glUseProgram", f.UseProgram);
    Fetch(lookup, support, gl2, "glDeleteProgram", f.DeleteProgram);
    Fetch(lookup, support, gl2, "glGetUniformLocation", f.GetUniformLocation);
    Fetch(lookup, support, gl2, "glUniform1i", f.Uniform1i);
    Fetch(lookup, support, gl2, "glActiveTexture", f.ActiveTexture);
    Fetch(lookup, support, gl2, "glGenBuffers", f.GenBuffers);
    Fetch(lookup, support, gl2, "glBindBuffer", f.BindBuffer);
    Fetch(lookup, support, gl2, "glBufferData", f.BufferData);
    Fetch(lookup, support, gl2, "glDeleteBuffers", f.DeleteBuffers);
    Fetch(lookup, support, gl2, "glVertexAttribPointer", f.VertexAttribPointer);
    Fetch(lookup, support, gl2, "glEnableVertexAttribArray", f.EnableVertexAttribArray);
    Fetch(lookup, support, gl2, "glDisableVertexAttribArray", f.DisableVertexAttribArray);
    g_presentationGl = f;
}

void LoadPresentationEntryPoints() {
    LoadPresentationEntryPoints([](const char* name) { return GetGlProcAddress(name); }, QueryGlSupport());
}

GLuint CreatePresentationTexture(GLsizei width, GLsizei height, const void* data) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mip levels; with only level 0 present the texture would
    // be incomplete, so a filter without mipmaps is needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    return texture;
}

// Attaches level 0 and does not test completeness, so a caller can still add depth and stencil
// before checking.
GLuint CreateColourFramebuffer(GLuint texture) {
    const GlPresentationFunctions& gl = PresentationGl();
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    // The attach call below acts on the bound framebuffer, so binding has to come first.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

}  // namespace vantrel
