/*
 * Builds the cast of creatures as Figure objects made of capsules, spheres and triangles; no
 * pixels are touched here. Points have a sideways part (positive is left), a height and a forward
 * part, with the ground near height 0. A builder places joints from the look and pose, or from
 * phase and action, and hangs solids between them. Whole-figure turns (PitchFigure, RollFigure)
 * come last, so joint positions are worked out for an upright creature. The builders keep no state
 * between calls, so a frame depends on its arguments alone.
 */
#include "tools/assetgen/character_models.h"

#include <cmath>

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Direction of a limb swung `swing` radians forward from hanging straight
// down and raised `out` radians sideways (side +1 left, -1 right).
BodyPoint LimbDirection(float swing, float out, float side) {
    // The result has length 1 for any angles, so callers multiply it by a limb length. Swing 0
    // with out 0 gives (0, -1, 0), straight down; swing kPi / 2 gives (0, 0, 1), straight ahead.
    return {side * std::sin(out), -std::cos(swing) * std::cos(out), std::sin(swing) * std::cos(out)};
}

// The angle is measured like a limb swing, 0 pointing down and kPi / 2 forward, so the caller can
// pass the forearm angle plus a tilt. The weapon stays in the plane of the arm's swing, with no
// sideways lean.
void AddWeapon(Figure& fig, const HumanLook& look, BodyPoint hand, float angle, const Palette& p) {
    const Ramp wood = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    const BodyPoint along{0.0f, -std::cos(angle), std::sin(angle)};
    switch (look.weapon) {
        // Nothing to add for these two: BuildHuman sends the bow to AddBow, because it sits in the
        // other hand and does not follow an angle.
        case Weapon::None:
        case Weapon::Bow:
            break;
        case Weapon::Sword: {
            const BodyPoint guard = hand + along * 2.0f;
            fig.Capsule(hand - along * 1.5f, guard, 0.8f, 0.8f, wood);
            // The crosspiece runs along the sideways axis. As `along` has no sideways part, the
            // two stay at right angles whatever the swing.
            fig.Capsule(guard + BodyPoint{2.2f, 0, 0}, guard - BodyPoint{2.2f, 0, 0}, 0.7f, 0.7f, MakeRamp(p, "Old Brass", "Brass", "Gilt"));
            fig.Capsule(guard, guard + along * 13.0f, 1.0f, 0.6f, look.weaponRamp);
            break;
        }
        case Weapon::Axe: {
            const BodyPoint tip = hand + along * 11.0f;
            fig.Capsule(hand - along * 2.0f, tip, 0.8f, 0.8f, wood);
            const BodyPoint back = tip - along * 4.5f;
            // At right angles to `along` in the same plane: their product is -cos * sin + sin *
            // cos = 0. The blade therefore stays square to the shaft as the arm swings.
            const BodyPoint out{0.0f, std::sin(angle), std::cos(angle)};
            // The two triangles share the edge from the tip to the middle of the cutting side, so
            // they read as one flared blade. Change a shared corner in both.
            fig.Triangle(tip + out * 0.5f, back + out * 0.5f, tip - along * 2.2f + out * 5.0f, look.weaponRamp);
            fig.Triangle(tip + out * 0.5f, tip + along * 1.2f + out * 5.0f, tip - along * 2.2f + out * 5.0f, look.weaponRamp);
            break;
        }
        case Weapon::Mace: {
            const BodyPoint tip = hand + along * 10.0f;
            fig.Capsule(hand - along * 1.5f, tip, 0.8f, 0.8f, wood);
            fig.Sphere(tip, 2.6f, look.weaponRamp);
            break;
        }
        case Weapon::Staff: {
            // The staff ignores the angle and is upright before lean and fall are applied. With
            // the arm hanging, the hand is about 21 above the ground, so the 18 below it end near
            // height 3.
            const BodyPoint up{0.0f, 1.0f, 0.0f};
            fig.Capsule(hand - up * 18.0f, hand + up * 14.0f, 0.9f, 0.9f, wood);
            fig.Sphere(hand + up * 15.5f, 2.0f, look.weaponRamp);
            break;
        }
    }
}

// The bow stands upright in the hand whatever the arm does. `draw` is 0 for a string at rest and 1
// for one fully pulled.
void AddBow(Figure& fig, BodyPoint hand, float draw, const Palette& p) {
    const Ramp wood = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
    const BodyPoint pts[5] = {hand + BodyPoint{0, -11, -2.5f}, hand + BodyPoint{0, -6, 0.8f}, hand,
                              hand + BodyPoint{0, 6, 0.8f}, hand + BodyPoint{0, 11, -2.5f}};
    for (int i = 0; i < 4; ++i) fig.Capsule(pts[i], pts[i + 1], 0.8f, 0.8f, wood);
    // The bow tips lie 2.5 behind the hand, so at draw 0 the nock is level with them and the
    // string is straight. At draw 1 it sits 9.5 behind the hand, giving a V.
    const BodyPoint nock = hand + BodyPoint{0, 0, -2.5f - draw * 7.0f};
    const Ramp string = MakeRamp(p, "Lichen Grey", "Bone", "Parchment");
    fig.Capsule(pts[0], nock, 0.35f, 0.35f, string);
    fig.Capsule(nock, pts[4], 0.35f, 0.35f, string);
}

