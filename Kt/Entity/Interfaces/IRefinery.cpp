/*
 * Works out how much of a resource a refinery brings its owner. Extractors are put on a list from
 * outside, and each income query walks that list afresh, sums the rates of the asteroids beneath,
 * then scales the sum by the cargo ship share, the owner's research and the game's income speed.
 * Nothing computed is kept, so only the list and the cargo ship controller are saved and summed.
 */
#include "Kt/Entity/Interfaces/IRefinery.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

IRefinery::IRefinery(Entity* pOwner, const IRefineryDef& definition)
    : EntityInterface(pOwner), m_CargoShips(definition.cargoShipController, pOwner)
{
}

void IRefinery::AddResourceExtractor(Entity* pExtractor)
{
    // A second add of the same extractor is reported, and the unique insert keeps it from being
    // counted twice in the income.
    ASSERT_TEXT(!m_ResourceExtractors.Contains(pExtractor),
                L"resourceExtractors.Find(resourceExtractor) == resourceExtractors.ConstEnd()");
    m_ResourceExtractors.PushBackUnique(pExtractor);
}

void IRefinery::UpdateCargoShips(Entity* pGravityWell)
{
    m_CargoShips.Update(true, pGravityWell);
}

float IRefinery::GetRefinedAmount(ResourceType::Enum resource) const
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    float amount = 0.0f;
    for (EntityList::ConstIterator i = m_ResourceExtractors.Begin(); i != m_ResourceExtractors.End(); ++i)
    {
        const Entity* const pExtractor = *i;
        ASSERT_TEXT(IPlayerOwned::GetEntityPlayerOwnerIndex(pExtractor) == ownerIndex,
                    L"extractor->GetIPlayerOwnedPtr()->GetPlayer() == thisEntity->GetIPlayerOwnedPtr()->GetPlayer()");
        const IPlanetModule* const pModule = pExtractor->GetIPlanetModulePtr();
        const Entity* const pAsteroidEntity = pModule != nullptr ? pModule->GetResourceAsteroid() : nullptr;
        const IResourceAsteroid* const pAsteroid =
            pAsteroidEntity != nullptr ? pAsteroidEntity->GetIResourceAsteroidPtr() : nullptr;
        // The links are rebuilt from the asteroids while the galaxy runs, so there every linked
        // extractor stands on one. When a game ends, a planet unlinks its extractors from their
        // asteroids at once, while the links last until the refinery goes: such an extractor counts
        // for nothing.
        ASSERT_TEXT(pAsteroid != nullptr || pGalaxy == nullptr || !pGalaxy->IsStartedUp(), L"asteroid != NULL");
        // Only asteroids of the requested resource count. With metal asteroids at rates 2 and 3
        // and a crystal one at 4, a metal query returns 5 and a crystal query 4.
        if (pAsteroid != nullptr && pAsteroid->GetDefinition().resource == resource)
        {
            amount += pAsteroid->GetRefineryRate();
        }
    }
    return amount;
}

float IRefinery::GetRefineryIncome(ResourceType::Enum resource) const
{
    const Entity& refinery = *GetOwner();
    // The cargo share scales the raw sum: a refined amount of 5 at a share of 0.5 gives 2.5 before
    // the multipliers below.
    float income = GetRefinedAmount(resource) * m_CargoShips.GetCargoShare();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&refinery);
    // An owner index of -1 means nobody owns the refinery; the player lookup is then skipped and
    // no research multiplier applies.
    if (const IPlayer* pOwner = ownerIndex != -1 ? PlanetContext::GetPlayer(refinery, ownerIndex) : nullptr)
    {
        income *= pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CargoShipCapacityAdjustment);
    }
    // The speed scalar depends on the game options, which are reached through the galaxy, so a
    // refinery outside a galaxy keeps its unscaled income.
    if (const Galaxy* pGalaxy = refinery.GetGalaxy())
    {
        income *= ModifierToMultiplier(
            g_GameplayConstantsSystem.GetIncomeSpeedData(pGalaxy->GetPlayerSystem().GetGameOptions())
                .incomeRateGameSpeedScalar);
    }
    return income;
}

// Reads in the order SaveRefinery writes: cargo ships first, then the extractor block. Change both
// together.
void IRefinery::LoadRefinery(Archive& archive)
{
    m_CargoShips.Load(archive);
    m_ResourceExtractors.Clear();
    // The wrapper holds a pointer to the member list, so reading the block fills
    // m_ResourceExtractors itself; it was emptied first to drop earlier links.
    ArchivableEntityPtrList<EntityList> extractors(&m_ResourceExtractors);
    archive.ReadBlock(L"resourceExtractors", extractors);
}

void IRefinery::SaveRefinery(Archive& archive) const
{
    m_CargoShips.Save(archive);
    const ArchivableEntityPtrList<EntityList> extractors(&m_ResourceExtractors);
    archive.WriteBlock(L"resourceExtractors", extractors);
}

uint32_t IRefinery::GetRefineryCheckSum() const
{
    // The two parts are added as unsigned values, so an overflow wraps the same way on every
    // machine.
    return m_CargoShips.GetCheckSum() + CheckSum::FromEntityList(m_ResourceExtractors).GetBits();
}

} // namespace Yarv
