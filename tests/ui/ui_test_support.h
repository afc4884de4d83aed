#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/frame/menu_space.h"
#include "ui/screens/front_end.h"

namespace vantrel {

class Application;

namespace testing {

// Click dispatch and drawing never look into the Application; the regions
// get it back untouched.
inline Application& NoApplication() { return *reinterpret_cast<Application*>(alignof(std::max_align_t)); }

// The labels of the menu rows the front end shows for `state`.
inline std::vector<std::string> Labels(const FrontEndState& state) {
    std::vector<std::string> labels;
    for (const MenuOption& row : BuildMenuOptions(state)) labels.push_back(row.label);
    return labels;
}

}  // namespace testing
}  // namespace vantrel
