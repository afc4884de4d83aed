/*
 * Paints one animation frame of a character set as eight canvases, one per viewing direction.
 * PaintCharacterFrame classifies the set name with BodyOf, then builds a single Figure: people
 * combine a LookFor outfit with a PoseFor pose, four-legged animals combine BeastLookFor with
 * BeastPoseFor, and the bat, snake, spider and ghost builders take a progress value and an
 * ActionOf code. That Figure is then rendered once per direction. Clip numbers index the arrays in
 * ClipFrameCounts, so those arrays, both pose switches and ActionOf must agree on what each number
 * means. Random choices are seeded from the set name.
 */
#include "tools/assetgen/character_sprites.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/character_models.h"
#include "tools/assetgen/random.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

bool Has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// The kind decides three things: which builder draws the set, which frame counts it has and how
// large its canvas is. A new kind needs a line in BodyOf and a look at each switch over Body,
// because their default cases would treat it as a 64 pixel beast with attack frames and no shape
// of its own.
enum class Body { Human, Deer, Wolf, Bear, Rabbit, Rat, Horse, Bat, Snake, Spider, Ghost };

// Deer match by prefix because they come in variants, while the other animals must match exactly.
// Any name not listed falls through to Human, so a misspelt animal is drawn as a person instead of
// raising an error.
Body BodyOf(std::string_view set) {
    if (set.starts_with("deer")) return Body::Deer;
    if (set == "wolf") return Body::Wolf;
    if (set == "grizzly_bear") return Body::Bear;
    if (set == "rabbit") return Body::Rabbit;
    if (set == "rat") return Body::Rat;
    if (set == "horse") return Body::Horse;
    if (set == "bat") return Body::Bat;
    if (set == "snake") return Body::Snake;
    if (set == "spider") return Body::Spider;
    if (set == "ghost") return Body::Ghost;
    return Body::Human;
}

// Armed sets get the cast and block clips in ClipFrameCounts. City guards are not included here;
// they have their own test and their own table.
bool IsArmed(std::string_view set) { return set.starts_with("vampire_") || set.starts_with("bandit_"); }
// The queen's name does not contain the word "female", so she needs the extra test.
bool IsFemale(std::string_view set) { return Has(set, "female") || set == "queen"; }