void AddShield(Figure& fig, BodyPoint centre, const Ramp& ramp, const Palette& p) {
    // A round shield facing forward and a little outward, as an octagon fan.
    const int n = 10;
    const float r = 6.0f;
    BodyPoint prev{};
    // Runs to n inclusive because the first pass only sets `prev`; the last rim point falls on the
    // first again and closes the disc. That is 11 rim points for 10 triangles.
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * kPi * i / n;
        // The forward term slants the disc slightly: one side edge sits 0.6 ahead of the centre
        // and the other 0.6 behind. The middle is pushed out 0.6 as well, which makes the face a
        // shallow cone.
        const BodyPoint pt = centre + BodyPoint{std::cos(a) * r * 0.95f, std::sin(a) * r, 0.6f * std::cos(a)};
        if (i > 0) fig.Triangle(centre + BodyPoint{0, 0, 0.6f}, prev, pt, ramp);
        prev = pt;
    }
    fig.Sphere(centre + BodyPoint{0, 0, 0.8f}, 1.5f, MakeRamp(p, "Wet Stone", "Slate", "Lichen Grey"));
}

}  // namespace

// Works from the hips outward: legs go straight into the result, everything else into a second
// figure that can lean by itself. Because all joints hang from hipY and limbs have fixed lengths,
// `bob` lifts the feet along with the body.
Figure BuildHuman(const HumanLook& look, const HumanPose& pose, const Palette& p) {
    Figure fig;
    // The leg is 11.5 + 11 = 22.5 long, so a straight leg with no bob puts the ankle at height
    // 1.5, leaving room for the boot.
    const float hipY = 24.0f + pose.bob;
    const BodyPoint pelvis{0.0f, hipY, 0.0f};
    const Ramp dark = MakeRamp(p, "Abyss", "Coal", "Wet Stone");

    // Legs.
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? 1.0f : -1.0f;
        const BodyPoint hip{side * 2.9f * look.bulk, hipY, 0.0f};
        const BodyPoint thighDir = LimbDirection(pose.hip[s], 0.03f, side);
        const BodyPoint knee = hip + thighDir * 11.5f;
        // The knee angle is subtracted, so a positive bend folds the shin back. With hip 0.5 and
        // knee 0.8 the thigh swings 0.5 forward and the shin ends at -0.3, behind the vertical.
        const BodyPoint shinDir = LimbDirection(pose.hip[s] - pose.knee[s], 0.0f, side);
        const BodyPoint ankle = knee + shinDir * 11.0f;
        // Adding a quarter turn to the shin's angle keeps the foot square to the shin; on a
        // straight leg it points forward.
        const BodyPoint toe = ankle + BodyPoint{0, -0.6f, 0} + LimbDirection(pose.hip[s] - pose.knee[s] + kPi / 2, 0, side) * 3.0f;
        fig.Capsule(hip, knee, 2.7f * look.bulk, 2.3f, look.legs);
        fig.Capsule(knee, ankle, 2.2f, 1.9f, look.legs);
        // Overlaps the last 3 units of the shin and starts a little wider than the shin is there,
        // so the boot covers the trouser colour.
        fig.Capsule(ankle + shinDir * -3.0f, ankle, 2.1f, 1.9f, look.boots);
        fig.Capsule(ankle, toe, 1.7f, 1.5f, look.boots);
    }

    // Kept apart from the legs so that the lean further down turns only these parts and the feet
    // stay planted. The skirt, apron and cape belong here too, so they tip with the torso.
    Figure upper;
    upper.Sphere(pelvis + BodyPoint{0, 1.0f, 0}, 3.9f * look.bulk, look.legs);
    const BodyPoint chest{0.0f, hipY + 12.5f, 0.0f};
    upper.Capsule(pelvis + BodyPoint{0, 2.5f, 0}, chest, 4.3f * look.bulk, 5.0f * look.bulk, look.top);
    if (look.belt) upper.Capsule(pelvis + BodyPoint{0, 3.2f, 0}, pelvis + BodyPoint{0, 3.6f, 0}, 4.5f * look.bulk, 4.5f * look.bulk, *look.belt);
    if (look.tabard) {
        const float w = 3.2f * look.bulk;
        // Just in front of the chest, whose radius is 5.0 * bulk. The panel must stay ahead of
        // that radius or the torso would hide it.
        const float z = 5.3f * look.bulk;
        upper.Triangle({w, hipY + 13.0f, z}, {-w, hipY + 13.0f, z}, {-w, hipY - 6.0f, z + 0.4f}, *look.tabard);
        upper.Triangle({w, hipY + 13.0f, z}, {-w, hipY - 6.0f, z + 0.4f}, {w, hipY - 6.0f, z + 0.4f}, *look.tabard);
    }
    if (look.skirt) {
        // The lower end is set from the ground and not from hipY, so bob stretches the garment
        // instead of lifting its hem. The apron and cape bottoms work the same way.
        const float hem = look.longSkirt ? 1.0f : 5.0f;
        upper.Capsule(pelvis + BodyPoint{0, 2.0f, 0}, BodyPoint{0, hem + 3.0f, 0}, 4.4f * look.bulk, (look.longSkirt ? 7.5f : 6.6f) * look.bulk, *look.skirt);
    }
    if (look.apron) {
        const float w = 3.6f;
        // Moved further forward over a skirt, which is wider than bare trousers.
        const float z = look.skirt ? 5.6f : 4.8f;
        upper.Triangle({w, hipY + 11.0f, z}, {-w, hipY + 11.0f, z}, {-w * 1.3f, 9.0f, z + 2.5f}, *look.apron);
        upper.Triangle({w, hipY + 11.0f, z}, {-w * 1.3f, 9.0f, z + 2.5f}, {w * 1.3f, 9.0f, z + 2.5f}, *look.apron);
    }
    if (look.cape) {
        const float z = -4.8f * look.bulk;
        upper.Triangle({6.0f, hipY + 14.0f, z}, {-6.0f, hipY + 14.0f, z}, {-8.0f, 5.0f, z - 2.5f}, *look.cape);
        upper.Triangle({6.0f, hipY + 14.0f, z}, {-8.0f, 5.0f, z - 2.5f}, {8.0f, 5.0f, z - 2.5f}, *look.cape);
    }
    // Neck and head.
    const BodyPoint head{0.0f, hipY + 22.0f, 0.3f};
    upper.Capsule(chest, head, 1.8f, 1.8f, look.skin);
    upper.Sphere(head, 4.8f, look.skin);
    upper.Sphere(head + BodyPoint{1.9f, 0.2f, 4.3f}, 0.8f, dark);
    upper.Sphere(head + BodyPoint{-1.9f, 0.2f, 4.3f}, 0.8f, dark);
    if (look.beard) upper.Sphere(head + BodyPoint{0, -2.6f, 2.6f}, 3.0f, look.hair);
    // Only the Crown and None cases draw short hair. The hair ball is larger than the head (5.1
    // against 4.8) but set back by 0.9, so its front reaches 4.2 and leaves the face showing.
    switch (look.headwear) {
        case Headwear::Hood:
            upper.Sphere(head + BodyPoint{0, 0.6f, -1.5f}, 5.8f, look.headwearRamp);
            upper.Capsule(head + BodyPoint{0, 0, -2.0f}, chest + BodyPoint{0, 0.5f, -1.5f}, 5.0f, 6.0f, look.headwearRamp);
            break;
        case Headwear::Helmet:
            upper.Sphere(head + BodyPoint{0, 1.2f, -0.4f}, 5.4f, look.headwearRamp);
            upper.Capsule(head + BodyPoint{0, 2.5f, 5.0f}, head + BodyPoint{0, -1.0f, 5.0f}, 0.7f, 0.7f, look.headwearRamp);
            break;
        case Headwear::Crown:
            upper.Sphere(head + BodyPoint{0, 0.9f, -0.9f}, 5.1f, look.hair);
            for (int k = 0; k < 8; ++k) {
                const float a = 2.0f * kPi * k / 8;
                const BodyPoint rim = head + BodyPoint{std::cos(a) * 4.3f, 4.2f, std::sin(a) * 4.3f};
                upper.Sphere(rim, 1.2f, look.headwearRamp);
                // Every second rim ball carries a spike, giving four spikes on eight balls.
                if (k % 2 == 0) upper.Capsule(rim, rim + BodyPoint{0, 2.6f, 0}, 0.8f, 0.5f, look.headwearRamp);
            }
            break;
        case Headwear::Cap:
            upper.Sphere(head + BodyPoint{0, 1.6f, -0.5f}, 5.0f, look.headwearRamp);
            upper.Capsule(head + BodyPoint{0, 2.2f, 3.5f}, head + BodyPoint{0, 2.0f, 6.5f}, 1.0f, 0.8f, look.headwearRamp);
            break;
        case Headwear::StrawHat:
            upper.Sphere(head + BodyPoint{0, 1.6f, -0.5f}, 4.9f, look.headwearRamp);
            // Ten overlapping balls on a circle of radius 6 form the brim.
            for (int k = 0; k < 10; ++k) {
                const float a = 2.0f * kPi * k / 10;
                upper.Sphere(head + BodyPoint{std::cos(a) * 6.0f, 2.8f, std::sin(a) * 6.0f}, 1.4f, look.headwearRamp);
            }
            break;
        case Headwear::None:
            upper.Sphere(head + BodyPoint{0, 0.9f, -0.9f}, 5.1f, look.hair);
            break;
    }
    // A hood or helmet encloses the back of the head, so long hair is left out under them; the
    // other headwear lets it fall to the chest.
    if (look.longHair && look.headwear != Headwear::Hood && look.headwear != Headwear::Helmet)
        upper.Capsule(head + BodyPoint{0, 0.5f, -2.8f}, chest + BodyPoint{0, -1.5f, -3.6f}, 4.0f, 3.4f, look.hair);

    // Arms.
    BodyPoint hands[2];
    float forearmAngle[2];
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? 1.0f : -1.0f;
        const BodyPoint shoulder{side * 5.8f * look.bulk, hipY + 13.8f, 0.0f};
        const BodyPoint upperDir = LimbDirection(pose.shoulder[s], pose.armOut[s], side);
        const BodyPoint elbow = shoulder + upperDir * 9.0f;
        // The elbow is added, unlike the knee, so a positive bend brings the forearm forward. The
        // sum is stored because the weapon has to follow the forearm.
        forearmAngle[s] = pose.shoulder[s] + pose.elbow[s];
        const BodyPoint foreDir = LimbDirection(forearmAngle[s], pose.armOut[s] * 0.6f, side);
        const BodyPoint hand = elbow + foreDir * 8.0f;
        upper.Capsule(shoulder, elbow, 2.3f * look.bulk, 2.0f, look.top);
        // A long robe gets full sleeves; any other outfit leaves the forearm bare.
        upper.Capsule(elbow, hand, 1.9f, 1.7f, look.skirt && look.longSkirt ? look.top : look.skin);
        upper.Sphere(hand, 1.7f, look.skin);
        hands[s] = hand;
    }
    if (look.weapon == Weapon::Bow) {
        // The bend of the right elbow decides the string: above 1.5 radians it is fully drawn,
        // otherwise at rest, with nothing between. The bow is in the left hand, while other
        // weapons go in the right.
        AddBow(upper, hands[0], pose.elbow[1] > 1.5f ? 1.0f : 0.0f, p);
    } else if (look.weapon != Weapon::None) {
        AddWeapon(upper, look, hands[1], forearmAngle[1] + pose.weaponTilt, p);
    }
    if (look.shield) AddShield(upper, hands[0] + BodyPoint{1.0f, 1.0f, 2.0f}, look.shieldRamp, p);
    // Centred between the hands and slightly ahead of them, so the glow follows whatever the arms
    // do.
    if (pose.spellGlow) upper.Sphere((hands[0] + hands[1]) * 0.5f + BodyPoint{0, 1.0f, 2.5f}, 3.2f, pose.glowRamp);

    // The order matters. The lean must come before the parts are joined, or the legs would tip
    // too; the fall must come after, so that the whole body goes over. At fall 1 the turn is a
    // quarter circle, backwards because of the minus sign.
    PitchFigure(upper, pelvis, pose.lean);
    fig.parts.insert(fig.parts.end(), upper.parts.begin(), upper.parts.end());
    if (pose.fall > 0.0f) PitchFigure(fig, pelvis, -pose.fall * kPi / 2.0f);
    return fig;
}

