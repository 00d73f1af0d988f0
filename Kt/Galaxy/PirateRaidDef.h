#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Galaxy/SpawnShips.h"

namespace Yarv
{

class ArchiveFields;

// The pirates' tuning, read with the gameplay constants: when they warn and raid, how strong a
// raid grows with the galaxy's planets, cargo ships and bounties, and the fleet of each raid level.
class PirateRaidDef : public Archivable
{
public:
    static constexpr int RAID_LEVEL_COUNT = 5;
    static constexpr int FLEET_STRENGTH_COUNT = 5;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // "Weak" to "Overwhelming", the displayed strengths of a pirate fleet.
    static const wchar_t* GetFleetStrengthName(int index);

    float arrivalDelayTime = 0.0f;
    float minSupply = 0.0f;
    float maxSupply = 0.0f;
    float strengthPerOwnedPlanet = 0.0f;
    float strengthPerCargoShip = 0.0f;
    float strengthPerBounty = 0.0f;
    float firstWarningTime = 0.0f;
    float normalWarningTime = 0.0f;
    float minSendRaidTime = 0.0f;
    float maxSendRaidTime = 0.0f;
    float pirateQuestCooldownTime = 0.0f;
    float minQuestCredits = 0.0f;
    float maxQuestCredits = 0.0f;
    int maxNumUpgradesPerRaid = 0;
    int juicyPlanetModuleThreshold = 0;
    FixedArray<float, RAID_LEVEL_COUNT> raidStrengthThreshold{};
    FixedArray<SpawnShips, RAID_LEVEL_COUNT> pirateRaidComposition;
    FixedArray<float, FLEET_STRENGTH_COUNT> fleetStrengthLevel{};

private:
    void Fields(ArchiveFields& fields);
};

} // namespace Yarv
