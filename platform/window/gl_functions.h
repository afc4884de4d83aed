#pragma once

#include <string>

namespace vantrel {

// Address of a GL entry point of the current context, or null. Mesa answers
// every name with a non-null address, so availability must also be judged from
// the context's version and extensions (GlSupport).
void* GetGlProcAddress(const char* name);

// What the current context offers beyond OpenGL 1.1.
struct GlSupport {
    int major = 0;  // from GL_VERSION
    int minor = 0;
    bool framebufferObjectExtension = false;  // GL_ARB_framebuffer_object

    bool AtLeast(int wantMajor, int wantMinor) const {
        return major > wantMajor || (major == wantMajor && minor >= wantMinor);
    }
};

// Reads GL_VERSION and the extension list of the current context.
GlSupport QueryGlSupport();

// "M.m" at the start of a GL_VERSION string (compatibility and ES strings
// alike); 0.0 when unreadable.
void ParseGlVersion(const std::string& version, int& major, int& minor);

}  // namespace vantrel
