#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// One level a star base must have reached: its upgrade property, rounded down, at least the level.
class StarBaseLevelRequirement : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    StarBaseUpgradePropertyType::Enum upgradePropertyType = StarBaseUpgradePropertyType::Invalid;
    int32_t upgradeLevel = -1;
};

// The levels a changing mesh of a star base waits for ("levelRequirements"): all of them must hold;
// none always holds.
class StarBaseLevelRequirements : public Archivable
{
public:
    static constexpr int MAX_REQUIREMENTS = 3;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool AreMet(const Entity& starBase) const;

    FixedVector<StarBaseLevelRequirement, MAX_REQUIREMENTS> requirements;
};

} // namespace Yarv
