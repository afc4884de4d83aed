/*
 * Turns the game's art and sound catalogues into a list of jobs, each a label with a function that
 * makes its files under a given root folder. Planning only collects names and parameters;
 * painting, synthesis and writing happen when a job is called. Jobs therefore carry copies of
 * their strings and numbers, but they refer to the caller's palette, which must outlive them. A
 * plan for startup only stops before the audio and keeps two character sets.
 */
#include "tools/assetgen/asset_plan.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "actors/art/character_art_registry.h"
#include "actors/art/character_art_sets.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "render/effects/visual_effects.h"
#include "render/sky/sky_sprites.h"
#include "sites/dungeon/cave_decoration.h"
#include "tools/assetgen/audio_synth.h"
#include "tools/assetgen/character_sprites.h"
#include "tools/assetgen/decoration_sprites.h"
#include "tools/assetgen/effect_sprites.h"
#include "tools/assetgen/pack_textures.h"

namespace vantrel::assetgen {

namespace {

// Creates the parent folders first, so jobs can run in whatever order and on an empty root. A
// failed write throws, which keeps a missing picture from passing unnoticed.
void WritePng(const std::filesystem::path& root, const std::string& relative, const Canvas& canvas) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    if (!WritePngFile(path, canvas.ToImage())) throw std::runtime_error("Cannot write " + path.string());
}

// Words of the sound vocabulary the game's cues use, each with the shared
// effect it plays.
struct SoundRow {
    std::string key;
    std::string sound;
};

// Lists the cues in the order they are written to the event table. Many cues share one sound file,
// and each file named here must also appear, without its extension, in kEffectSounds, because that
// list decides which files are synthesised.
std::vector<SoundRow> SoundRows() {
    std::vector<SoundRow> rows;
    auto add = [&](std::string key, std::string sound) { rows.push_back({std::move(key), std::move(sound)}); };
    // The comparison goes through std::string because comparing two const char pointers would
    // compare addresses and not text.
    for (const char* k : {"ui.open", "ui.close", "ui.select", "ui.page"}) add(k, k == std::string("ui.page") ? "page.wav" : "ui_click.wav");
    add("ui.confirm", "ui_confirm.wav");
    add("ui.cancel", "ui_cancel.wav");
    add("ui.error", "ui_error.wav");
    add("step.stone", "step.wav");
    add("move.jump", "whoosh.wav");
    add("move.land", "thud.wav");
    add("move.fall", "thud.wav");
    for (const char* k : {"item.misc", "item.cloth", "item.book", "item.transfer"}) add(k, "page.wav");
    add("item.metal", "impact_metal.wav");
    for (const char* k : {"item.potion", "item.drink", "item.eat"}) add(k, "chime.wav");
    for (const char* k : {"door.wood.open", "door.wood.close", "container.open", "container.close"}) add(k, "impact_wood.wav");
    for (const char* k : {"door.latch", "door.locked", "door.unlock"}) add(k, "impact_metal.wav");
    add("impact.stone", "impact_stone.wav");
    add("impact.wood", "impact_wood.wav");
    add("impact.metal", "impact_metal.wav");
    add("impact.dirt", "step.wav");
    add("impact.flesh", "impact_flesh.wav");
    add("impact.leather", "impact_flesh.wav");
    add("block.metal", "impact_metal.wav");
    add("block.wood", "impact_wood.wav");
    add("block.fist", "thud.wav");
    add("magic.select", "chime.wav");
    add("magic.expire", "chime.wav");
    const std::array<std::pair<const char*, const char*>, 6> schools{{{"fire", "fire.wav"}, {"frost", "frost.wav"}, {"lightning", "zap.wav"},
                                                                     {"heal", "chime.wav"}, {"open", "chime.wav"}, {"alteration", "chime.wav"}}};
    // Six schools with five stages give 30 rows. The travel stage always plays the whoosh:
    // magic.fire.impact plays fire.wav, but magic.fire.travel plays whoosh.wav.
    for (const auto& [school, sound] : schools)
        for (const char* stage : {"start", "release", "travel", "impact", "expire"})
            add(std::string("magic.") + school + "." + stage, stage == std::string("travel") ? "whoosh.wav" : sound);
    for (const char* w : {"fist", "dagger", "sword", "twohand", "axe", "mace", "bow"})
        for (const char* a : {"draw", "stow"}) add(std::string("weapon.") + w + "." + a, "whoosh.wav");
    // These cues are separate from weapon.bow.draw and weapon.bow.stow, which the loop above has
    // already added.
    add("bow.draw", "whoosh.wav");
    add("bow.release", "whoosh.wav");
    add("bow.flight", "whoosh.wav");
    for (const char* c : {"deer", "wolf", "ghost", "rabbit", "rat", "bat", "snake", "bear", "spider", "bandit"}) {
        // Rat, bat, rabbit, spider and snake squeak, the bandit grunts, and the other four (deer,
        // wolf, ghost and bear) growl.
        const std::string voice = (std::string(c) == "rat" || std::string(c) == "bat" || std::string(c) == "rabbit" || std::string(c) == "spider" ||
                                   std::string(c) == "snake")
                                      ? "squeak.wav"
                                      : (std::string(c) == "bandit" ? "grunt_m.wav" : "growl.wav");
        // Movement plays a step for every creature, and the five other actions use the voice
        // chosen above, so ten creatures give 60 rows.
        for (const char* a : {"move", "idle", "alert", "attack", "hurt", "death"})
            add(std::string("creature.") + c + "." + a, std::string(a) == "move" ? "step.wav" : voice);
    }
    for (const char* g : {"male", "female"})
        for (const char* a : {"attack", "alert", "hurt", "death"})
            add(std::string("human.") + g + "." + a, std::string(g) == "male" ? "grunt_m.wav" : "grunt_f.wav");
    add("quest.accept", "ui_confirm.wav");
    add("quest.complete", "chime.wav");
    add("horse.mount", "step.wav");
    add("horse.dismount", "thud.wav");
    add("fire.ignite", "fire.wav");
    add("fire.extinguish", "whoosh.wav");
    return rows;
}

// Names have no extension because the job adds it. The array size must match the number of names:
// with too few, the remaining entries would be null pointers, from which no std::string can be
// built.
constexpr std::array<const char*, 20> kEffectSounds{"ui_click", "ui_confirm", "ui_cancel", "ui_error", "page",     "step",   "thud",
                                                     "impact_stone", "impact_wood", "impact_metal", "impact_flesh", "whoosh", "fire",
                                                     "frost",    "zap",        "chime",  "growl",  "squeak",   "grunt_m", "grunt_f"};
// Each word serves both as a folder name and as the start of the file names in that folder.
constexpr std::array<const char*, 6> kMusicCategories{"Day", "Night", "Dungeons", "Temples", "Castles", "Houses_Taverns_Shops"};

// Adds one job per animation frame, because the painter returns all eight view directions of a
// frame together. Every job of a set has the same label, so a label does not identify a single
// job.
void PlanCharacterSet(std::vector<AssetJob>& jobs, const Palette& palette, const std::string& set) {
    const std::array<int, 8>& counts = ClipFrameCounts(set);
    for (int clip = 0; clip < 8; ++clip) {
        for (int frame = 0; frame < counts[static_cast<size_t>(clip)]; ++frame) {
            // The palette is captured by reference, and since the parameter is itself a reference,
            // it leads to the caller's object. The set name and the loop counters are copied
            // because they are gone or changed by the time the job runs.
            jobs.push_back({"characters/" + set, [&palette, set, clip, frame](const std::filesystem::path& root) {
                                const std::array<Canvas, 8> views = PaintCharacterFrame(set, clip, frame, palette);
                                for (int d = 0; d < 8; ++d) {
                                    // Frames count from 0 in the code but from 1 in file names, so
                                    // frame 0 is written with the number 1 after the clip word.
                                    const std::string file = set + "_" + CharacterClipFileWord(clip) + std::to_string(frame + 1) + "_" +
                                                             ViewDirectionFileWord(d) + ".png";
                                    WritePng(root, "characters/" + set + "/" + file, views[static_cast<size_t>(d)]);
                                }
                            }});
        }
    }
}

}  // namespace