// One layout serves all the four-legged animals: sizes come as fractions of a few lengths in the
// look, so changing a factor here alters every species.
Figure BuildBeast(const BeastLook& b, const BeastPose& pose) {
    Figure fig;
    // The leg roots sit 0.25 radius below this height and each leg is 1.1 * legLength long. With
    // legLength 15 and radius 6 the body is at 18, the roots at 16.5, and a straight leg of 16.5
    // just reaches 0.
    const float bodyY = b.legLength + b.bodyRadius * 0.5f + pose.bob;
    const float half = b.bodyLength / 2.0f;
    const BodyPoint hind{0.0f, bodyY, -half};
    const BodyPoint front{0.0f, bodyY + b.bodyRadius * 0.15f, half};
    fig.Capsule(hind, front, b.bodyRadius, b.bodyRadius * 1.05f, b.body);
    fig.Capsule(hind + BodyPoint{0, -b.bodyRadius * 0.45f, 1.0f}, front + BodyPoint{0, -b.bodyRadius * 0.5f, -1.0f},
                b.bodyRadius * 0.62f, b.bodyRadius * 0.62f, b.belly);
    if (b.saddle) {
        fig.Capsule(BodyPoint{0, bodyY + b.bodyRadius * 0.55f, -3.0f}, BodyPoint{0, bodyY + b.bodyRadius * 0.6f, 3.0f},
                    b.bodyRadius * 0.62f, b.bodyRadius * 0.62f, b.saddleRamp);
    }

    // Legs: front left, front right, hind left, hind right.
    const float spread = b.bodyRadius * 0.55f;
    for (int i = 0; i < 4; ++i) {
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        const bool isFront = i < 2;
        const BodyPoint root{side * spread, bodyY - b.bodyRadius * 0.25f, isFront ? half * 0.85f : -half * 0.85f};
        const float upperLen = b.legLength * 0.55f;
        const float lowerLen = b.legLength * 0.55f;
        const BodyPoint d1 = LimbDirection(pose.legSwing[i], 0.0f, side);
        const BodyPoint knee = root + d1 * upperLen;
        // Hind legs bend the other way: a positive bend takes the front lower leg back but the
        // hind one forward, so poses can use positive values for all four.
        const float bend = isFront ? pose.kneeBend[i] : -pose.kneeBend[i];
        const BodyPoint d2 = LimbDirection(pose.legSwing[i] - bend, 0.0f, side);
        const BodyPoint foot = knee + d2 * lowerLen;
        fig.Capsule(root, knee, b.legRadius * 1.45f, b.legRadius, isFront ? b.body : b.body);
        fig.Capsule(knee, foot, b.legRadius, b.legRadius * 0.85f, b.body);
        fig.Sphere(foot, b.legRadius * 0.95f, b.dark);
    }

    // Neck and head.
    const float rise = b.neckRise - pose.headDip;
    const BodyPoint neckBase = front + BodyPoint{0, b.bodyRadius * 0.3f, 0.0f};
    const BodyPoint neckDir{0.0f, std::sin(rise), std::cos(rise)};
    const BodyPoint head = neckBase + neckDir * b.neckLength;
    fig.Capsule(neckBase, head, b.bodyRadius * 0.6f, b.headRadius * 0.8f, b.body);
    if (b.mane) {
        // Six balls from the base of the neck to the head, raised and set back to follow its top
        // edge.
        for (int k = 0; k <= 5; ++k) {
            const BodyPoint at = neckBase + neckDir * (b.neckLength * k / 5.0f) + BodyPoint{0, b.bodyRadius * 0.45f, -1.2f};
            fig.Sphere(at, b.bodyRadius * 0.32f, b.dark);
        }
    }
    fig.Sphere(head, b.headRadius, b.body);
    const float snoutAngle = -0.35f - pose.headDip * 0.5f;
    const BodyPoint snoutDir{0.0f, std::sin(snoutAngle), std::cos(snoutAngle)};
    const BodyPoint snoutTip = head + snoutDir * (b.snoutLength + b.headRadius * 0.6f);
    fig.Capsule(head, snoutTip, b.headRadius * 0.68f, b.headRadius * 0.42f, b.body);
    fig.Sphere(snoutTip + snoutDir * (b.headRadius * 0.3f), b.headRadius * 0.3f, b.dark);
    // The lower jaw exists only while the mouth is open. It is hinged under the middle of the head
    // and opens downwards from the snout's own angle.
    if (pose.jaw > 0.0f) {
        const BodyPoint jawDir{0.0f, std::sin(snoutAngle - pose.jaw), std::cos(snoutAngle - pose.jaw)};
        fig.Capsule(head + BodyPoint{0, -b.headRadius * 0.4f, 0}, head + jawDir * (b.snoutLength + b.headRadius * 0.4f),
                    b.headRadius * 0.4f, b.headRadius * 0.3f, b.belly);
    }
    for (float side : {1.0f, -1.0f}) {
        fig.Sphere(head + BodyPoint{side * b.headRadius * 0.62f, b.headRadius * 0.3f, b.headRadius * 0.45f},
                   std::max(0.6f, b.headRadius * 0.22f), b.dark);
        const BodyPoint earRoot = head + BodyPoint{side * b.headRadius * 0.5f, b.headRadius * 0.7f, -b.headRadius * 0.2f};
        // The ear flags are tried in order, so roundEars wins over longEars. For round ears
        // earLength is the radius of a ball, for the other kinds a height.
        if (b.roundEars) {
            fig.Sphere(earRoot + BodyPoint{0, b.headRadius * 0.2f, 0}, b.earLength, b.body);
        } else if (b.longEars) {
            fig.Capsule(earRoot, earRoot + BodyPoint{side * 0.8f, b.earLength, -b.earLength * 0.35f}, 1.1f, 0.8f, b.body);
        } else {
            fig.Capsule(earRoot, earRoot + BodyPoint{side * 0.6f, b.earLength, -0.4f}, b.headRadius * 0.32f, 0.35f, b.body);
        }
        if (b.antlers) {
            const BodyPoint base = head + BodyPoint{side * b.headRadius * 0.35f, b.headRadius * 0.8f, 0};
            const BodyPoint beam = base + BodyPoint{side * 4.0f, 7.0f, -3.0f};
            const BodyPoint top = beam + BodyPoint{side * 1.5f, 5.0f, 1.5f};
            fig.Capsule(base, beam, 0.9f, 0.7f, b.antlerRamp);
            fig.Capsule(beam, top, 0.7f, 0.5f, b.antlerRamp);
            // A tine that starts halfway along the lower beam; the next one starts at the bend.
            fig.Capsule(base + (beam - base) * 0.5f, base + (beam - base) * 0.5f + BodyPoint{side * 0.5f, 3.5f, 2.5f}, 0.6f, 0.45f, b.antlerRamp);
            fig.Capsule(beam, beam + BodyPoint{side * 0.5f, 2.5f, 3.0f}, 0.6f, 0.45f, b.antlerRamp);
        }
    }

    // Tail.
    if (b.tailLength > 0.0f) {
        const BodyPoint root = hind + BodyPoint{0, b.bodyRadius * 0.4f, -b.bodyRadius * 0.6f};
        if (b.thinTail) {
            BodyPoint prev = root;
            for (int k = 1; k <= 4; ++k) {
                const float t = k / 4.0f;
                // Sideways offset follows a sine, so the tail bows out to about 1.4 and comes back
                // to 0.9 at the end while it drops 2.5.
                const BodyPoint next = root + BodyPoint{std::sin(t * 2.5f) * 1.5f, -t * 2.5f, -b.tailLength * t};
                fig.Capsule(prev, next, 0.6f, 0.5f, b.dark);
                prev = next;
            }
        } else if (b.bushyTail) {
            fig.Capsule(root, root + BodyPoint{0, -b.tailLength * 0.55f, -b.tailLength * 0.75f}, b.bodyRadius * 0.35f,
                        b.bodyRadius * 0.45f, b.body);
        } else if (b.mane) {
            fig.Capsule(root, root + BodyPoint{0, -b.tailLength, -b.tailLength * 0.3f}, b.bodyRadius * 0.3f, b.bodyRadius * 0.22f, b.dark);
        } else {
            fig.Sphere(root + BodyPoint{0, 0.3f, -0.5f}, b.tailLength, b.belly);
        }
    }

    // The pivot is on the ground below the rump, so rearing lifts the front while the hind feet
    // stay close to their place. The sign is flipped because a positive pitch tips forward. The
    // roll comes second and lays the already pitched body on its side.
    if (pose.bodyPitch != 0.0f) PitchFigure(fig, BodyPoint{0, 0, -half}, -pose.bodyPitch);
    if (pose.lying > 0.0f) RollFigure(fig, BodyPoint{0, 0, 0}, pose.lying * kPi / 2.0f);
    return fig;
}