// Builds the outfit in three layers: random skin and hair, then defaults for clothes and gear,
// then the overrides of the first branch whose prefix matches. A name that matches no branch keeps
// the defaults. PaintCharacterFrame calls this again for every frame, so the result may depend on
// nothing but the set name and the palette, or a character would change clothes between frames.
HumanLook LookFor(std::string_view set, const Palette& p) {
    HumanLook look;
    const bool female = IsFemale(set);
    const uint64_t seed = SeedOf(set);
    // Seeding from the name gives a set the same draws on every call, in every clip and frame.
    Rng rng(seed);
    const Ramp skins[3] = {MakeRamp(p, "Tan Skin", "Fair Skin", "Fair Skin"), MakeRamp(p, "Umber Skin", "Tan Skin", "Fair Skin"),
                           MakeRamp(p, "Dark Loam", "Umber Skin", "Tan Skin")};
    const Ramp hairs[4] = {MakeRamp(p, "Peat", "Dark Loam", "Oak Bark"), MakeRamp(p, "Dried Blood", "Blood", "Saddle"),
                           MakeRamp(p, "Abyss", "Coal", "Wet Stone"), MakeRamp(p, "Old Brass", "Brass", "Gilt")};
    // The order of draws is part of the result: skin first, then hair, then the civilian top
    // further down. Adding or moving a draw before these lines changes the looks of existing
    // characters.
    look.skin = skins[rng.Int(3)];
    look.hair = hairs[rng.Int(4)];
    look.longHair = female;
    look.boots = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    look.legs = MakeRamp(p, "Dark Loam", "Oak Bark", "Worn Leather");
    look.top = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    look.weaponRamp = MakeRamp(p, "Granite", "Weathered Stone", "Candle White");
    look.belt = MakeRamp(p, "Peat", "Dark Loam", "Old Brass");
    const Ramp linen = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
    const Ramp gold = MakeRamp(p, "Old Brass", "Brass", "Gilt");
    const Ramp red = MakeRamp(p, "Dried Blood", "Blood", "Crimson");
    const Ramp blue = MakeRamp(p, "Deep Sea", "Ocean", "Shoal");
    const Ramp violet = MakeRamp(p, "Dusk Violet", "Twilight", "Arcane");
    const Ramp leather = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    const Ramp steel = MakeRamp(p, "Wet Stone", "Slate", "Ash Stone");
    const Ramp black = MakeRamp(p, "Abyss", "Night Slate", "Coal");
    // Gives a skirt to female sets and does nothing for the others, so branches can call it
    // without testing. Branches where both sexes wear a robe assign the skirt directly instead.
    auto dress = [&](const Ramp& r) {
        if (female) look.skirt = r;
    };

    // Only the first matching branch runs, so a longer prefix would have to be tested before a
    // shorter one that it starts with.
    if (set.starts_with("civilian")) {
        const Ramp tops[4] = {MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass"), MakeRamp(p, "Shoal", "River", "Shallows"),
                              MakeRamp(p, "Moss Shadow", "Hover Teal", "Moor Grass"), red};
        // The draw is made for female civilians too, although the next line replaces their top
        // with blue.
        look.top = tops[rng.Int(4)];
        if (female) look.top = MakeRamp(p, "Deep Sea", "Ocean", "Shoal");
        dress(female ? MakeRamp(p, "Oak Bark", "Worn Leather", "Sandstone") : look.top);
        if (female) look.apron = linen;
    } else if (set.starts_with("tavern_owner")) {
        look.top = female ? red : MakeRamp(p, "Oak Bark", "Saddle", "Sandstone");
        dress(red);
        look.apron = linen;
        look.beard = !female;
        look.bulk = female ? 1.0f : 1.15f;
    } else if (set.starts_with("temple")) {
        look.top = linen;
        look.skirt = linen;
        // Robes are worn by both sexes here, which is why the skirt is assigned without going
        // through dress.
        look.longSkirt = true;
        look.belt = gold;
        look.headwear = female ? Headwear::Hood : Headwear::None;
        look.headwearRamp = linen;
    } else if (set.starts_with("generic_merchant")) {
        look.top = MakeRamp(p, "Saddle", "Sandstone", "Dry Straw");
        dress(MakeRamp(p, "Moss Shadow", "Fir", "Moor Grass"));
        look.apron = MakeRamp(p, "Oak Bark", "Worn Leather", "Sandstone");
        look.headwear = female ? Headwear::None : Headwear::Cap;
        look.headwearRamp = MakeRamp(p, "Moss Shadow", "Fir", "Moor Grass");
    } else if (set.starts_with("weapon_seller")) {
        look.top = steel;
        dress(MakeRamp(p, "Wet Stone", "Slate", "Granite"));
        look.apron = leather;
        look.beard = !female;
        look.bulk = 1.15f;
    } else if (set.starts_with("potion_seller")) {
        look.top = MakeRamp(p, "Moss Shadow", "Hover Teal", "Moor Grass");
        dress(violet);
        look.belt = MakeRamp(p, "Twilight", "Arcane", "Spell Violet");
        look.headwear = Headwear::Hood;
        look.headwearRamp = violet;
    } else if (set.starts_with("clothes_seller")) {
        look.top = MakeRamp(p, "Blood", "Crimson", "Banner Rose");
        dress(MakeRamp(p, "Ocean", "Banner Blue", "Banner Periwinkle"));
        look.legs = blue;
    } else if (set.starts_with("gem_seller")) {
        look.top = violet;
        dress(violet);
        look.belt = gold;
        look.cape = MakeRamp(p, "Night Sky", "Twilight", "Arcane");
    } else if (set.starts_with("stable_master")) {
        look.top = MakeRamp(p, "Oak Bark", "Saddle", "Sandstone");
        dress(MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle"));
        look.headwear = Headwear::StrawHat;
        look.headwearRamp = MakeRamp(p, "Sandstone", "Dry Straw", "Dune");
    } else if (set.starts_with("dock_master")) {
        look.top = blue;
        dress(blue);
        look.legs = MakeRamp(p, "Coal", "Wet Stone", "Slate");
        look.headwear = Headwear::Cap;
        look.headwearRamp = MakeRamp(p, "Night Sky", "Deep Sea", "Ocean");
        look.beard = !female;
    } else if (set.starts_with("fighters_guild_leader")) {
        look.top = steel;
        look.tabard = red;
        look.cape = red;
        look.legs = steel;
        look.bulk = 1.15f;
        look.weapon = Weapon::Sword;
        look.beard = !female;
    } else if (set.starts_with("fighters_guild_member")) {
        look.top = leather;
        look.tabard = MakeRamp(p, "Dried Blood", "Blood", "Crimson");
        look.legs = MakeRamp(p, "Wet Stone", "Slate", "Granite");
        look.bulk = 1.1f;
    } else if (set.starts_with("mages_guild_leader")) {
        look.top = violet;
        look.skirt = violet;
        look.longSkirt = true;
        look.belt = gold;
        look.headwear = Headwear::Hood;
        look.headwearRamp = MakeRamp(p, "Dusk Violet", "Twilight", "Arcane");
        look.weapon = Weapon::Staff;
        look.weaponRamp = MakeRamp(p, "Arcane", "Spell Violet", "Lilac Glow");
        look.beard = !female;
    } else if (set.starts_with("mages_guild_member")) {
        look.top = blue;
        look.skirt = blue;
        look.longSkirt = true;
        look.weapon = Weapon::Staff;
        look.weaponRamp = MakeRamp(p, "Shoal", "Shallows", "Pale Sky");
    } else if (set == "king" || set == "queen") {
        look.top = red;
        look.skirt = red;
        look.longSkirt = true;
        look.cape = MakeRamp(p, "Night Sky", "Deep Sea", "Ocean");
        look.belt = gold;
        look.headwear = Headwear::Crown;
        look.headwearRamp = gold;
        look.beard = set == "king";
        // Replaces the drawn skin with the first ramp, so the royal pair match whatever their
        // names hash to. The draw above has still been made, which leaves the hair draw where it
        // was.
        look.skin = skins[0];
    } else if (set.starts_with("city_guard")) {
        look.top = steel;
        look.tabard = MakeRamp(p, "Deep Sea", "Ocean", "Banner Blue");
        look.legs = MakeRamp(p, "Wet Stone", "Slate", "Granite");
        look.headwear = Headwear::Helmet;
        look.headwearRamp = steel;
        look.weapon = Weapon::Sword;
        look.shield = true;
        look.shieldRamp = MakeRamp(p, "Deep Sea", "Ocean", "Shoal");
        look.bulk = 1.1f;
    } else if (set.starts_with("vampire_")) {
        look.skin = MakeRamp(p, "Weathered Stone", "Lichen Grey", "Bone");
        look.hair = black;
        look.top = black;
        look.legs = black;
        look.cape = red;
        dress(black);
        // These tests are independent of each other and look anywhere in the name, after the
        // "vampire_" prefix. A set that names none of the three roles keeps the weapon that
        // HumanLook starts with.
        if (Has(set, "swordsman")) look.weapon = Weapon::Sword;
        if (Has(set, "archer")) look.weapon = Weapon::Bow;
        if (Has(set, "mage")) {
            // Must come after dress(black), because it replaces the short black skirt of female
            // sets and also gives male mages a robe.
            look.skirt = MakeRamp(p, "Abyss", "Dusk Violet", "Twilight");
            look.longSkirt = true;
            look.headwear = Headwear::Hood;
            look.headwearRamp = MakeRamp(p, "Abyss", "Dusk Violet", "Twilight");
        }
    } else if (set.starts_with("bandit_")) {
        look.top = leather;
        look.legs = MakeRamp(p, "Moss Shadow", "Worn Leather", "Sandstone");
        look.headwear = Headwear::Hood;
        look.headwearRamp = MakeRamp(p, "Peat", "Dark Loam", "Worn Leather");
        // The sword is the starting choice and the tests below overwrite it, so their order
        // decides: numbered warriors first, then archers, then leaders. The prefix tests spell out
        // the sex because "female" contains "male" and a plain search for it would match both.
        look.weapon = Weapon::Sword;
        if (set.starts_with("bandit_warrior_male_01")) look.weapon = Weapon::Axe;
        if (set.starts_with("bandit_warrior_female_01")) look.weapon = Weapon::Mace;
        if (Has(set, "archer")) {
            look.weapon = Weapon::Bow;
            look.headwearRamp = MakeRamp(p, "Deep Forest", "Pine Shadow", "Fir");
        }
        // Runs last so that a leader ends up bareheaded and with a sword, whatever the earlier
        // tests chose.
        if (Has(set, "leader")) {
            look.cape = red;
            look.headwear = Headwear::None;
            look.bulk = 1.2f;
            look.beard = !female;
            look.weapon = Weapon::Sword;
        }
    }
    return look;
}

// Returns joint settings for one frame. The caller must keep the frame below the clip's count in
// ClipFrameCounts, since several cases index four-element arrays with it unchecked. Index 0 and 1
// are the two sides of the body; the attack and block poses put the weapon action on side 1, while
// a bow is held out on side 0. Clips without a case return the default pose.
HumanPose PoseFor(int clip, int frame, const HumanLook& look, const Palette& p) {
    HumanPose pose;
    // A quarter turn per frame, so four frames make a full cycle and frame 4 would equal frame 0.
    // That is what lets the walk and run clips loop.
    const float q = frame * kPi / 2.0f;
    switch (clip) {
        case 0:
            pose.armOut[0] = pose.armOut[1] = 0.12f;
            // An archer holds the bow arm slightly raised and bent even when idle.
            if (look.weapon == Weapon::Bow) {
                pose.shoulder[0] = 0.5f;
                pose.elbow[0] = 0.5f;
            }
            break;
        case 1:
        case 2: {
            const bool run = clip == 2;
            const float amp = run ? 0.75f : 0.45f;
            for (int s = 0; s < 2; ++s) {
                // The legs are half a cycle apart. When walking, frame 1 puts leg 0 at 0.45 and
                // leg 1 at -0.45, and frame 3 swaps them.
                const float legPhase = q + (s == 0 ? 0.0f : kPi);
                pose.hip[s] = amp * std::sin(legPhase);
                // The knee bends only while the cosine is positive, which is the half of the cycle
                // when the hip is swinging forward. Walking at frame 0, leg 0 bends 0.65 + 0.05 =
                // 0.70 and leg 1 keeps just 0.05. The small constant stops a leg from going fully
                // stiff.
                pose.knee[s] = (run ? 1.3f : 0.65f) * std::max(0.0f, std::cos(legPhase)) + (run ? 0.25f : 0.05f);
                // The minus sign swings each arm against the leg on its own side.
                pose.shoulder[s] = -amp * 0.9f * std::sin(legPhase);
                pose.elbow[s] = run ? 1.3f : 0.3f;
                pose.armOut[s] = 0.1f;
            }
            pose.lean = run ? 0.22f : 0.04f;
            // The body is highest when the legs pass each other and lowest at full stride. The
            // absolute value gives two rises per cycle, one per step: walking gives 0.8, 0, 0.8,
            // 0.
            pose.bob = std::fabs(std::cos(q)) * (run ? 1.5f : 0.8f);
            break;
        }
        case 3: {
            // The fall ends at exactly 1 on the last frame, so the body finishes fully down. The
            // knees buckle most on frame 1 (0.7) and straighten again to 0.05 by frame 3, while
            // the arms spread further each frame.
            const float falls[4] = {0.12f, 0.4f, 0.78f, 1.0f};
            pose.fall = falls[frame];
            pose.knee[0] = pose.knee[1] = frame == 1 ? 0.7f : (frame == 2 ? 0.4f : 0.05f);
            pose.hip[0] = pose.hip[1] = frame == 1 ? 0.35f : 0.1f;
            pose.armOut[0] = pose.armOut[1] = 0.3f + 0.3f * frame;
            pose.shoulder[0] = pose.shoulder[1] = 0.4f + 0.5f * frame;
            break;
        }
        case 4:
            if (look.weapon == Weapon::Bow) {
                pose.shoulder[0] = kPi / 2;
                pose.elbow[0] = 0.0f;
                pose.armOut[0] = 0.05f;
                pose.shoulder[1] = kPi / 2;
                // The string arm goes 1.2, 2.2, 2.2, 0.3: reach, draw, hold and release. The bow
                // arm stays straight out at a right angle through all four frames.
                pose.elbow[1] = frame == 3 ? 0.3f : (frame >= 1 ? 2.2f : 1.2f);
                pose.hip[0] = 0.3f;
                pose.hip[1] = -0.25f;
            } else {
                // The weapon arm starts behind the body at -0.7, is lifted overhead to 2.9 on
                // frame 1 and comes down through 1.5 to 0.5. The step forward and the lean start
                // at frame 2, together with the downward stroke.
                const float swing[4] = {-0.7f, 2.9f, 1.5f, 0.5f};
                pose.weaponTilt = 1.2f;
                const float bend[4] = {1.4f, 0.4f, 0.1f, 0.2f};
                pose.shoulder[1] = swing[frame];
                pose.elbow[1] = bend[frame];
                pose.shoulder[0] = 0.4f;
                pose.elbow[0] = 0.9f;
                pose.hip[0] = frame >= 2 ? 0.45f : 0.2f;
                pose.hip[1] = -0.3f;
                pose.lean = frame >= 2 ? 0.25f : -0.05f;
            }
            break;
        case 5:
            // This clip has two frames: a sharp jolt backwards, then half of it as the body
            // recovers.
            pose.lean = frame == 0 ? -0.3f : -0.15f;
            pose.armOut[0] = pose.armOut[1] = 0.6f;
            pose.shoulder[0] = pose.shoulder[1] = 0.6f;
            pose.elbow[0] = pose.elbow[1] = 0.8f;
            pose.knee[0] = pose.knee[1] = 0.2f;
            break;
        case 6: {
            const float raise[4] = {0.6f, 1.5f, 2.1f, 1.5f};
            pose.shoulder[0] = pose.shoulder[1] = raise[frame];
            pose.elbow[0] = pose.elbow[1] = 0.3f;
            pose.armOut[0] = pose.armOut[1] = 0.2f;
            // The glow is absent on frame 0, while the arms are still rising, and shows on the
            // three frames after it.
            pose.spellGlow = frame >= 1;
            pose.glowRamp = MakeRamp(p, "Arcane", "Spell Violet", "Lilac Glow");
            break;
        }
        case 7:
            // Block is a single held pose, so the frame is not used. The negative armOut brings
            // the weapon arm across the body.
            pose.shoulder[1] = 1.4f;
            pose.elbow[1] = 1.5f;
            pose.weaponTilt = 1.4f;
            pose.armOut[1] = -0.35f;
            pose.shoulder[0] = 1.2f;
            pose.elbow[0] = 1.0f;
            pose.hip[0] = 0.25f;
            pose.hip[1] = -0.2f;
            pose.knee[0] = pose.knee[1] = 0.2f;
            break;
        default:
            break;
    }
    return pose;
}

// All ten measures are plain floats, so swapped arguments compile without complaint. Check the
// order against the signature when editing a call.
void SetShape(BeastLook& b, float bodyLength, float bodyRadius, float legLength, float legRadius, float neckLength,
              float neckRise, float headRadius, float snoutLength, float earLength, float tailLength) {
    b.bodyLength = bodyLength;
    b.bodyRadius = bodyRadius;
    b.legLength = legLength;
    b.legRadius = legRadius;
    b.neckLength = neckLength;
    b.neckRise = neckRise;
    b.headRadius = headRadius;
    b.snoutLength = snoutLength;
    b.earLength = earLength;
    b.tailLength = tailLength;
}

// Value initialisation leaves each flag off and each size at zero unless BeastLook says otherwise,
// so a case sets just what its animal has. It covers only the kinds that PaintCharacterFrame sends
// to BuildBeast.
BeastLook BeastLookFor(Body body, std::string_view set, const Palette& p) {
    BeastLook b{};
    b.dark = MakeRamp(p, "Abyss", "Coal", "Wet Stone");
    switch (body) {
        case Body::Deer:
            b.body = MakeRamp(p, "Oak Bark", "Saddle", "Sandstone");
            b.belly = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
            b.dark = b.dark;
            SetShape(b, 19.0f, 4.6f, 19.0f, 1.3f, 11.0f, 1.0f, 3.4f, 3.8f, 3.8f, 1.8f);
            b.antlers = set == "deer_male";
            b.antlerRamp = MakeRamp(p, "Worn Leather", "Dry Straw", "Dune");
            // Must follow SetShape, which would overwrite it. Deer other than "deer_male" go
            // without antlers and are slightly smaller: body 17 instead of 19, legs 17.5 instead
            // of 19, neck 10 instead of 11.
            if (!b.antlers) {
                b.bodyLength = 17.0f;
                b.legLength = 17.5f;
                b.neckLength = 10.0f;
            }
            break;
        case Body::Wolf:
            b.body = MakeRamp(p, "Wet Stone", "Granite", "Ash Stone");
            b.belly = MakeRamp(p, "Ash Stone", "Weathered Stone", "Lichen Grey");
            b.dark = b.dark;
            SetShape(b, 20.0f, 5.2f, 13.0f, 1.7f, 6.0f, 0.45f, 4.0f, 5.0f, 3.6f, 11.0f);
            b.bushyTail = true;
            break;
        case Body::Bear:
            b.body = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
            // The belly repeats the body ramp, which gives a coat of one colour. The horse does
            // the same.
            b.belly = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
            b.dark = b.dark;
            SetShape(b, 22.0f, 8.5f, 12.0f, 3.2f, 4.0f, 0.2f, 5.4f, 3.8f, 1.6f, 1.8f);
            b.roundEars = true;
            break;
        case Body::Rabbit:
            b.body = MakeRamp(p, "Worn Leather", "Sandstone", "Dry Straw");
            b.belly = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
            b.dark = b.dark;
            SetShape(b, 5.0f, 3.8f, 3.2f, 1.2f, 1.5f, 0.7f, 2.8f, 1.2f, 6.5f, 1.6f);
            b.longEars = true;
            break;
        case Body::Rat:
            b.body = MakeRamp(p, "Peat", "Dark Loam", "Worn Leather");
            b.belly = MakeRamp(p, "Worn Leather", "Sandstone", "Dry Straw");
            b.dark = MakeRamp(p, "Umber Skin", "Tan Skin", "Fair Skin");
            SetShape(b, 7.5f, 3.0f, 2.6f, 0.8f, 1.2f, 0.1f, 2.4f, 2.8f, 1.2f, 11.0f);
            b.roundEars = true;
            b.thinTail = true;
            break;
        case Body::Horse:
            b.body = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
            b.belly = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
            b.dark = b.dark;
            SetShape(b, 33.0f, 8.0f, 30.0f, 2.1f, 16.0f, 0.95f, 4.6f, 8.0f, 3.4f, 17.0f);
            b.mane = true;
            b.saddle = true;
            b.saddleRamp = MakeRamp(p, "Dried Blood", "Blood", "Crimson");
            break;
        default:
            break;
    }
    return b;
}

// Counterpart of PoseFor for four legs, with the same frame limits. Legs 0 and 1 are handled as
// one pair and legs 2 and 3 as the other. Clips without a case, such as idle, return the default
// pose.
BeastPose BeastPoseFor(Body body, int clip, int frame) {
    BeastPose pose;
    const float q = frame * kPi / 2.0f;
    switch (clip) {
        case 1: {
            const float amp = body == Body::Bear ? 0.35f : 0.45f;
            // Legs 0 and 3 move together and legs 1 and 2 half a cycle later, so a walking animal
            // steps with crossed pairs.
            const float phases[4] = {0.0f, kPi, kPi, 0.0f};
            for (int i = 0; i < 4; ++i) {
                pose.legSwing[i] = amp * std::sin(q + phases[i]);
                pose.kneeBend[i] = 0.6f * std::max(0.0f, std::cos(q + phases[i]));
            }
            pose.bob = 0.5f * std::fabs(std::sin(q));
            break;
        }
        case 2: {
            // The rabbit hops instead of running: it rises 0, 2.5, 3, 1 and stretches its legs on
            // the two high frames. The break inside this block leaves the whole switch, so the
            // gallop below is skipped.
            if (body == Body::Rabbit) {
                const float hop[4] = {0.0f, 2.5f, 3.0f, 1.0f};
                pose.bob = hop[frame];
                for (int i = 0; i < 4; ++i) pose.legSwing[i] = (i < 2 ? 0.7f : -0.8f) * (frame == 1 || frame == 2 ? 1.0f : -0.3f);
                break;
            }
            const float amp = 0.8f;
            // Here the legs of a pair are only 0.5 radians apart and the two pairs half a cycle
            // apart, which turns the walk into a gallop.
            const float phases[4] = {0.0f, 0.5f, kPi, kPi + 0.5f};
            for (int i = 0; i < 4; ++i) {
                pose.legSwing[i] = amp * std::sin(q + phases[i]);
                pose.kneeBend[i] = 0.9f * std::max(0.0f, std::cos(q + phases[i]));
            }
            pose.bodyPitch = 0.1f * std::sin(q);
            pose.bob = 1.2f * std::fabs(std::sin(q));
            pose.headDip = 0.25f;
            break;
        }
        case 3: {
            const float lie[4] = {0.15f, 0.45f, 0.8f, 1.0f};
            // Reaches 1 on the last frame, as the human fall does, so the animal ends lying flat.
            pose.lying = lie[frame];
            for (int i = 0; i < 4; ++i) pose.kneeBend[i] = 0.3f * frame;
            pose.headDip = -0.2f * frame;
            break;
        }
        case 4: {
            if (body == Body::Bear) {
                // The bear rears up instead of lunging: the pitch peaks at 0.7 on frame 1 and the
                // lifted legs follow it, from 0.8 + 0.3 = 1.1 up to 1.5.
                const float rear[4] = {0.3f, 0.7f, 0.5f, 0.1f};
                pose.bodyPitch = rear[frame];
                pose.legSwing[0] = pose.legSwing[1] = 0.8f + rear[frame];
                pose.kneeBend[0] = pose.kneeBend[1] = 0.6f;
                pose.jaw = 0.5f;
            } else {
                const float lunge[4] = {-0.2f, 0.4f, 0.7f, 0.2f};
                pose.legSwing[0] = pose.legSwing[1] = lunge[frame];
                // The second pair pushes the other way at 60 percent. On frame 2 the first pair is
                // at 0.7 and the second at -0.42.
                pose.legSwing[2] = pose.legSwing[3] = -lunge[frame] * 0.6f;
                pose.headDip = 0.2f + 0.2f * static_cast<float>(frame % 2);
                pose.jaw = frame >= 1 && frame <= 2 ? 0.6f : 0.2f;
                pose.bodyPitch = frame == 1 ? 0.15f : 0.0f;
            }
            break;
        }
        case 5:
            pose.bodyPitch = frame == 0 ? 0.18f : 0.08f;
            pose.headDip = -0.35f;
            pose.legSwing[2] = pose.legSwing[3] = 0.3f;
            break;
        default:
            break;
    }
    return pose;
}

// Translates clip numbers into the action codes of the bat, snake, spider and ghost builders.
// Idle, walk and run share code 0, so those builders tell the three apart by the progress value at
// most.
int ActionOf(int clip) {
    switch (clip) {
        case 3: return 3;
        case 4: return 1;
        case 5: return 2;
        case 6: return 4;
        default: return 0;
    }
}

}  // namespace

