#pragma once

#include "actors/creatures/creature_entity.h"

namespace vantrel {

// A practice target: a creature that stands still, takes every hit in full
// (no armour, no block) and leaves no corpse to search.
class TestDummyEntity : public CreatureEntity {
public:
    using CreatureEntity::CreatureEntity;
    ~TestDummyEntity() override = default;

    // Holds its pose: the idle clip while it lives, the dead clip after.
    void Update(float dt) override;
    uint64_t LootKey() const override { return 0; }
    bool IsInteractable() const override { return false; }
    bool BypassesDamageReduction() const override { return true; }
    std::string DisplayName() const override { return "Test Dummy"; }
};

}  // namespace vantrel
