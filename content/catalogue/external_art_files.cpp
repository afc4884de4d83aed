/*
 * Gathers the paths held by two compiled tables into one list, decoration rows first, as views
 * that borrow the text of the table rows and copy none.
 */
#include "content/catalogue/external_art_files.h"

#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/texture_pack_manifest.h"

namespace vantrel {

std::vector<std::string_view> ExternalArtFiles() {
    std::vector<std::string_view> files;
    files.reserve(DecorationCatalogue().size() + TexturePackManifest().size());
    for (const DecorationAsset& row : DecorationCatalogue()) files.emplace_back(row.texture_path);
    for (const TexturePackEntry& row : TexturePackManifest()) files.emplace_back(row.path);
    return files;
}

}  // namespace vantrel
