/*
 * Holds the single Lab record, built on the first call.
 */
#include "devlab/lab_state.h"

namespace vantrel {

LabState& TheLabState() {
    static LabState state;
    return state;
}

}  // namespace vantrel