// The tables are static, so the returned reference stays valid after the call. A count of 0 means
// that the set does not have that clip. Deer, rabbits and horses share the table of townspeople
// because they never attack.
const std::array<int, 8>& ClipFrameCounts(std::string_view set) {
    static constexpr std::array<int, 8> kTown{1, 4, 4, 4, 0, 2, 0, 0};
    static constexpr std::array<int, 8> kGuard{1, 4, 4, 4, 4, 2, 0, 1};
    static constexpr std::array<int, 8> kArmed{1, 4, 4, 4, 4, 2, 4, 1};
    static constexpr std::array<int, 8> kBeast{1, 4, 4, 4, 4, 2, 0, 0};
    static constexpr std::array<int, 8> kGhost{1, 4, 4, 4, 4, 2, 4, 0};
    switch (BodyOf(set)) {
        case Body::Human:
            if (IsArmed(set)) return kArmed;
            if (set.starts_with("city_guard")) return kGuard;
            return kTown;
        case Body::Deer:
        case Body::Rabbit:
        case Body::Horse:
            return kTown;
        case Body::Ghost:
            return kGhost;
        default:
            return kBeast;
    }
}

// Must use the same classification as the painting code, because the canvases are created with
// this size and the ground row is derived from it.
int SpriteFrameSize(std::string_view set) {
    switch (BodyOf(set)) {
        case Body::Rabbit:
        case Body::Rat:
        case Body::Bat:
        case Body::Snake:
        case Body::Spider:
            return 32;
        case Body::Horse:
            return 96;
        default:
            return 64;
    }
}

