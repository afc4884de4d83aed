/*
 * Reduces each finished 640 x 360 frame to the master palette and shows it in the window.
 * Initialise loads the palette and builds the textures, framebuffers and programs; each frame then
 * calls BeginScene, draws, and calls Present. Present works in two passes: the scene texture is
 * quantised into the output texture at the same size, and that is stretched into the letterbox
 * rectangle of the window. Quantising uses a precomputed colour cube when the driver can hold one,
 * otherwise a shader loop over the palette. A nonzero scene framebuffer is the sign of an
 * initialised presenter, which the other methods test.
 */
#include "render/presentation/palette_presenter.h"

#include <GL/glext.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fs/log_file.h"
#include "render/presentation/display_config.h"
#include "render/presentation/palette_lookup.h"
#include "render/resources/gl_presentation_functions.h"

namespace vantrel {

namespace {

// The positions double as texture coordinates: -1 maps to 0 and 1 maps to 1.
constexpr const char* kVertexSource =
    "#version 120\nattribute vec2 position;varying vec2 uv;void main(){uv=position*.5+.5;"
    "gl_Position=vec4(position,0,1);}";
constexpr const char* kFragmentHead =
    "#version 120\nvarying vec2 uv;\n#define SAMPLE texture2D\n#define RESULT gl_FragColor\n"
    "uniform sampler2D image;uniform sampler2D palette;";
// Both preludes leave main() open, so every body appended to them has to supply the closing brace.
const std::string kFragmentPrelude = std::string(kFragmentHead) + "void main(){";
const std::string kLookupPrelude = std::string(kFragmentHead) + "uniform sampler3D nearest;void main(){";
constexpr const char* kCopyBody = "RESULT=vec4(SAMPLE(image,uv).rgb,1.0);}";

// Corners in triangle-strip order (bottom left, bottom right, top left, top right), filling
// whatever viewport is set.
constexpr float kQuad[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

void WritePaletteLog(const std::filesystem::path& logPath, const std::string& displayLine,
                     const MasterPalette& palette) {
    std::string text = "GPL " + displayLine + "\n";
    text += "Entries " + std::to_string(palette.entries.size()) + "\n";
    text += "Distinct " + std::to_string(palette.distinctCount) + "\n";
    text += "Border " + std::to_string(palette.border[0]) + "," + std::to_string(palette.border[1]) + "," +
            std::to_string(palette.border[2]) + "\n";
    text += "Distance: squared Euclidean encoded 8-bit sRGB; first-entry ties.\n";
    text += "RGBA8, no framebuffer sRGB conversion, blending/dither/MSAA disabled after composition.\n";
    RewriteLogFile(logPath, text);  // a log that cannot be written is skipped
}

// Checks whichever framebuffer is bound at the moment, so it has to be called while the new one is
// still bound.
void RequireComplete() {
    if (PresentationGl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("640x360 framebuffer is incomplete");
    }
}

// The caller owns the returned shader. On failure the log is fetched before the shader is deleted,
// since the log goes with it; the zero-filled buffer keeps the text terminated even if GL writes
// nothing.
GLuint CompilePaletteShader(GLenum type, const std::string& source) {
    const GlPresentationFunctions& gl = PresentationGl();
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint status = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE) {
        std::vector<char> log(4096, '\0');
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string("Palette shader: ") + log.data());
    }
    return shader;
}

// Copy samples only the image, Search also the palette row, and Lookup the nearest-entry cube as
// well.
enum class ProgramKind { Copy, Search, Lookup };

// Compiles both stages, links them and assigns the texture units. The new program is left current,
// so callers reset it to 0 when they are done.
GLuint BuildPaletteProgram(ProgramKind kind, size_t paletteSize) {
    const GlPresentationFunctions& gl = PresentationGl();
    const GLuint vertex = CompilePaletteShader(GL_VERTEX_SHADER, kVertexSource);
    GLuint fragment = 0;
    try {
        const std::string source = kind == ProgramKind::Search   ? QuantiseFragmentSource(paletteSize)
                                   : kind == ProgramKind::Lookup ? LookupFragmentSource(paletteSize)
                                                                 : kFragmentPrelude + kCopyBody;
        fragment = CompilePaletteShader(GL_FRAGMENT_SHADER, source);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails and would leak without
        // this.
        gl.DeleteShader(vertex);
        throw;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    // Attribute locations take effect only at linking, so this must come before LinkProgram.
    // Present feeds the quad through the same index 0.
    gl.BindAttribLocation(program, 0, "position");
    gl.LinkProgram(program);
    // GL only marks attached shaders for deletion here; they live on until the program itself is
    // deleted.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint status = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE) {
        std::vector<char> log(4096, '\0');
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        gl.DeleteProgram(program);
        throw std::runtime_error(std::string("Palette program: ") + log.data());
    }
    // Uniform1i writes to the current program, hence the UseProgram first. The units must match
    // the ones Present binds: 0 for the image, 1 for the palette, 2 for the cube.
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "image"), 0);
    if (kind != ProgramKind::Copy) gl.Uniform1i(gl.GetUniformLocation(program, "palette"), 1);
    if (kind == ProgramKind::Lookup) gl.Uniform1i(gl.GetUniformLocation(program, "nearest"), 2);
    return program;
}