// One phase cycle is one full wing beat. Actions other than 1, 2 and 3 give the calm flight.
Figure BuildBat(float phase, int action, const Palette& p) {
    Figure fig;
    const Ramp fur = MakeRamp(p, "Peat", "Dark Loam", "Oak Bark");
    const Ramp wing = MakeRamp(p, "Abyss", "Night Slate", "Coal");
    const Ramp eye = MakeRamp(p, "Crimson", "Ember Red", "Flame");
    const bool dead = action == 3;
    // Runs from -1 to 1, or 0.3 higher in an attack. At phase 0.25 a calm wing tip is 8 above the
    // shoulder, at 0.75 it is 6 below. A dead bat holds one drooping value, since its phase drives
    // the roll instead.
    const float flap = dead ? -0.6f : std::sin(phase * 2.0f * kPi) + (action == 1 ? 0.3f : 0.0f);
    const BodyPoint body{0, 12.0f, 0};
    fig.Capsule(body + BodyPoint{0, -3.0f, -0.5f}, body + BodyPoint{0, 2.0f, 0}, 2.2f, 2.6f, fur);
    const BodyPoint head = body + BodyPoint{0, 4.8f, action == 1 ? 1.5f : 0.5f};
    fig.Sphere(head, 2.4f, fur);
    fig.Sphere(head + BodyPoint{0, -0.6f, 1.9f}, 1.2f, fur);
    for (float side : {1.0f, -1.0f}) {
        fig.Capsule(head + BodyPoint{side * 1.2f, 1.5f, 0}, head + BodyPoint{side * 2.2f, 4.2f, -0.3f}, 0.9f, 0.35f, fur);
        fig.Sphere(head + BodyPoint{side * 1.0f, 0.4f, 2.0f}, 0.55f, eye);
        const BodyPoint shoulder = body + BodyPoint{side * 1.6f, 1.2f, 0};
        // Draws the wings in when dead: the tip's sideways reach drops from 11.5 to about 4.
        const float fold = dead ? 0.35f : 1.0f;
        const BodyPoint elbow = shoulder + BodyPoint{side * 6.0f * fold, 3.5f + flap * 4.0f, -2.0f};
        const BodyPoint tip = shoulder + BodyPoint{side * 11.5f * fold, 1.0f + flap * 7.0f, -6.0f};
        const BodyPoint trail = shoulder + BodyPoint{side * 7.5f * fold, -4.5f + flap * 3.5f, -5.0f};
        const BodyPoint hip = body + BodyPoint{side * 1.2f, -3.0f, -0.5f};
        // Three triangles fan out from the shoulder and share edges, so the wing skin has no gaps
        // however it flaps.
        fig.Triangle(shoulder, elbow, tip, wing);
        fig.Triangle(shoulder, tip, trail, wing);
        fig.Triangle(shoulder, trail, hip, wing);
        fig.Capsule(shoulder, elbow, 0.6f, 0.5f, fur);
        fig.Capsule(elbow, tip, 0.5f, 0.3f, fur);
        fig.Capsule(hip, hip + BodyPoint{0, -2.5f, 0.3f}, 0.5f, 0.4f, fur);
    }
    // Turns about the body's own centre, reaching a quarter turn at phase 1; the limit stops a
    // larger phase from turning it further.
    if (dead) RollFigure(fig, BodyPoint{0, 12, 0}, std::min(1.0f, phase) * kPi / 2.0f);
    if (action == 2) PitchFigure(fig, BodyPoint{0, 12, 0}, -0.4f);
    return fig;
}

