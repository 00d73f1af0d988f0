/*
 * Loads and saves the pirates' tuning through one shared list of fields. Load and Save differ only
 * in the flag they pass to ArchiveFields, so both go through the same keys in the same order. The
 * fleet strength names serve both as the names handed to callers and as part of the archive keys.
 */
#include "Kt/Galaxy/PirateRaidDef.h"

#include "Engine/Archive/ArchiveFields.h"

namespace Yarv
{

namespace
{

// The order matches the indices of fleetStrengthLevel. Changing a name also changes the key its
// level is stored under.
constexpr const wchar_t* FLEET_STRENGTH_NAMES[PirateRaidDef::FLEET_STRENGTH_COUNT] = {L"Weak", L"Moderate", L"Strong",
                                                                                      L"Massive", L"Overwhelming"};

} // namespace

const wchar_t* PirateRaidDef::GetFleetStrengthName(int index)
{
    ASSERT(index >= 0 && index < FLEET_STRENGTH_COUNT);
    // Tested again after the assertion, so an index of -1 or 5 gives null wherever assertions do
    // not stop the program.
    return index >= 0 && index < FLEET_STRENGTH_COUNT ? FLEET_STRENGTH_NAMES[index] : nullptr;
}

void PirateRaidDef::Load(Archive& archive)
{
    ArchiveFields fields(archive, false);
    Fields(fields);
}

void PirateRaidDef::Save(Archive& archive) const
{
    ArchiveFields fields(archive, true);
    // Fields takes the members by non-const reference because loading assigns to them; the cast
    // lets the const Save share it.
    const_cast<PirateRaidDef&>(*this).Fields(fields);
}

void PirateRaidDef::Fields(ArchiveFields& fields)
{
    fields.Float(L"arrivalDelayTime", arrivalDelayTime);
    fields.Float(L"minSupply", minSupply);
    fields.Float(L"maxSupply", maxSupply);
    fields.Float(L"strengthPerOwnedPlanet", strengthPerOwnedPlanet);
    fields.Float(L"strengthPerCargoShip", strengthPerCargoShip);
    fields.Float(L"strengthPerBounty", strengthPerBounty);
    fields.Float(L"firstWarningTime", firstWarningTime);
    fields.Float(L"normalWarningTime", normalWarningTime);
    fields.Float(L"minSendRaidTime", minSendRaidTime);
    fields.Float(L"maxSendRaidTime", maxSendRaidTime);
    fields.Float(L"pirateQuestCooldownTime", pirateQuestCooldownTime);
    fields.Float(L"minQuestCredits", minQuestCredits);
    fields.Float(L"maxQuestCredits", maxQuestCredits);
    fields.Int(L"maxNumUpgradesPerRaid", maxNumUpgradesPerRaid);
    fields.Int(L"juicyPlanetModuleThreshold", juicyPlanetModuleThreshold);
    // The longest key, fleetStrengthLevel:Overwhelming, has 31 characters and fits with its
    // terminator.
    wchar_t key[64];
    for (int i = 0; i < RAID_LEVEL_COUNT; ++i)
    {
        String::Format(key, L"raidStrengthThreshold:%d", i);
        fields.Float(key, raidStrengthThreshold[i]);
    }
    for (int i = 0; i < RAID_LEVEL_COUNT; ++i)
    {
        String::Format(key, L"pirateRaidComposition:%d", i);
        fields.Block(key, pirateRaidComposition[i]);
    }
    for (int i = 0; i < FLEET_STRENGTH_COUNT; ++i)
    {
        String::Format(key, L"fleetStrengthLevel:%s", FLEET_STRENGTH_NAMES[i]);
        fields.Float(key, fleetStrengthLevel[i]);
    }
}

} // namespace Yarv