// The nearest-entry cube as a 256³ single-channel texture, or 0 when the
// palette is too large or the driver cannot hold it; the searching
// quantiser then stays in use.
GLuint CreateLookupTexture(const MasterPalette& palette) {
    GLint max3d = 0;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &max3d);
    if (max3d < static_cast<GLint>(kPaletteCubeSide)) return 0;
    const std::vector<uint8_t> cube = BuildNearestIndexCube(palette);
    if (cube.empty()) return 0;
    // Drops errors left by earlier GL calls, so that the check after the upload reports only this
    // texture's failure.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    // The texels are indices, not colours, so they must not be blended: halfway between entries 3
    // and 9 lies 6, an unrelated colour.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    constexpr GLsizei kSide = static_cast<GLsizei>(kPaletteCubeSide);
    // The cube is laid out red fastest, then green, then blue, which makes the texture's x, y and
    // z axes red, green and blue. The shader can therefore use the colour itself as the
    // coordinate.
    glTexImage3D(GL_TEXTURE_3D, 0, GL_LUMINANCE8, kSide, kSide, kSide, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                 cube.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_3D, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

}  // namespace

// Writes a shader that tries every entry for each pixel. Both colours are brought back to whole 0
// to 255 values before comparing, so the distances are exact, and the strict comparison keeps the
// first entry on ties. The starting best of 1000000 lies above the largest possible distance,
// 195075. Entries are sampled at texel centres: with 4 entries, entry 1 is read at 1.5 / 4 =
// 0.375.
std::string QuantiseFragmentSource(size_t paletteSize) {
    const std::string n = std::to_string(paletteSize);
    return kFragmentPrelude +
           "vec3 source=floor(SAMPLE(image,uv).rgb*255.0+0.5);float best=1000000.0;vec3 chosen=vec3(0);"
           "for(int i=0;i<" + n + ";++i){vec3 c=SAMPLE(palette,vec2((float(i)+0.5)/" + n +
           ".0,0.5)).rgb;vec3 d=source-floor(c*255.0+0.5);float distance=dot(d,d);"
           "if(distance<best){best=distance;chosen=c;}}RESULT=vec4(chosen,1.0);}";
}

// Writes a shader with two fetches per pixel: the cube gives the entry's index and the palette row
// gives its colour. With 16 entries, index 3 arrives as 3 / 255, is rounded back to 3 and reads
// the palette at 3.5 / 16 = 0.21875.
std::string LookupFragmentSource(size_t paletteSize) {
    // Texel centres are exact in float: (v + 0.5) / 256 for the cube, and
    // the index read back as i / 255 rounds to i before it picks the
    // palette texel.
    const std::string n = std::to_string(paletteSize);
    return kLookupPrelude +
           "vec3 source=floor(SAMPLE(image,uv).rgb*255.0+0.5);"
           "float i=floor(texture3D(nearest,(source+0.5)/256.0).r*255.0+0.5);"
           "RESULT=vec4(SAMPLE(palette,vec2((i+0.5)/" + n + ".0,0.5)).rgb,1.0);}";
}