std::array<Canvas, 8> PaintCharacterFrame(std::string_view set, int clip, int frame, const Palette& p) {
    const Body body = BodyOf(set);
    // Runs from 0 up to just below 1: frame 3 of 4 gives 0.75, so a looping clip does not show its
    // first pose twice. The max avoids a division by zero for a clip with no frames. The clip must
    // lie between 0 and 7, since it indexes the array directly.
    const float phase = static_cast<float>(frame) / std::max(1, ClipFrameCounts(set)[static_cast<size_t>(clip)]);
    Figure fig;
    switch (body) {
        case Body::Human: {
            const HumanLook look = LookFor(set, p);
            fig = BuildHuman(look, PoseFor(clip, frame, look, p), p);
            break;
        }
        case Body::Bat:
            // The dead clip uses (frame + 1) / 4 instead of the phase, giving 0.25, 0.5, 0.75 and
            // 1, so that the last frame shows the finished fall. The bat's other clips are shifted
            // by 0.15, so its frames do not start at phase 0.
            fig = BuildBat(clip == 3 ? (frame + 1) / 4.0f : phase + 0.15f, ActionOf(clip), p);
            break;
        case Body::Snake:
            fig = BuildSnake(clip == 3 ? (frame + 1) / 4.0f : phase, ActionOf(clip), p);
            break;
        case Body::Spider:
            fig = BuildSpider(clip == 3 ? (frame + 1) / 4.0f : phase, ActionOf(clip), p);
            break;
        case Body::Ghost:
            fig = BuildGhost(clip == 3 ? (frame + 1) / 4.0f : phase, ActionOf(clip), p);
            break;
        default:
            fig = BuildBeast(BeastLookFor(body, set, p), BeastPoseFor(body, clip, frame));
            break;
    }
    const int size = SpriteFrameSize(set);
    const Colour outline = p["Abyss"];
    std::array<Canvas, 8> views{Canvas(size, size), Canvas(size, size), Canvas(size, size), Canvas(size, size),
                                Canvas(size, size), Canvas(size, size), Canvas(size, size), Canvas(size, size)};
    // One figure serves all the directions, so the views of a frame cannot disagree in pose. The
    // ground row is size - 2, row 62 of 64, which leaves one row beneath the feet for the outline.
    for (int d = 0; d < 8; ++d) RenderFigure(fig, d, views[static_cast<size_t>(d)], size - 2, outline);
    return views;
}

}  // namespace vantrel::assetgen
