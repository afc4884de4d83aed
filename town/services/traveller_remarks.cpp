/*
 * Answers a request for rumours with one line from a fixed table, avoiding those given recently in
 * the same conversation. PickTravellerRemark hashes the world seed, the partner and the running
 * count into a starting row, then walks forward through TravellerRemark until it meets a text the
 * queue does not hold. The caller's RemarkMemory is the only state that changes, so the same seed,
 * partner and memory give the same answer. Each pick is counted and recorded, so it should be made
 * once per answer given.
 */
#include "town/services/traveller_remarks.h"

#include <algorithm>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// The size must match the rows: an extra row does not compile, while a missing one leaves a null
// pointer that PickTravellerRemark would copy into a string. Changing the order or number of rows
// changes which remark a given seed and partner produce.
constexpr const char* kRemarks[kTravellerRemarkCount] = {
    "A road can be easy going and still call for care.",
    "Travelling light is fine until you need something you left behind.",
    "I would rather reach an inn late than never reach it at all.",
    "A full pack is no comfort if you can barely carry it.",
    "Listen before you walk into a dark place.",
    "Some travellers trust a sword. I would still take food.",
    "There is no shame in turning back from trouble.",
    "A cave entrance tells you very little about what is inside.",
    "Echoes can make a small noise sound enormous underground.",
    "If a tunnel goes quiet, I tend to listen more closely.",
    "People tell grand stories about ruins. They seldom mention the walk home.",
    "Treasure sounds less tempting when you think about carrying it back.",
    "A merchant's best bargain is not always the thing you need.",
    "Count your coins before you start promising them away.",
    "Hungry travellers tend to think fondly of innkeepers.",
    "A bed is easier to appreciate after a long journey.",
    "Even a familiar road looks different in the dark.",
    "Do not mistake an empty road for a safe one.",
    "A good route is worth remembering.",
    "There is more to a journey than how quickly you set out.",
    "If you meet trouble, leave yourself room to retreat.",
    "You need not fight every creature you see.",
    "I would give a wolf room rather than test its temper.",
    "An injured beast can still be dangerous.",
    "A deer can notice you long before you notice it.",
    "Noise carries strangely between stone walls.",
    "People blame magic for plenty they do not understand.",
    "A spell is only useful if you can cast it when you need it.",
    "Fancy equipment does not make its wearer invincible.",
    "An enchanted trinket is still something you can lose.",
    "I would ask what a charm does before trusting it.",
    "There is a difference between knowing a spell and being ready to use it.",
    "Do not spend all your strength on the first fight.",
    "Rest before exhaustion starts making decisions for you.",
    "A shield is no excuse to stop watching your surroundings.",
    "Heavy armour can feel heavier on a long walk.",
    "A locked door need not mean there is treasure behind it.",
    "Think before you force a lock. You may have another way through.",
    "I would not wander into someone's home uninvited.",
    "Guards have little reason to welcome troublemakers.",
    "Keep your hands to yourself around another person's goods.",
    "A thief needs only the moment when no one is watching.",
    "I keep an eye on my belongings when strangers gather.",
    "Travellers can improve a tale every time they tell it.",
    "Take a story with a little doubt until you see for yourself.",
    "Not every strange sound has a strange creature behind it.",
    "A shadow is not much evidence of a monster.",
    "I would rather ask for directions than pretend I know the way.",
    "If you lose your bearings, stop and get them back.",
    "A horse can make travel easier. It cannot choose wisely for you.",
    "Looking after your mount is part of the journey.",
    "You cannot ride a horse just because it happens to be standing there.",
    "There is no bargain in buying more than you can carry.",
    "Selling a useful tool can cost more than it earns.",
    "Take care of your supplies before setting out.",
    "A meal is not much use when it is still back in town.",
    "Weather is a favourite subject when travellers run out of stories.",
    "People can argue about the sky with it right above their heads.",
    "A clear view is something to appreciate on the road.",
    "I like to know where I will rest before I am worn out.",
    "Deep passages can be harder to leave than to enter.",
    "Look at the way back as often as the way ahead.",
    "Loose stone is a good reason to watch your footing.",
    "Wide chambers can hide more than narrow passages.",
    "A bend in a tunnel can conceal whatever comes next.",
    "Do not rush through a doorway without looking beyond it.",
    "A closed door can give you a moment to think.",
    "If you agree to do a job, remember what you promised.",
    "There is nothing wrong with declining work you cannot manage.",
    "Ask about the reward before agreeing to the task.",
    "A delivery is not finished just because you started the journey.",
    "Keep track of your work. Memory is not always enough.",
    "An inn is a useful place to ask about work.",
    "Training takes effort as well as coin.",
    "A guild can be worth visiting even when you have no job in mind.",
    "There is always someone who thinks their way of fighting is best.",
    "I would learn a little about magic before relying on it.",
    "Some stories about caves are warnings. Some are just stories.",
    "A distant noise sounds closer when you are alone.",
    "Good sense weighs less than a second sword.",
};

}  // namespace

// The result points to a string literal and needs no freeing. Index 80 gives row 0 again, which
// lets callers count past the end.
const char* TravellerRemark(size_t index) {
    return kRemarks[index % kTravellerRemarkCount];
}

std::string PickTravellerRemark(uint64_t worldSeed, uint64_t partnerId, RemarkMemory& memory) {
    // Takes the count before raising it, so the first remark of a conversation uses 0. After Clear
    // the count starts again, and the same partner in the same world repeats the same sequence.
    const uint64_t n = memory.count++;
    // The count is hashed by itself before the seed and partner are mixed in, and the mix is
    // hashed again; the remainder brings it to a row from 0 to 79.
    const uint64_t start = HashMix64(HashMix64(n) ^ worldSeed ^ partnerId) % kTravellerRemarkCount;
    std::string text;
    // No condition here, as both exits are breaks in the body. With start 78 and rows 78 and 79
    // both in the queue, the walk tries 78, 79 and then 80, which wraps to row 0.
    for (size_t i = 0;; ++i) {
        text = TravellerRemark(start + i);
        // After 79 refusals the last candidate is taken whatever the queue holds.
        if (i >= kTravellerRemarkCount - 1) break;
        // Compares wording, not row numbers. The rows all differ and the queue holds at most 12,
        // so a new one turns up by the thirteenth candidate.
        if (std::find(memory.recent.begin(), memory.recent.end(), text) == memory.recent.end()) break;
    }
    memory.recent.push_back(text);
    // The queue reaches 13 for a moment and drops its oldest, so a remark is held back for the
    // next 12 answers and can return on the thirteenth.
    if (memory.recent.size() > RemarkMemory::kRecentLimit) memory.recent.pop_front();
    return text;
}

}  // namespace vantrel