// Needs a current GL context. Throws when the configuration, the palette or a GL object fails, and
// gives back the GL objects it had stored by then.
void PalettePresenter::Initialise(const std::filesystem::path& executableFolder) {
    LoadPresentationEntryPoints();
    const std::string displayLine = ReadPalettePathLine(executableFolder / "data" / "display.hm");
    palette_ = LoadGimpPalette(executableFolder / displayLine);

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // The palette becomes a texture one row high, so its entry count is limited by the texture
    // width. The negative test comes first because the cast would turn a negative value into a
    // huge one.
    if (maxTextureSize < 0 || static_cast<size_t>(maxTextureSize) < palette_.entries.size()) {
        throw std::runtime_error("Master palette exceeds GPU texture capacity");
    }
    // Written before any GL object is created, so the log is there even when a later step throws.
    WritePaletteLog(executableFolder / "palette-display.log", displayLine, palette_);

    const GlPresentationFunctions& gl = PresentationGl();
    try {
        std::vector<uint8_t> texels;
        texels.reserve(palette_.entries.size() * 4);
        for (const PaletteEntry& e : palette_.entries) texels.insert(texels.end(), {e.red, e.green, e.blue, 255});
        paletteTexture_ = CreatePresentationTexture(static_cast<GLsizei>(palette_.entries.size()), 1, texels.data());
        sceneTexture_ = CreatePresentationTexture(kVirtualWidth, kVirtualHeight, nullptr);
        outputTexture_ = CreatePresentationTexture(kVirtualWidth, kVirtualHeight, nullptr);

        // Marks the presenter initialised; a failure below releases it again.
        sceneFramebuffer_ = CreateColourFramebuffer(sceneTexture_);
        gl.GenRenderbuffers(1, &depthStencil_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kVirtualWidth, kVirtualHeight);
        // Depth and stencil share one packed buffer. It attaches to the framebuffer that is bound
        // now, the scene's.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        RequireComplete();
        // The counter is shared by the whole process, so targets created again after a Release get
        // a new serial. Counting starts at 1, which leaves 0 for no targets.
        static uint64_t targets = 0;
        sceneTargetSerial_ = ++targets;
        outputFramebuffer_ = CreateColourFramebuffer(outputTexture_);
        RequireComplete();

        // The searching program is compiled only when there is no lookup
        // (its loop is slow to compile on software renderers).
        lookupTexture_ = CreateLookupTexture(palette_);
        if (lookupTexture_ != 0) lookupProgram_ = BuildPaletteProgram(ProgramKind::Lookup, palette_.entries.size());
        if (lookupProgram_ == 0) quantiseProgram_ = BuildPaletteProgram(ProgramKind::Search, palette_.entries.size());
        copyProgram_ = BuildPaletteProgram(ProgramKind::Copy, palette_.entries.size());

        gl.GenBuffers(1, &quadBuffer_);
        gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.UseProgram(0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    } catch (...) {
        // glDeleteTextures ignores the name 0, so it does not matter how many of the three were
        // made before the failure.
        if (sceneFramebuffer_ == 0) {
            // Release() only runs for an initialised presenter.
            glDeleteTextures(1, &paletteTexture_);
            glDeleteTextures(1, &sceneTexture_);
            glDeleteTextures(1, &outputTexture_);
            paletteTexture_ = sceneTexture_ = outputTexture_ = 0;
        }
        Release();
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        throw;
    }
}

// Initialise leaves out the searching program when the lookup works, so it is built here on first
// demand. Switching back off keeps it for the next time.
void PalettePresenter::ForceSearchQuantiser(bool on) {
    searchForced_ = on;
    if (on && quantiseProgram_ == 0 && sceneFramebuffer_ != 0) {
        quantiseProgram_ = BuildPaletteProgram(ProgramKind::Search, palette_.entries.size());
        PresentationGl().UseProgram(0);
    }
}

// Directs drawing to the scene texture with no shader program active. It does not clear the
// target, and before Initialise it does nothing.
void PalettePresenter::BeginScene() const {
    if (sceneFramebuffer_ == 0) return;
    const GlPresentationFunctions& gl = PresentationGl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glViewport(0, 0, kVirtualWidth, kVirtualHeight);
    gl.UseProgram(0);
    gl.ActiveTexture(GL_TEXTURE0);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_MULTISAMPLE);
}

