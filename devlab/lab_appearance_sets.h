#pragma once

#include <string>
#include <vector>

namespace vantrel {

struct CreatureTuningType;

// The character art sets that show a creature tuning type, in the order of
// `setNames` (the art registry's, ascending): the deer's male and female
// sets, the bandits' sets by rank, a town role's sets, the kind's own set,
// and the "humanoid_" sets of the row. Empty: the type has no appearance
// variants. A bandit leader without sets of its own borrows the bandit
// warrior's.
std::vector<std::string> AppearanceSetsForTuningType(const CreatureTuningType& row,
                                                     const std::vector<std::string>& setNames);

// The same over the sets of the process's CharacterArtRegistry.
std::vector<std::string> AppearanceSetsForTuningType(const CreatureTuningType& row);

}  // namespace vantrel

namespace vantrel {
struct LabState;
namespace Lab {

// The Lab's selected CreatureTuningTypes row; throws std::out_of_range
// "invalid vector subscript" when the selection lies outside the table.
const CreatureTuningType& SelectedTypeRow(const LabState& lab);

// The tuning type the Creatures section edits: "variant." + the selected
// appearance set, or the selected row's name with all appearances.
std::string CurrentTuningType(const LabState& lab);

}  // namespace Lab
}  // namespace vantrel