// Strings 14 points from head (i = 0) to tail and joins neighbours with capsules.
Figure BuildSnake(float phase, int action, const Palette& p) {
    Figure fig;
    const Ramp scales = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    const Ramp bands = MakeRamp(p, "Deep Forest", "Pine Shadow", "Fir");
    const Ramp belly = MakeRamp(p, "Dry Heath", "Pale Heath", "Pale Heath");
    const Ramp dark = MakeRamp(p, "Abyss", "Coal", "Coal");
    const bool dead = action == 3;
    const int n = 14;
    BodyPoint prev{};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / (n - 1);
        const float r = 2.3f - 1.5f * t;
        const float wave = dead ? 0.4f : 1.0f;
        // The height equals the radius, so the body rests on the ground as it thins from 2.3 to
        // 0.8. Phase enters the sine as whole turns, so phase 1 matches phase 0 and the slither
        // loops.
        BodyPoint at{4.0f * wave * std::sin(2.0f * kPi * (t * 1.1f + phase)), r, 8.0f - 19.0f * t};
        // The fore-body rears up, ready to strike.
        const float raise = dead ? 0.0f : (action == 1 ? 4.0f : 7.0f);
        // Affects only the first four points (i = 3 gives t = 0.23, i = 4 gives 0.31). k falls
        // from 1 at the head to 0, and squaring it makes the neck curve up smoothly: 7 at the
        // head, about 3.9 at the next point.
        if (t < 0.3f) {
            const float k = 1.0f - t / 0.3f;
            at.y += raise * k * k;
            // In an attack the two minus signs move the head 3 forward; otherwise it is drawn back
            // 2.5. With the lower raise, this turns the rearing pose into a lunge.
            at.f -= (action == 1 ? -3.0f : 2.5f) * k;
            // Fades out the slither towards the head, which stays exactly on the centre line.
            at.l *= 1.0f - k;
        }
        if (i > 0) fig.Capsule(prev, at, r + 0.1f, r, (i % 3 == 0) ? bands : scales);
        // Lowered so that it reaches 1.15 r below the centre, slightly past the scales, and the
        // pale belly shows only underneath.
        fig.Sphere(at + BodyPoint{0, -r * 0.35f, 0}, r * 0.8f, belly);
        prev = at;
        if (i == 0) {
            const BodyPoint head = at + BodyPoint{0, 0.6f, 1.8f};
            fig.Capsule(at, head + BodyPoint{0, -0.3f, 1.6f}, 2.2f, 1.4f, scales);
            for (float side : {1.0f, -1.0f}) fig.Sphere(head + BodyPoint{side * 1.3f, 0.7f, 0.6f}, 0.55f, dark);
            if (action == 1) fig.Capsule(head + BodyPoint{0, -0.4f, 3.0f}, head + BodyPoint{0, -0.8f, 6.0f}, 0.35f, 0.3f, MakeRamp(p, "Blood", "Crimson", "Ember Red"));
        }
    }
    // Half a turn at phase 1, leaving the snake belly up.
    if (dead) RollFigure(fig, BodyPoint{0, 0, 0}, std::min(1.0f, phase) * kPi);
    return fig;
}

