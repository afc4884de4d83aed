// The chronicle of every wilderness dungeon: its founding or first record,
// abandonment, a dragon or smugglers in caves, lost expeditions and sealings,
// ending in the status the site really has in play.
#include <exception>
#include <string>

#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/prefab_generator.h"
#include "worldgen/history/history_generator.h"
#include "worldgen/terrain/parallel_rows.h"

namespace vantrel {
namespace {

// Whether each site's dungeon holds creatures: its layout is generated as the
// player will enter it and its spawns counted. Sites are independent, so they
// are shared out over threads; the first failure in site order is rethrown.
std::vector<uint8_t> SitesWithCreatures(std::span<const DungeonSite> sites, unsigned threads) {
    // Bytes rather than vector<bool>, whose packed bits would make threads working on neighbouring
    // sites write to the same memory.
    std::vector<uint8_t> occupied(sites.size(), 0);
    std::vector<std::exception_ptr> failures(sites.size());
    ParallelRows(static_cast<int>(sites.size()), threads, [&](int i) {
        const size_t k = static_cast<size_t>(i);
        // Caught inside the worker and kept in the site's own slot, so that one failing site does
        // not stop the others from being tried.
        try {
            const DungeonLayout layout = GenerateDungeonLayout(sites[k], DungeonGenerationLimits{});
            occupied[k] = DungeonCreatureSpawns(layout).empty() ? 0 : 1;
        } catch (...) {
            failures[k] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    return occupied;
}

// What a site was built for, which can differ from its purpose in play: a crypt starts as a place
// of worship and is turned over to burial later. Any kind not named here counts as a fort.
int32_t OriginalPurposeOf(int32_t kind) {
    switch (kind) {
        case static_cast<int32_t>(DungeonKind::Cave): return kPurposeNone;
        case static_cast<int32_t>(DungeonKind::Mine): return kPurposeMining;
        case static_cast<int32_t>(DungeonKind::Crypt): return kPurposeWorship;
        default: return kPurposeFort;
    }
}

// The status a site has in play.
SiteStatus StatusInPlay(int32_t kind, bool occupied) {
    SiteStatus now;
    now.state = kStateActive;
    now.purpose = kPurposeNone;
    // Caves, and kinds not named here, stay active without a purpose. A crypt also stays active,
    // although its chronicle has it abandoned, so the closing event has to bridge the two.
    if (kind == static_cast<int32_t>(DungeonKind::Mine)) {
        now.state = kStateAbandoned;
        now.purpose = kPurposeMining;
    } else if (kind == static_cast<int32_t>(DungeonKind::Crypt)) {
        now.purpose = kPurposeBurial;
    } else if (kind == static_cast<int32_t>(DungeonKind::AbandonedFort)) {
        now.state = kStateRuined;
        now.purpose = kPurposeFort;
    }
    if (occupied) {
        now.occupants = kind == static_cast<int32_t>(DungeonKind::Crypt)  ? kOccupantsUndead
                        : kind == static_cast<int32_t>(DungeonKind::Cave) ? kOccupantsRatsAndBats
                                                                          : kOccupantsBandits;
    }
    return now;
}

}  // namespace

// Gives each site an entity and a chain of status changes that starts at its initial status and is
// led to the one in play. The dragon and expedition counts run across all sites, so the order of
// the sites decides which of them use up the limits.
void HistoryGenerator::AddDungeonSites() {
    const std::vector<uint8_t> occupied = SitesWithCreatures(in.dungeonSites, threads);
    const int32_t present = Present();
    const HistoryDensity& d = R().density;
    int32_t dragons = 0;
    int32_t expeditions = 0;
    for (size_t i = 0; i < in.dungeonSites.size(); ++i) {
        const DungeonSite& site = in.dungeonSites[i];
        const int32_t kind = static_cast<int32_t>(site.kind);
        const HistoryEntityRef ref{kHistoryDungeonSite, site.id};
        const bool natural = site.kind == DungeonKind::Cave;
        // The latest founding, 160 years back, leaves room for what follows: abandonment and
        // burial come 10 and 20 years later, by 140 years back at the latest, before the fixed
        // dates that start 120 years back.
        const int32_t year0 = ref.Range(9, 10, present - 160);
        const SiteStatus now = StatusInPlay(kind, occupied[i] != 0);
        const int32_t originalPurpose = OriginalPurposeOf(kind);
        // A cave was there before anyone recorded it, so it starts active; a built site does not
        // exist until its founding event.
        const SiteStatus initial{0, natural ? kStateActive : kStateUnestablished, kPurposeNone, kOccupantsNone};

        HistoryEntity entity;
        entity.ref = ref;
        // The number is the id's last four digits without leading zeros, so id 120045 ends in 45
        // and two sites can share a number.
        entity.name = std::string(kRulerHouses[ref.Draw(10) % 12]) + " " + DungeonKindName(kind) + " " +
                      std::to_string(site.id % 10000);
        entity.label = natural ? "Natural Cave" : DungeonKindName(kind);
        entity.established = natural ? -1 : year0;
        entity.firstRecorded = year0;
        entity.natural = natural ? 1 : 0;
        entity.parent = R().continent;
        entity.initialStatus = initial;
        entity.currentStatus = now;
        entity.originalPurpose = originalPurpose;
        R().entities.emplace(ref, entity);

        SiteStatus cur = initial;
        if (natural) {
            // Being recorded changes nothing about the cave, so the event carries no status change
            // and cur stays at the initial status.
            history.AddEvent(ref, year0, kEventFirstRecorded, 1, {}, {});
        } else {
            const SiteStatus established{0, kStateActive, originalPurpose, kOccupantsWorkers};
            history.AddEvent(ref, year0, kEventSiteEstablished, 1, {}, {{ref, initial, established}});
            cur = established;
        }
        // Records a step and moves cur on, so each event starts from the status the one before it
        // left. Calls must therefore be made in order of year.
        const auto change = [&](int32_t year, int32_t eventKind, int32_t importance, SiteStatus next,
                                const std::vector<HistoryEntityRef>& refs = {}) {
            history.AddEvent(ref, year, eventKind, importance, refs, {{ref, cur, next}});
            cur = next;
        };

        if (!natural) {
            // Copied from cur so that the original purpose outlives the workers; only state and
            // occupants change.
            SiteStatus abandoned = cur;
            abandoned.state = kStateAbandoned;
            abandoned.occupants = kOccupantsNone;
            change(year0 + 10, kEventAbandoned, 1, abandoned);
            if (site.kind == DungeonKind::Crypt) {
                SiteStatus burial = cur;
                burial.purpose = kPurposeBurial;
                change(year0 + 20, kEventRepurposed, 1, burial);
            }
        } else {
            // A dragon needs a ruler reigning when it was slain.
            const HistoricalPerson* slayer = nullptr;
            // Once the limit is reached the search is skipped, and the cave falls through to the
            // smugglers.
            if (dragons < d.dragons) {
                for (const auto& [id, person] : R().persons) {
                    // Takes the first person whose reign covers the year of the slaying; an end of
                    // -1 means still reigning. With the present at 1000 that year is 886, so a
                    // reign from 870 to 890 fits and one that ended in 880 does not.
                    if (person.reignStart <= present - 114 &&
                        (person.reignEnd == -1 || person.reignEnd >= present - 114)) {
                        slayer = &person;
                        break;
                    }
                }
            }
            if (slayer != nullptr) {
                ++dragons;
                SiteStatus lair = cur;
                lair.purpose = kPurposeLair;
                lair.occupants = kOccupantsDragon;
                change(present - 120, kEventMonsterSettles, 2, lair);
                // Only the occupants go. The purpose stays a lair, which differs from a cave's
                // status in play, so such a cave also gets a closing event below. The smugglers'
                // refuge works the same way.
                SiteStatus slain = lair;
                slain.occupants = kOccupantsNone;
                change(present - 114, kEventMonsterSlain, 4, slain,
                       {{kHistoryPerson, slayer->id}, FactionRef(slayer->faction)});
            } else {
                SiteStatus refuge = cur;
                refuge.purpose = kPurposeRefuge;
                refuge.occupants = kOccupantsSmugglers;
                change(present - 120, kEventRepurposed, 1, refuge);
                SiteStatus left = refuge;
                left.occupants = kOccupantsNone;
                change(present - 105, kEventOccupantsLeave, 1, left);
            }
        }

        // One draw in four passes, for any kind of site, until the limit is reached. Neither event
        // changes the status, so they bypass the change helper and leave cur alone.
        if (expeditions < d.expeditions && (ref.Draw(11) & 3u) == 0) {
            ++expeditions;
            history.AddEvent(ref, present - 48, kEventExpeditionBegins, 1, {}, {});
            history.AddEvent(ref, present - 47, kEventExpeditionLost, 2, {}, {});
        }

        // About one built site in three is shut for five years. Reopening restores the saved
        // status, so the episode leaves no trace in cur and the steps after it need not know of
        // it.
        if (!natural && ref.Draw(12) % 3 == 0) {
            const SiteStatus before = cur;
            SiteStatus sealed = cur;
            sealed.state = kStateSealed;
            change(present - 40, kEventSealed, 1, sealed);
            change(present - 35, kEventReopened, 1, before);
        }

        // Closes the gap between the chronicle and the status in play. A fort always needs this,
        // being abandoned in the chronicle but ruined in play.
        if (!(cur == now)) {
            // Falls between 29 years and 1 year before the present, so it comes after the
            // reopening 35 years back and stays the last event. A draw of 40 gives 40 % 29 = 11,
            // which is 18 years ago.
            const int32_t year = present - 29 + static_cast<int32_t>(ref.Draw(13) % 29);
            const int32_t eventKind = now.occupants == kOccupantsGhosts ? kEventMonsterSettles : kEventRepurposed;
            history.AddEvent(ref, year, eventKind, 1, {}, {{ref, cur, now}}, 1);
        }
    }
}

}  // namespace vantrel
