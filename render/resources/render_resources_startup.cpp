/*
 * Fills the shared texture table at start-up from picture files and painted pictures.
 * LoadStartupTextures releases what was held, then files each texture under its name and notes it
 * in a local map, from which later steps fetch ids. That fixes the order: the pack comes before
 * night glass, terrain materials and ocean frames, and decorations before the foliage lists, which
 * in turn feed the atlas. Character sets are decoded whole, measured and cropped to a common box
 * before filing; a faulty set is dropped unless the game cannot do without it.
 */
#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "actors/art/character_art_registry.h"
#include "actors/art/character_art_sets.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/decoration_lookup.h"
#include "content/catalogue/surface_materials.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "platform/fs/executable_folder.h"
#include "platform/fs/log_file.h"
#include "render/effects/visual_effects.h"
#include "render/resources/night_glass.h"
#include "render/resources/png_texture.h"
#include "render/resources/procedural_texture.h"
#include "render/resources/render_resources.h"
#include "sites/dungeon/cave_decoration.h"

namespace vantrel {

namespace {

constexpr const char* kNightGlassWindows[] = {"windows_village_leaded_panel", "windows_shop_divided_amber_panel",
                                              "windows_guild_cool_leaded_panel", "windows_temple_geometric_panel",
                                              "castle_chamber_leaded_window"};

// The position is the material index: entry i fills materials[i] and is also filed as
// terrain_authored_i, so reordering the names changes which ground each index shows.
constexpr const char* kTerrainMaterialNames[6] = {"terrain_pale_river_sand",         "terrain_lush_meadow_grass",
                                                  "terrain_weathered_bedrock",       "floors_exterior_stone_sett_road",
                                                  "terrain_packed_dirt_path",        "terrain_cultivated_furrows"};

// One word per flora layer, in layer order; file and texture names are built from it.
constexpr const char* kFoliageWords[4] = {"grass", "rock", "bush", "tree"};

// A registered name that must exist; std::map::at's out-of-range error when not.
GLuint Registered(const std::map<std::string, GLuint>& names, const std::string& name) { return names.at(name); }

// Level 0 of the bound texture, bottom row first.
std::vector<uint8_t> ReadBoundLevel0(GLint& width, GLint& height) {
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // A negative size cast to size_t would ask for a huge buffer, hence the clamp to 0. A texture
    // without a level 0 gives an empty vector, and the read is skipped.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (!pixels.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLuint UploadRgba(GLsizei width, GLsizei height, const std::vector<uint8_t>& pixels, GLint wrap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. GL's default minifying filter expects a full mip chain and would
    // treat the texture as incomplete, so a filter without mip levels has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

// The built-in names every lookup may ask for, in their fixed order.
std::vector<std::string> StartupTextureNames() {
    std::vector<std::string> names{"stone",         "floor",        "wood",        "untextured",   "glow",        "grass_green",
                                   "test_blue",     "terrain_desert", "terrain_snow", "terrain_dark", "tree_sprite", "bush_sprite",
                                   "sign_sprite",   "item_sword",   "item_armour", "item_potion",  "item_misc"};
    for (int n = 1; n <= 24; ++n) names.push_back("deer_anim_" + std::to_string(n));
    for (int n = 25; n <= 32; ++n) names.push_back("deer_idle_" + std::to_string(n));
    return names;
}

// A decoded frame, held until its whole set has been read, because the crop depends on every
// frame. Until it is filed under `name`, nothing but this record knows the texture, so a dropped
// set must delete it from here.
struct KeptFrame {
    GLuint texture = 0;
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // bottom row first
    // Animation the frame belongs to; clip 0, the idle one, also sets the reference height.
    int clip = 0;
};

// `file` as a path below `folder` when it lies there, else as it stands.
std::string RelativeTo(const std::filesystem::path& folder, const std::string& file) {
    // Works on the text of the paths alone, without touching the disk. Below /game,
    // /game/characters/a.png becomes characters/a.png, while /other/a.png would start with ".."
    // and is returned unchanged.
    const std::filesystem::path relative = std::filesystem::path(file).lexically_relative(folder);
    return relative.empty() || *relative.begin() == ".." ? file : relative.string();
}

// For each set of ShippedCharacterSets, whether the registry meets its need.
std::vector<bool> NeedsMet(const CharacterArtRegistry& registry) {
    // Entry i answers for set i of ShippedCharacterSets, so two results taken at different moments
    // can be compared index by index.
    std::vector<bool> met;
    for (const CharacterArtSetSpec& need : ShippedCharacterSets()) met.push_back(CharacterArtNeedMet(registry, need));
    return met;
}

// Whether a set named `name`, were it whole, would dress what no set of the
// registry can. Asked with a stand-in of that name, which leaves again.
bool WouldBeNeeded(CharacterArtRegistry& registry, const std::string& name) {
    // Only a need that turns from unmet to met counts. The name must not be in the registry yet,
    // since the removal below goes by name and would take a real set with it; the caller checks
    // Has first.
    const std::vector<bool> before = NeedsMet(registry);
    CharacterAppearance standIn;
    standIn.name = name;
    standIn.female = IsFemaleArtSetName(name) ? 1 : 0;
    for (size_t clip = 0; clip < 4; ++clip) standIn.frames[clip].push_back(CharacterFrame{});
    registry.Insert(std::move(standIn));
    const std::vector<bool> with = NeedsMet(registry);
    registry.Remove(name);
    for (size_t i = 0; i < before.size(); ++i)
        if (with[i] && !before[i]) return true;
    return false;
}

// Drops a set that cannot be shown (its textures deleted, the set gone from
// the registry and its roster) and says so in the log. `fault` names what
// is wrong with it; when the game cannot do without the set, start-up ends
// with that text.
void SkipCharacterSet(CharacterArtRegistry& registry, std::vector<KeptFrame>& kept, const std::string& setName,
                      const std::string& fault, std::ostream& log) {
    log << fault << "\n";
    log << "Skipped unreadable, mismatched or empty set: " << setName << "\n";
    // These textures are not filed yet, so ReleaseAll would not find them.
    for (KeptFrame& k : kept) glDeleteTextures(1, &k.texture);
    kept.clear();
    // Taken before the removal, so that a need which was already unmet is not blamed on this set.
    const std::vector<bool> before = NeedsMet(registry);
    registry.Remove(setName);
    // The last set of a town role and gender, or a creature's own set: a
    // world with such a person or creature could never be built or shown.
    const std::vector<bool> after = NeedsMet(registry);
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] && !after[i]) throw std::runtime_error(fault);
}

// Decodes, measures, crops and registers every frame of every character set
// and writes civilian-assets.log. A set with a frame that cannot be read,
// frames of different sizes or nothing opaque is skipped (SkipCharacterSet);
// throws, naming the file, when the game cannot do without it, and so for a
// set the scan refused.
void LoadCharacterSets(RenderResources& resources, const std::filesystem::path& exeFolder,
                       std::map<std::string, GLuint>& registered) {
    CharacterArtRegistry& registry = CharacterArtRegistry::Instance();
    registry.Load(exeFolder / "characters");
    // Written once the sets are known, whether start-up goes on or not.
    std::ostringstream log;
    // Writes the log from its destructor, so it is written on a normal return and when an
    // exception passes through. It is declared after `log` and therefore destroyed first, while
    // the text it refers to still exists. A failed write is ignored and does not stop start-up.
    struct WriteLog {
        std::filesystem::path path;
        std::ostringstream& text;
        ~WriteLog() { (void)RewriteLogFile(path, text.str()); }
    } writeLog{exeFolder / "civilian-assets.log", log};
    for (const auto& [name, set] : registry.Sets()) log << name << "\n";
    for (const std::string& message : registry.Messages()) log << message << "\n";
    // A set the scan refused (a frame missing or repeated) that the game
    // cannot do without ends start-up as an unreadable one does.
    for (const auto& [name, gap] : registry.Refused()) {
        // A refused set is passed over when a set of that name is registered after all, or when
        // its absence leaves no further need unmet.
        if (registry.Has(name) || !WouldBeNeeded(registry, name)) continue;
        const std::string fault = "Incomplete character set: " + name + " (" + RelativeTo(exeFolder, gap.file) + ": " + gap.why + ")";
        log << fault << "\n";
        throw std::runtime_error(fault);
    }

    // The names are copied first because SkipCharacterSet removes sets from the registry, which
    // must not happen while its map is being walked.
    std::vector<std::string> names;
    for (const auto& [name, set] : registry.Sets()) names.push_back(name);
    for (const std::string& setName : names) {
        // Not to be used once SkipCharacterSet has removed the set, which is why both calls to it
        // are followed by `continue`.
        const CharacterAppearance& set = registry.Appearance(setName);
        std::string fault;
        std::vector<KeptFrame> kept;
        // Each of the three loops also tests `fault`, so the first bad frame ends them all and its
        // message is the one reported.
        for (int clip = 0; clip < kCharacterClipCount && fault.empty(); ++clip) {
            const std::vector<CharacterFrame>& frames = set.Animation(clip);
            for (size_t f = 0; f < frames.size() && fault.empty(); ++f) {
                for (int d = 0; d < kViewDirectionCount && fault.empty(); ++d) {
                    const std::string& file = frames[f][static_cast<size_t>(d)];
                    std::string failure;
                    const GLuint texture = DecodePngTexture(file, std::nullopt, exeFolder, &failure);
                    if (texture == 0) {
                        fault = "Unreadable character frame: " + RelativeTo(exeFolder, file) +
                                (failure.empty() ? "" : " (" + failure + ")");
                        continue;
                    }
                    KeptFrame k;
                    k.texture = texture;
                    k.name = CharacterArtRegistry::SpritePath(setName, clip, static_cast<int>(f), d);
                    // Asks about the bound texture, so nothing may be bound between the decode and
                    // these two queries.
                    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &k.width);
                    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &k.height);
                    // Taken straight after this frame's decode, before the next one runs.
                    k.pixels = LastDecodedPixels();
                    k.clip = clip;
                    // Comparing with the last kept frame is enough: the first mismatch ends the
                    // loops, so the frames before it all have one size.
                    if (!kept.empty() && (k.width != kept.back().width || k.height != kept.back().height)) {
                        fault = "Mismatched character frame: " + RelativeTo(exeFolder, file) + " (" +
                                std::to_string(k.width) + "x" + std::to_string(k.height) + " where the set's frames are " +
                                std::to_string(kept.back().width) + "x" + std::to_string(kept.back().height) + ")";
                    }
                    // A mismatched frame is kept as well, so that SkipCharacterSet deletes its
                    // texture with the others.
                    kept.push_back(std::move(k));
                }
            }
        }
        if (!fault.empty()) {
            SkipCharacterSet(registry, kept, setName, fault, log);
            continue;
        }
        // Opaque box over all frames (rows from the bottom) and the idle rows.
        int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
        int iy0 = INT32_MAX, iy1 = INT32_MIN;
        for (const KeptFrame& k : kept) {
            for (int y = 0; y < k.height; ++y) {
                for (int x = 0; x < k.width; ++x) {
                    if (k.pixels[(static_cast<size_t>(y) * static_cast<size_t>(k.width) + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
                    x0 = std::min(x0, x);
                    // Upper bounds lie one past the pixel, so sizes are plain differences: opaque
                    // columns 20 to 49 give x0 20 and x1 50.
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                    if (k.clip == 0) {
                        iy0 = std::min(iy0, y);
                        iy1 = std::max(iy1, y + 1);
                    }
                }
            }
        }
        // Without an opaque pixel the bounds keep their starting values, x0 far above x1, and the
        // test fails.
        if (kept.empty() || !(x0 < x1 && y0 < y1)) {
            SkipCharacterSet(registry, kept, setName, "Empty character set: " + setName + " (no frame shows a pixel)", log);
            continue;
        }
        const int width = kept.front().width;
        // The same number of columns is cut from both sides, so the figure keeps its place
        // relative to the picture's centre line. With width 64, x0 20 and x1 50 the free columns
        // are 20 and 14; the margin is 14 and the crop 36 wide, columns 14 to 49.
        const int margin = std::min(x0, width - x1);
        const int cropWidth = width - 2 * margin;
        const int cropHeight = y1 - y0;
        CharacterAppearance& a = registry.MutableAppearance(setName);
        a.cropWidth = cropWidth;
        a.cropHeight = cropHeight;
        // Taken from the idle rows alone, so a pose of another clip that reaches higher or lower
        // does not change it.
        a.referenceHeight = setName.starts_with("humanoid_") ? 55 : std::max(1, iy1 - iy0);
        // The offset is a fraction of the reference height. A humanoid_ set with y1 80 gets 10.514
        // / 55, about 0.19; y1 above 90 makes it negative.
        if (setName.starts_with("town_") || setName.starts_with("humanoid_"))
            a.groundOffset = static_cast<float>((90.514 - y1) / a.referenceHeight);
        // One buffer serves every frame: the crops are equally large, so each pass overwrites all
        // of it.
        std::vector<uint8_t> cropped(static_cast<size_t>(cropWidth) * static_cast<size_t>(cropHeight) * 4);
        for (KeptFrame& k : kept) {
            for (int row = 0; row < cropHeight; ++row) {
                // Byte offset of the row's first kept pixel. With width 64, y0 5 and margin 14,
                // row 0 starts at (5 x 64 + 14) x 4 = 1336.
                const size_t from = (static_cast<size_t>(y0 + row) * static_cast<size_t>(k.width) + static_cast<size_t>(margin)) * 4;
                std::copy_n(k.pixels.begin() + static_cast<std::ptrdiff_t>(from), static_cast<size_t>(cropWidth) * 4,
                            cropped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * static_cast<size_t>(cropWidth) * 4));
            }
            glBindTexture(GL_TEXTURE_2D, k.texture);
            // Replaces level 0 under the same GL name, so the id and its filter settings stay
            // while the uncropped picture goes.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, cropWidth, cropHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, cropped.data());
            // From here the shared table owns the texture and ReleaseAll deletes it.
            resources.SetNamedTexture(k.name, k.texture);
            registered[k.name] = k.texture;
        }
        log << "Loaded " << setName << " crop " << cropWidth << "x" << cropHeight << " idle " << set.frames[0].size() << " walk "
            << set.frames[1].size() << " run " << set.frames[2].size() << " dead " << set.frames[3].size() << "\n";
    }
    // Each call throws when no complete set of that gender exists.
    (void)registry.PickTownRoleAppearance(1, 0, "", "civilian");
    (void)registry.PickTownRoleAppearance(1, 1, "", "civilian");
}

}  // namespace