Figure BuildSpider(float phase, int action, const Palette& p) {
    Figure fig;
    const Ramp body = MakeRamp(p, "Abyss", "Night Slate", "Wet Stone");
    const Ramp mark = MakeRamp(p, "Blood", "Crimson", "Ember Red");
    const bool dead = action == 3;
    const BodyPoint ceph{0, 5.5f, 2.5f};
    const BodyPoint abdomen{0, 7.0f, -3.8f};
    fig.Sphere(ceph, 2.8f, body);
    fig.Sphere(abdomen, 4.3f, body);
    fig.Sphere(abdomen + BodyPoint{0, 3.4f, -0.8f}, 1.7f, mark);
    for (float side : {1.0f, -1.0f}) fig.Sphere(ceph + BodyPoint{side * 0.9f, 0.9f, 2.3f}, 0.6f, mark);
    for (int i = 0; i < 4; ++i) {
        for (float side : {1.0f, -1.0f}) {
            // Neighbouring legs are a quarter cycle apart and left and right half a cycle apart,
            // so the legs never all swing together.
            const float stride = dead ? 0.0f : 1.8f * std::sin(2.0f * kPi * phase + i * kPi / 2 + (side > 0 ? 0.0f : kPi));
            const float lift = (action == 1 && i == 0) ? 6.0f : 0.0f;
            const BodyPoint root = ceph + BodyPoint{side * 1.8f, 0, 1.2f - i * 1.0f};
            BodyPoint knee = root + BodyPoint{side * 6.5f, 4.5f + lift, (1.5f - i) * 3.2f + stride};
            // Built on the knee, so the foot gets the stride twice and swings up to 3.6. Heights
            // go 5.5 at the root, 10 at the knee and 0 at the foot; in an attack the front pair
            // rises to 16 and 13.2.
            BodyPoint foot = knee + BodyPoint{side * 3.5f, -10.0f + lift * 1.2f, (1.5f - i) * 1.8f + stride};
            // Death replaces both joints with a tight curl at once; only the roll below follows
            // phase.
            if (dead) {
                knee = root + BodyPoint{side * 3.0f, 3.5f, (1.5f - i) * 1.5f};
                foot = knee + BodyPoint{-side * 1.5f, 1.5f, 0};
            }
            fig.Capsule(root, knee, 0.8f, 0.6f, body);
            fig.Capsule(knee, foot, 0.6f, 0.4f, body);
        }
    }
    if (dead) RollFigure(fig, BodyPoint{0, 5, 0}, std::min(1.0f, phase) * kPi);
    if (action == 2) PitchFigure(fig, BodyPoint{0, 0, -4}, -0.25f);
    return fig;
}

