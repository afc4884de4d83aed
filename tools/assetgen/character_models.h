#pragma once

#include <optional>

#include "tools/assetgen/figure_raster.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

enum class Headwear { None, Hood, Helmet, Crown, Cap, StrawHat };
enum class Weapon { None, Sword, Axe, Mace, Bow, Staff };

// How one person looks: colours and the few shapes that tell roles apart.
struct HumanLook {
    Ramp skin;
    Ramp hair;
    Ramp top;            // shirt, tunic, armour or bodice
    Ramp legs;           // trousers
    Ramp boots;
    std::optional<Ramp> skirt;  // a dress or robe hiding the legs
    bool longSkirt = false;     // robe down to the ground
    std::optional<Ramp> apron;
    std::optional<Ramp> cape;
    std::optional<Ramp> belt;
    std::optional<Ramp> tabard;  // a coloured panel over armour
    bool longHair = false;
    bool beard = false;
    Headwear headwear = Headwear::None;
    Ramp headwearRamp;
    Weapon weapon = Weapon::None;
    Ramp weaponRamp;
    bool shield = false;
    Ramp shieldRamp;
    float bulk = 1.0f;  // shoulder and body width factor
};

// Joint angles in radians; swings are positive forward.
struct HumanPose {
    float lean = 0.0f;    // torso tipped forward
    float bob = 0.0f;     // body raised, pixels
    float hip[2] = {0, 0};   // [left, right]
    float knee[2] = {0, 0};
    float shoulder[2] = {0, 0};
    float elbow[2] = {0.15f, 0.15f};
    float armOut[2] = {0.1f, 0.1f};
    float fall = 0.0f;    // 0 standing .. 1 lying on the back
    float weaponTilt = 0.5f;  // weapon angle beyond the forearm
    bool spellGlow = false;
    Ramp glowRamp;
};

Figure BuildHuman(const HumanLook& look, const HumanPose& pose, const Palette& p);

// Four-legged animals.
struct BeastLook {
    Ramp body;
    Ramp belly;
    Ramp dark;         // hooves, nose, mane
    float bodyLength;  // shoulder to hip, pixels
    float bodyRadius;
    float legLength;
    float legRadius;
    float neckLength;
    float neckRise;    // radians above horizontal
    float headRadius;
    float snoutLength;
    float earLength;
    float tailLength;
    bool bushyTail = false;
    bool antlers = false;
    Ramp antlerRamp;
    bool mane = false;
    bool saddle = false;
    Ramp saddleRamp;
    bool roundEars = false;
    bool longEars = false;  // rabbit
    bool thinTail = false;  // rat
};

struct BeastPose {
    float legSwing[4] = {0, 0, 0, 0};  // front left, front right, hind left, hind right
    float kneeBend[4] = {0, 0, 0, 0};
    float bodyPitch = 0.0f;  // positive raises the front
    float bob = 0.0f;
    float headDip = 0.0f;    // positive lowers the head
    float jaw = 0.0f;        // open mouth
    float lying = 0.0f;      // 0 standing .. 1 on its side
};

Figure BuildBeast(const BeastLook& look, const BeastPose& pose);

// Flying, crawling and floating creatures; `phase` runs 0..1 through a cycle,
// `action` 0 for calm, 1 attacking, 2 hit, 3 dead (with `phase` the fall).
Figure BuildBat(float phase, int action, const Palette& p);
Figure BuildSnake(float phase, int action, const Palette& p);
Figure BuildSpider(float phase, int action, const Palette& p);
Figure BuildGhost(float phase, int action, const Palette& p);

}  // namespace vantrel::assetgen