// Expects the frame to be complete in the scene texture. A window without area, such as a
// minimised one, is skipped.
void PalettePresenter::Present(int32_t windowWidth, int32_t windowHeight) const {
    if (sceneFramebuffer_ == 0 || windowWidth <= 0 || windowHeight <= 0) return;
    const GlPresentationFunctions& gl = PresentationGl();

    // Colours must reach the window exactly as quantised.
    for (GLenum state : {GL_BLEND, GL_DITHER, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE,
                         GL_FRAMEBUFFER_SRGB, GL_MULTISAMPLE, GL_ALPHA_TEST, GL_FOG}) {
        glDisable(state);
    }
    // A colour channel masked off by the scene's drawing would otherwise be missing from both
    // passes and from the clear of the bars.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);

    gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    const bool lookup = QuantisesByLookup();
    if (lookup) {
        gl.ActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_3D, lookupTexture_);
    }
    gl.ActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, paletteTexture_);
    // Unit 0 is selected last, because the bind for the second pass goes to the active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);

    // First pass: source and target have the same size, so each scene pixel is quantised exactly
    // once, whatever the window size.
    gl.BindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer_);
    glViewport(0, 0, kVirtualWidth, kVirtualHeight);
    gl.UseProgram(lookup ? lookupProgram_ : quantiseProgram_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (lookup) {
        gl.ActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_3D, 0);
        gl.ActiveTexture(GL_TEXTURE0);
    }

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The rectangle counts y from the top. A 1000 x 601 window gives 1000 x 562 at y 19, and the
    // viewport below then starts 601 - 19 - 562 = 20 rows from the bottom.
    const LetterboxRect rect = FitLetterbox(windowWidth, windowHeight);
    glClearColor(palette_.border[0] / 255.0f, palette_.border[1] / 255.0f, palette_.border[2] / 255.0f, 1.0f);
    // Bars only where the picture leaves room: a picture that fills the
    // window covers every pixel the clear would set.
    if (rect.x != 0 || rect.y != 0 || rect.width != windowWidth || rect.height != windowHeight) {
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // GL counts rows from the bottom.
    glViewport(rect.x, windowHeight - rect.y - rect.height, rect.width, rect.height);
    // Second pass: stretches the quantised picture into the rectangle.
    glBindTexture(GL_TEXTURE_2D, outputTexture_);
    gl.UseProgram(copyProgram_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    gl.DisableVertexAttribArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.UseProgram(0);
    // Depth writes must be on again, since a masked depth buffer also ignores glClear. The states
    // disabled at the top stay off, so the next scene has to enable the ones it needs.
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Needs the GL context to be current. Setting the names to 0 makes a second call do nothing and
// allows a new Initialise; the palette itself is kept.
void PalettePresenter::Release() {
    if (sceneFramebuffer_ == 0) return;
    const GlPresentationFunctions& gl = PresentationGl();
    const GLuint textures[3] = {sceneTexture_, outputTexture_, paletteTexture_};
    glDeleteTextures(3, textures);
    const GLuint framebuffers[2] = {sceneFramebuffer_, outputFramebuffer_};
    gl.DeleteFramebuffers(2, framebuffers);
    gl.DeleteRenderbuffers(1, &depthStencil_);
    gl.DeleteBuffers(1, &quadBuffer_);
    // Programs can be 0 here: usually only one of the two quantisers was built, and a failed
    // Initialise may not have reached them.
    if (quantiseProgram_ != 0) gl.DeleteProgram(quantiseProgram_);
    if (copyProgram_ != 0) gl.DeleteProgram(copyProgram_);
    if (lookupProgram_ != 0) gl.DeleteProgram(lookupProgram_);
    if (lookupTexture_ != 0) glDeleteTextures(1, &lookupTexture_);
    lookupTexture_ = lookupProgram_ = 0;
    sceneTexture_ = outputTexture_ = paletteTexture_ = depthStencil_ = 0;
    sceneFramebuffer_ = outputFramebuffer_ = quantiseProgram_ = copyProgram_ = quadBuffer_ = 0;
    sceneTargetSerial_ = 0;
}

}  // namespace vantrel