// Replaces an existing file completely, so a shorter result leaves no old bytes at the end. An
// empty byte list gives an empty file.
void WriteBytes(const std::filesystem::path& root, const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream in a failed state, and the write does not
    // clear it, so this check covers the opening too.
    if (!out) throw std::runtime_error("Cannot write " + path.string());
}

// Adds jobs in a fixed order, with the pictures and the roster before the audio. When startupOnly
// is set, the music option has no effect, because the function returns before looking at it.
std::vector<AssetJob> PlanAssets(const Palette& palette, const PlanOptions& options) {
    std::vector<AssetJob> jobs;
    // Capturing this pointer by value copies only the address into each job, not the palette.
    const Palette* p = &palette;

    // Texture pack: surfaces, then the underwater animation frames.
    for (const TexturePackEntry& e : TexturePackManifest()) {
        // Copied out of the entry so that the jobs below own their text.
        const std::string alias = e.alias;
        const std::string path = e.path;
        const bool clamp = e.clamp;
        if (alias.starts_with("pack/")) {
            jobs.push_back({path, [p, alias, path, clamp](const std::filesystem::path& root) {
                                // Drops the five characters of "pack/". The view points into the
                                // job's own copy of the alias, which lives as long as the job.
                                WritePng(root, path, PaintPackTexture(std::string_view(alias).substr(5), clamp, *p));
                            }});
        } else {
            // "underwater/<animation>/<frame>"
            const size_t slash = alias.rfind('/');
            // The prefix with its slash is 11 characters long. For "underwater/abc/12" the last
            // slash is at 14, so 3 characters from position 11 give "abc" and the rest gives frame
            // 12.
            const std::string animation = alias.substr(11, slash - 11);
            // A last part that does not begin with a number makes stoi throw here, during
            // planning, before a single job has run.
            const int frame = std::stoi(alias.substr(slash + 1));
            jobs.push_back({path, [p, animation, frame, path](const std::filesystem::path& root) {
                                WritePng(root, path, PaintUnderwaterFrame(animation, frame, *p));
                            }});
        }
    }

    for (int kind = 0; kind < kVfxKindCount; ++kind) {
        const VfxDefinition& def = VfxDefinitionByKind(kind);
        for (int frame = 0; frame < 8; ++frame) {
            const std::string path = def.framePaths[static_cast<size_t>(frame)];
            // Despite the variable's name, this is the complete path of the effect's first frame.
            // It is the same for all eight frames, so the painter receives one common key per
            // effect along with the frame number.
            const std::string folder = def.framePaths[0];
            const int w = static_cast<int>(def.frameWidth);
            const int h = static_cast<int>(def.frameHeight);
            jobs.push_back({path, [path, folder, frame, w, h](const std::filesystem::path& root) {
                                WritePng(root, path, PaintEffectFrame(folder, frame, w, h));
                            }});
        }
    }

    for (const DecorationAsset& row : DecorationCatalogue()) {
        // Only a pointer to the row is kept, so the catalogue's rows must stay where they are
        // until the jobs have run.
        const DecorationAsset* r = &row;
        jobs.push_back({row.texture_path, [p, r](const std::filesystem::path& root) { WritePng(root, r->texture_path, PaintDecoration(*r, *p)); }});
    }

    for (const CaveDecorationAsset& cave : CaveDecorationCatalogue()) {
        // Here the whole row is copied into the job, unlike the decoration rows above, so the job
        // does not depend on the catalogue afterwards.
        const CaveDecorationAsset c = cave;
        jobs.push_back({"sprites/cave/" + c.name, [p, c](const std::filesystem::path& root) {
                            WritePng(root, "sprites/cave/" + c.name + ".png", PaintCaveSprite(c.name, c.category, c.x, c.y, c.width, c.height, *p));
                        }});
    }

    // Sky sprites: raw RGBA, rows from the top, no header.
    jobs.push_back({"sky/sprites", [](const std::filesystem::path& root) {
                        // One job writes all clouds and all star frames. If a write fails, the
                        // exception ends the job and the sprites after it are not written.
                        for (int i = 0; i < kCloudSpriteCount; ++i)
                            WriteBytes(root, "sky/sprites/cloud" + std::to_string(i) + ".rgba", PaintCloudSprite(i).RawBytes());
                        for (int set = 0; set < kStarSetCount; ++set) {
                            // The raw files carry no dimensions, so the size painted here has to
                            // be the one in the star set's definition.
                            const int size = StarSetDefinition(set).size;
                            for (int frame = 0; frame < 8; ++frame)
                                WriteBytes(root, "sky/sprites/star" + std::to_string(set) + "_" + std::to_string(frame) + ".rgba",
                                           PaintStarSprite(set, frame, size).RawBytes());
                        }
                    }});

    jobs.push_back({"horse/first_person.png", [p](const std::filesystem::path& root) { WritePng(root, "horse/first_person.png", PaintRidingOverlay(*p)); }});

    jobs.push_back({"characters/town_roster.txt", [](const std::filesystem::path& root) {
                        // Every line of the text starts with #, so the file explains the format
                        // without assigning a set to a role.
                        const std::string text =
                            "# Town roster: which character sets may dress a town role.\n"
                            "# One role per line, then the complete sets it may wear, e.g.\n"
                            "#   guard city_guard_male_01 city_guard_female_01\n"
                            "# A role listed here takes its sets in file order and no longer matches\n"
                            "# them by gender. Without a line, role R of gender g wears the sets named\n"
                            "# R_male... or R_female... The shipped sets are named that way, so no\n"
                            "# line is needed.\n";
                        WriteBytes(root, "characters/town_roster.txt", std::vector<uint8_t>(text.begin(), text.end()));
                    }});

    for (const CharacterArtSetSpec& spec : ShippedCharacterSets()) {
        const std::string set = spec.name;
        // The startup plan keeps just these two civilian sets. If one of them were renamed in the
        // shipped list, this test would silently leave it out.
        if (options.startupOnly && set != "civilian_male_01" && set != "civilian_female_01") continue;
        PlanCharacterSet(jobs, palette, set);
    }

    // By this point the startup plan holds the textures, effects, decorations, sky sprites, riding
    // overlay, roster and two character sets, but no audio.
    if (options.startupOnly) return jobs;

    jobs.push_back({"audio/sfx/events.tsv", [](const std::filesystem::path& root) {
                        std::string text;
                        // Each row has seven columns separated by tabs: the cue, five values that
                        // are the same for every cue, and the file name. The table is built when
                        // the job runs.
                        for (const SoundRow& row : SoundRows()) text += row.key + "\t0\t1.0\t0.05\t2\t30\t" + row.sound + "\n";
                        WriteBytes(root, "audio/sfx/events.tsv", std::vector<uint8_t>(text.begin(), text.end()));
                    }});
    for (const char* name : kEffectSounds) {
        // Copied to a string so that the label and the file name can be joined from it and the job
        // owns its name.
        const std::string n = name;
        jobs.push_back({"audio/sfx/" + n, [n](const std::filesystem::path& root) {
                            WriteBytes(root, "audio/sfx/" + n + ".wav", EncodeWav(SynthesiseEffect(n), 1, kEffectRate));
                        }});
    }
    // This option covers both the music and the water loops: six categories with five tracks and
    // three water bodies add 33 jobs.
    if (options.music) {
        for (const char* category : kMusicCategories) {
            for (int track = 1; track <= 5; ++track) {
                const std::string cat = category;
                // The zero before the number is fixed text, so names keep two digits only up to
                // track 9. The first Day track becomes audio/score/Music/Day/Day_01.wav.
                const std::string path = "audio/score/Music/" + cat + "/" + cat + "_0" + std::to_string(track) + ".wav";
                jobs.push_back({path, [cat, track, path](const std::filesystem::path& root) {
                                    WriteBytes(root, path, EncodeWav(SynthesiseMusic(cat, track), 2, kMusicRate));
                                }});
            }
        }
        for (const char* body : {"River", "Lake", "Ocean"}) {
            const std::string b = body;
            const std::string path = "audio/score/Ambience/Water/" + b + "_Loop.wav";
            jobs.push_back({path, [b, path](const std::filesystem::path& root) { WriteBytes(root, path, EncodeWav(SynthesiseWaterLoop(b), 2, kMusicRate)); }});
        }
    }
    return jobs;
}

}  // namespace vantrel::assetgen