std::vector<uint8_t> OceanFrame(const std::vector<uint8_t>& ripples, int32_t width, int32_t height, int frame) {
    std::vector<uint8_t> out(ripples.size());
    // Also keeps the modulo below from dividing by zero.
    if (width <= 0 || height <= 0) return out;
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int32_t r = 0; r < height; ++r) {
        // With height 64, row 45 of frame 3 comes from (24 + 45) mod 64 = 5. Sixteen steps of 8
        // make 128 rows, so the animation joins up with its start when the height divides 128.
        const size_t source = static_cast<size_t>((8 * frame + r) % height);
        std::copy_n(ripples.begin() + static_cast<std::ptrdiff_t>(source * stride), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * stride));
    }
    return out;
}

void RenderResources::LoadStartupTextures() { LoadStartupTextures(ExecutableFolder()); }

void RenderResources::LoadStartupTextures(const std::filesystem::path& exeFolder) {
    CheckOwnerThread();
    // A repeated load starts from an empty table, so no id of the earlier load lives on under a
    // name.
    ReleaseAll();
    auto materials = std::make_shared<TerrainMaterialSet>();
    // A copy of what is registered, for the lookups that must find a name.
    std::map<std::string, GLuint> registered;
    // Files in both places at once; a name given only to SetNamedTexture would not be found by the
    // Registered lookups below.
    auto put = [&](const std::string& name, GLuint id) {
        SetNamedTexture(name, id);
        registered[name] = id;
    };

    for (const TexturePackEntry& e : TexturePackManifest()) {
        const GLuint id = DecodePngTexture(exeFolder / e.path, std::nullopt, exeFolder);
        if (id == 0) throw std::runtime_error(std::string("Missing world texture: ") + e.path);
        const GLint wrap = e.clamp ? GL_CLAMP : GL_REPEAT;
        // Acts on the bound texture, so it relies on the decode having left the new one bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        put(e.alias, id);
    }

    for (const char* window : kNightGlassWindows) {
        const std::string name = std::string("pack/") + window;
        glBindTexture(GL_TEXTURE_2D, Registered(registered, name));
        GLint width = 0;
        GLint height = 0;
        std::vector<uint8_t> pixels = ReadBoundLevel0(width, height);
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            // Both this test and the remainder below need the original colours, so they come
            // before the pixel is overwritten.
            const bool glass = IsNightGlassPixel(name, pixels[i], pixels[i + 1], pixels[i + 2]);
            // A remainder of 0 to 16 keeps a little of the picture's grain in the glow without
            // overflowing a byte: green 100 gives 15 and the colour (255, 225, 80).
            const uint8_t k = static_cast<uint8_t>(pixels[i + 1] % 17);
            pixels[i] = 255;
            pixels[i + 1] = static_cast<uint8_t>(210 + k);
            pixels[i + 2] = static_cast<uint8_t>(65 + k);
            pixels[i + 3] = glass ? 255 : 0;
        }
        // Uploaded as a texture of its own, of the same size; the daytime window stays as it was.
        put(name + "/night_glass", UploadRgba(width, height, pixels, GL_CLAMP));
    }

    for (int kind = 0; kind < kVfxKindCount; ++kind) {
        const VfxDefinition& def = VfxDefinitionByKind(kind);
        for (int frame = 0; frame < 8; ++frame) {
            const std::string& path = def.framePaths[static_cast<size_t>(frame)];
            const GLuint id = DecodePngTexture(exeFolder / path, std::nullopt, exeFolder);
            if (id == 0) throw std::runtime_error("Missing VFX frame: " + path);
            put(VfxFrameTextureName(kind, frame), id);
        }
    }

    for (const DecorationAsset& row : DecorationCatalogue()) {
        const GLuint id = DecodePngTexture(exeFolder / row.texture_path, std::nullopt, exeFolder);
        if (id == 0) throw std::runtime_error(std::string("Missing decoration: ") + row.texture_path);
        put(row.id, id);
    }

    // No new texture is made: the material name becomes an alias of an id that is already
    // registered, and a missing one throws.
    for (const auto& [material, pack] : SurfaceMaterialPackMap()) put(material, Registered(registered, pack));

    for (const CaveDecorationAsset& cave : CaveDecorationCatalogue()) {
        const PixelRect crop{cave.x, cave.y, cave.width, cave.height};
        const GLuint id = DecodePngTexture(exeFolder / "sprites" / "cave" / (cave.name + ".png"), crop, exeFolder);
        if (id == 0) throw std::runtime_error("Missing cave decoration: " + cave.name);
        put("cave_decor/" + cave.name, id);
    }

    for (uint64_t layer = 0; layer < kFloraLayerCount; ++layer) {
        std::vector<GLuint> list;
        const std::string word = kFoliageWords[layer];
        for (uint32_t l = 0; l < FloraPickListSize(layer); ++l) {
            // The first entry has no number: grass, then grass2, grass3 and so on.
            const std::string base = l == 0 ? word : word + std::to_string(l + 1);
            GLuint id = 0;
            // An entry with a decoration asset borrows that decoration's texture; the others are
            // decoded from the tree folder and filed under foliage/.
            if (const DecorationAsset* asset = FloraPickListEntry(layer, l)) {
                id = Registered(registered, asset->id);
            } else {
                id = DecodePngTexture(exeFolder / "tree" / (base + ".png"), std::nullopt, exeFolder);
                if (id == 0) throw std::runtime_error("Missing foliage PNG: " + base);
                put("foliage/" + base, id);
            }
            list.push_back(id);
            // The layer's first plant can also be looked up by a fixed name, such as
            // grass_authored.
            if (l == 0) put(word + "_authored", id);
        }
        SetFoliageList(static_cast<size_t>(layer), std::move(list));
    }
    {
        std::vector<AtlasPicture> pictures;
        // Goes through the layers and their plants in list order, which the cutting of the rects
        // below depends on.
        for (const std::vector<GLuint>& list : foliageLists_) {
            for (GLuint id : list) {
                AtlasPicture& picture = pictures.emplace_back();
                // The blank picture stays in the list, so that later plants keep their positions.
                if (id == 0) continue;
                glBindTexture(GL_TEXTURE_2D, id);
                GLint width = 0, height = 0;
                picture.rgba = ReadBoundLevel0(width, height);
                picture.width = width;
                picture.height = height;
            }
        }
        const PackedAtlas atlas = PackAtlas(pictures);
        foliageAtlas_ = UploadRgba(atlas.width, atlas.height, atlas.rgba, GL_CLAMP);
        // Filing it hands over ownership: ReleaseAll deletes it with the named textures and merely
        // zeroes foliageAtlas_.
        put("foliage_atlas", foliageAtlas_);
        size_t next = 0;
        for (size_t layer = 0; layer < foliageLists_.size(); ++layer) {
            // Cuts the flat row of rects back into layers. If the first two lists held 5 and 3
            // plants, layer 0 would take rects 0 to 4 and layer 1 rects 5 to 7.
            foliageRects_[layer].assign(atlas.rects.begin() + static_cast<std::ptrdiff_t>(next),
                                        atlas.rects.begin() + static_cast<std::ptrdiff_t>(next + foliageLists_[layer].size()));
            next += foliageLists_[layer].size();
        }
    }

    for (size_t i = 0; i < 6; ++i) {
        const std::string pack = std::string("pack/") + kTerrainMaterialNames[i];
        const GLuint id = Registered(registered, pack);
        glBindTexture(GL_TEXTURE_2D, id);
        TerrainPixels& t = materials->materials[i];
        GLint width = 0;
        GLint height = 0;
        // A copy in main memory, so the material's pixels can be read later without asking GL.
        t.pixels = ReadBoundLevel0(width, height);
        t.width = width;
        t.height = height;
        put("terrain_authored_" + std::to_string(i), id);
    }
    // Handed over only when all six are filled, since it is held as const from then on.
    SetTerrainMaterials(materials);

    {
        // Sized from the picture itself: a ripple texture of another size
        // scrolls by the same 8 rows without reading past its end.
        glBindTexture(GL_TEXTURE_2D, Registered(registered, "pack/environment_river_water_ripples"));
        GLint width = 0;
        GLint height = 0;
        const std::vector<uint8_t> ripples = ReadBoundLevel0(width, height);
        // Each frame is a full-size texture, so the ripple picture is stored sixteen times over.
        for (int m = 0; m < 16; ++m) put("ocean" + std::to_string(m), UploadRgba(width, height, OceanFrame(ripples, width, height, m), GL_REPEAT));
    }

    LoadCharacterSets(*this, exeFolder, registered);

    for (int n = 1; n <= 5; ++n) {
        const std::string name = "settlement_emblem" + std::to_string(n);
        put(name, MakeProceduralTexture(name));
    }
    put("dungeon_up", MakeProceduralTexture("dungeon_up"));
    put("dungeon_down", MakeProceduralTexture("dungeon_down"));

    for (const std::string& name : StartupTextureNames()) {
        // A name filed by an earlier step keeps its picture instead of being painted over.
        if (registered.count(name)) continue;
        if (name.starts_with("deer_anim_") || name.starts_with("deer_idle_")) {
            // Both prefixes are 10 characters long, so deer_anim_7 reads deer/7.png and
            // deer_idle_25 reads deer/25.png. A file that cannot be decoded is filed as 0 and does
            // not stop start-up.
            const std::string number = name.substr(10);
            put(name, DecodePngTexture(exeFolder / "deer" / (number + ".png"), std::nullopt, exeFolder));
        } else if (name == "untextured" || name == "glow") {
            // Filed as 0, which draws without a texture, instead of falling through to the painted
            // masonry.
            put(name, 0);
        } else {
            put(name, MakeProceduralTexture(name));
        }
    }
}

}  // namespace vantrel
