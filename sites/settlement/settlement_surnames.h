#pragma once

namespace vantrel {

// The 64 family names of the towns, in their fixed order: houses are named
// after them ("Hawthorne Residence") and townspeople take them, both by a
// hash of an id AND 63.
inline constexpr const char* kSettlementSurnames[64] = {
    "Hawthorne", "Mercer",   "Vale",   "Reed",   "Keller",  "Rowan",  "Ashford", "Briar",  "Wren",   "Hale",
    "Thorne",    "Finch",    "Marsh",  "Rook",   "Fenwick", "Moss",   "Brook",   "Alder",  "Fox",    "Ward",
    "Hearth",    "Stone",    "Lark",   "Holt",   "Bennett", "Frost",  "Willow",  "Drake",  "Harrow", "Yarrow",
    "Wells",     "Oakley",   "Grey",   "Shaw",   "Baker",   "Clarke", "Miller",  "Carver", "Cooper", "Turner",
    "Bower",     "Fletcher", "Tanner", "Weaver", "Gardner", "Archer", "Sawyer",  "Grove",  "Field",  "Lake",
    "Hill",      "West",     "North",  "Swift",  "Cedar",   "Pike",   "Birch",   "Dale",   "Hart",   "Linden",
    "Porter",    "Ridge",    "Rivers", "Winter"};

}  // namespace vantrel
