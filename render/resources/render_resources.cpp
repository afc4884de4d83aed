/*
 * Files GL textures and display lists for the world renderer and deletes them again, all on the
 * thread that built the table. Named textures may share an id, so replacing one scans the other
 * names before deleting. Mean colours and water lists are made on first request and answered from
 * maps afterwards. ReleaseAll empties these stores together and counts up the texture generation,
 * as each filing does.
 */
#include "render/resources/render_resources.h"

#include <set>
#include <stdexcept>

#include "render/scene/entity_geometry_cache.h"
#include "render/scene/terrain_geometry_cache.h"

namespace vantrel {

namespace {

RenderResources g_renderResources;

}  // namespace

RenderResources& TheRenderResources() { return g_renderResources; }

size_t GlNameHasher::operator()(GLuint name) const noexcept {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 4; ++i) {
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's
        // byte order.
        hash ^= (name >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

RenderResources::RenderResources()
    : owner_(std::this_thread::get_id()),
      entityGeometry_(std::make_unique<EntityGeometryCache>()),
      terrainGeometry_(std::make_unique<TerrainGeometryCache>()) {}

RenderResources::~RenderResources() {
    // On another thread ReleaseAll would throw, and an exception leaving a destructor ends the
    // program.
    if (std::this_thread::get_id() == owner_) ReleaseAll();
}

void RenderResources::CheckOwnerThread() const {
    if (std::this_thread::get_id() != owner_) {
        throw std::logic_error("OpenGL resource access outside owning thread");
    }
}

GLuint RenderResources::TextureByName(const std::string& name) const {
    const auto found = namedTextures_.find(name);
    return found == namedTextures_.end() ? 0 : found->second;
}

void RenderResources::SetNamedTexture(const std::string& name, GLuint texture) {
    CheckOwnerThread();
    ++textureGeneration_;
    auto [slot, inserted] = namedTextures_.try_emplace(name, texture);
    if (inserted) return;
    const GLuint previous = slot->second;
    slot->second = texture;
    if (previous == 0 || previous == texture) return;
    // The slot already holds the new id, so only other names can match. With a and b both on 5,
    // refiling a as 7 finds b and keeps 5; refiling b as well then deletes it.
    for (const auto& [otherName, id] : namedTextures_) {
        if (id == previous) return;  // still an alias elsewhere
    }
    // GL may hand a deleted name out again for another picture, which would then get this one's
    // colour.
    colourCache_.erase(previous);
    glDeleteTextures(1, &previous);
}

std::array<float, 3> RenderResources::AverageTextureColour(GLuint texture) {
    CheckOwnerThread();
    if (const auto hit = colourCache_.find(texture); hit != colourCache_.end()) return hit->second;

    // The binding is put back after the read, so a caller in the middle of drawing keeps its
    // texture.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels;
    if (width > 0 && height > 0) {
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);  // rows of 4-byte pixels: no padding either way
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
    // An opaque red pixel beside a fully transparent white one gives red 255 x 255, green 0 and
    // alpha 255, hence (1, 0, 0): hidden colour does not count. An empty texture skips the loop
    // and stays white.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const double a = pixels[i + 3];
        red += pixels[i] * a;
        green += pixels[i + 1] * a;
        blue += pixels[i + 2] * a;
        alpha += a;
    }
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    if (alpha != 0.0) {
        colour = {static_cast<float>(red / alpha / 255.0), static_cast<float>(green / alpha / 255.0),
                  static_cast<float>(blue / alpha / 255.0)};
    }
    colourCache_[texture] = colour;
    return colour;
}

GLuint RenderResources::WaterSurfaceList(TileCoord tile, std::span<const Vec3> surfaceTriangles) {
    CheckOwnerThread();
    // A hit ignores `surfaceTriangles`: a changed surface shows only after the tile's entry is
    // dropped.
    if (const auto hit = waterLists_.find(tile); hit != waterLists_.end()) return hit->second;
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (const Vec3& v : surfaceTriangles) {
        glTexCoord2f(v.x * 0.125f, v.z * 0.125f);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    glEndList();
    waterLists_[tile] = list;
    return list;
}

void RenderResources::SetTerrainMaterials(std::shared_ptr<const TerrainMaterialSet> materials) {
    CheckOwnerThread();
    terrainMaterials_ = std::move(materials);
}

void RenderResources::SetFoliageList(size_t layer, std::vector<GLuint> textures) {
    CheckOwnerThread();
    foliageLists_.at(layer) = std::move(textures);
}

void RenderResources::ReleaseAll() {
    CheckOwnerThread();
    ++textureGeneration_;
    entityGeometry_->Release();
    terrainGeometry_->Release();
    DropTileUpload();
    colourCache_.clear();
    clearanceCache_.clear();
    for (const auto& [tile, list] : waterLists_) glDeleteLists(list, 1);
    waterLists_.clear();
    // Aliases repeat an id, and a name deleted twice could by then belong to another texture; the
    // set keeps one of each.
    std::set<GLuint> distinct;
    for (const auto& [name, id] : namedTextures_) {
        if (id != 0) distinct.insert(id);
    }
    for (GLuint id : distinct) glDeleteTextures(1, &id);
    namedTextures_.clear();
    // LoadStartupTextures also files these ids and the atlas under names, so they are already
    // deleted and only need forgetting.
    for (auto& list : foliageLists_) list.clear();
    foliageAtlas_ = 0;
    for (auto& rects : foliageRects_) rects.clear();
    for (const auto& [tile, id] : tileTextures_) glDeleteTextures(1, &id);
    tileTextures_.clear();
    terrainMaterials_.reset();
    streamingLive_ = false;
}

}  // namespace vantrel