// The only builder here that gives action 4 a pose of its own: arms raised and a glowing ball
// overhead.
Figure BuildGhost(float phase, int action, const Palette& p) {
    Figure fig;
    const Ramp shroud = MakeRamp(p, "Sky", "Pale Sky", "Candle White");
    const Ramp dark = MakeRamp(p, "Night Sky", "Night Sky", "Deep Sea");
    const bool dead = action == 3;
    // Death is a collapse, not a roll. The top drops from 40 to 12 while the hem stays in place
    // and widens from 9 to 12. Head and arms are placed from `top`, so they sink with it.
    const float sink = dead ? std::min(1.0f, phase) : 0.0f;
    const float top = 40.0f - 28.0f * sink;
    const float hemY = 6.0f;
    fig.Capsule(BodyPoint{0, top, 0}, BodyPoint{0, hemY + 3.0f, -0.5f}, 5.0f, 9.0f + 3.0f * sink, shroud);
    for (int k = 0; k < 9; ++k) {
        const float a = 2.0f * kPi * k / 9;
        // The 1.7 step per ball puts neighbours out of time, so the hem ripples; whole turns of
        // phase keep the loop closed.
        const float wave = std::sin(2.0f * kPi * phase + k * 1.7f);
        fig.Sphere(BodyPoint{std::cos(a) * 8.0f, hemY + 1.5f * wave, std::sin(a) * 8.0f - 0.5f}, 2.6f, shroud);
    }
    const BodyPoint head{0, top + 6.0f, 0.5f};
    fig.Sphere(head, 5.6f, shroud);
    // Living ghosts have sink 0 and keep their face; a dying one loses it once nine tenths
    // collapsed.
    if (!dead || sink < 0.9f) {
        for (float side : {1.0f, -1.0f}) fig.Sphere(head + BodyPoint{side * 2.1f, 0.4f, 4.5f}, 1.45f, dark);
        fig.Sphere(head + BodyPoint{0, -2.6f, 4.7f}, action == 1 ? 1.6f : 1.0f, dark);
    }
    for (float side : {1.0f, -1.0f}) {
        const BodyPoint shoulder{side * 5.5f, top - 2.0f, 0};
        // Later lines override this idle sway. An attack lifts the arms from 1.2 to 1.8 radians
        // over the phase, passing level at about 1.57, and 2.5 holds them well above level.
        float swing = 0.5f + 0.15f * std::sin(2.0f * kPi * phase);
        if (action == 1) swing = 1.2f + 0.6f * phase;
        if (action == 4) swing = 2.5f;
        if (dead) swing = 0.2f;
        const BodyPoint hand = shoulder + LimbDirection(swing, 0.35f, side) * 14.0f;
        fig.Capsule(shoulder, hand, 2.6f, 1.6f, shroud);
        fig.Sphere(hand, 1.5f, shroud);
    }
    if (action == 4) fig.Sphere(BodyPoint{0, top + 16.0f, 4.0f}, 3.5f, MakeRamp(p, "Twilight", "Spell Violet", "Lilac Glow"));
    if (action == 2) PitchFigure(fig, BodyPoint{0, 0, 0}, -0.3f);
    return fig;
}

}  // namespace vantrel::assetgen
