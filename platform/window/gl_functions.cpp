/*
 * Looks up GL entry points through SDL and reports the current context's version and framebuffer
 * extension, so a context must be current before querying.
 */
#include "platform/window/gl_functions.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cctype>
#include <cstring>

namespace vantrel {

void* GetGlProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// Leading text is skipped, so "OpenGL ES 3.2" gives 3 and 2. The outputs stay 0 until both numbers
// have been read.
void ParseGlVersion(const std::string& version, int& major, int& minor) {
    major = 0;
    minor = 0;
    size_t i = 0;
    while (i < version.size() && !std::isdigit(static_cast<unsigned char>(version[i]))) ++i;
    int a = 0;
    int b = 0;
    size_t digits = 0;
    // Four digits at most keep the int from overflowing; a fifth digit in the major number then
    // fails the '.' test.
    while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])) && digits < 4) {
        a = a * 10 + (version[i++] - '0');
        ++digits;
    }
    if (digits == 0 || i >= version.size() || version[i] != '.') return;
    ++i;
    digits = 0;
    while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])) && digits < 4) {
        b = b * 10 + (version[i++] - '0');
        ++digits;
    }
    if (digits == 0) return;
    major = a;
    minor = b;
}

GlSupport QueryGlSupport() {
    GlSupport support;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr) ParseGlVersion(version, support.major, support.minor);
    support.framebufferObjectExtension = SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") == SDL_TRUE;
    return support;
}

}  // namespace vantrel
