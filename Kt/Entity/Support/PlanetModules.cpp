/*
 * Decides whether, where and at what price a module can be built around one planet, creates it,
 * and keeps the lists of what stands there. A build runs from AddModule through the status checks,
 * the payment and the placement to the list updates and the recount. m_AllModules holds the
 * modules of all owners, while the owned list and its pages hold those that share the planet's
 * owner, so a change of owner must rebuild them. The update launches missing constructors and
 * sends free ones to unfinished modules. The module lists must be emptied before the object is
 * destroyed.
 */
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Types/PlanetModuleOrbit.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

namespace
{

// Shared by all registers that were given no other site; it holds no state of its own, so sharing
// it has no side effects.
const PlanetModuleSite s_BaseSite;

// Load and Save both take their labels from here, so the two stay in step. Changing a label breaks
// the reading of archives written with the old one.
const wchar_t* const PAGE_LABELS[PlanetModules::PAGE_COUNT] = {L"modulesOwnedByPlanetOnPage-0",
                                                               L"modulesOwnedByPlanetOnPage-1"};

// Candidates tested above and below the plane before a module falls back to the plane itself.
constexpr int HEIGHT_TRIES = 10;

bool IsModuleDead(const Entity& module)
{
    return IDamage::IsEntityDead(&module);
}

// A module without a build part counts as complete, 1.0. OnPlanetOwnerChanged therefore does not
// take such a module for an unfinished one.
float GetConstructionPerc(const Entity& module)
{
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    return pBuild != nullptr ? pBuild->GetConstructionPerc() : 1.0f;
}

bool IsFinished(const Entity& module)
{
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    return pBuild == nullptr || pBuild->IsConstructionFinished();
}

// The build part decides when there is one; without it a module counts as active for as long as it
// is not dead.
bool IsActive(const Entity& module)
{
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    return pBuild != nullptr ? pBuild->IsActive() : !IsModuleDead(module);
}

// A culture module that comes or goes changes what the planet's well pushes into its lanes.
void RefreshWellCulture(Entity* pPlanet, const Entity& module)
{
    const IPlanetModule* const pModule = module.GetIPlanetModulePtr();
    IOrbitBody* const pWell = pPlanet != nullptr ? pPlanet->GetIOrbitBodyPtr() : nullptr;
    // Modules that spread no culture cannot change the rates, so the recalculation is spared for
    // them.
    if (pModule != nullptr && pWell != nullptr && pModule->GetCultureSpreadRate() > 0.0f)
    {
        pWell->GetCultureInfo().UpdateCultureRates();
    }
}

// An entity without an owner part gives the same -1 as one that nobody owns.
int GetEntityOwnerIndex(const Entity& entity)
{
    const IPlayerOwned* const pOwned = entity.GetIPlayerOwnedPtr();
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

// Precondition: the entity has a planet module part, as the modules that CreateModule puts in the
// lists do. The pointer is not tested.
const IPlanetModuleDefinition& GetDefinitionOf(const Entity& module)
{
    return module.GetIPlanetModulePtr()->GetDefinition();
}

// v with its part along axis taken away.
Vector3 RemoveComponent(const Vector3& v, const Vector3& axis)
{
    // The axis need not be of unit length, because the division by its squared length makes up for
    // it. With v = (3, 4, 0) and axis = (0, 2, 0) the dot product is 8 and the squared length 4,
    // so axis * 2 = (0, 4, 0) is taken away and (3, 0, 0) is left.
    const float axisLengthSquared = axis.GetLengthSquared();
    // A zero axis has no direction to remove and would divide by zero below.
    if (axisLengthSquared <= 0.0f)
    {
        return v;
    }
    return v - axis * (Vector3::GetDot(v, axis) / axisLengthSquared);
}

} // namespace

PlanetModules::PlanetModules(Entity* pPlanet) : m_pPlanet(pPlanet), m_pSite(&s_BaseSite) {}

PlanetModules::~PlanetModules()
{
    // By now the modules must have left, through RemoveModule with fully set or through
    // ReleaseAllModules. Otherwise they could still point at a planet that is going away.
    ASSERT_TEXT(m_AllModules.Size() == 0, L"allModules.Size() == 0");
    ASSERT_TEXT(m_ModulesOwnedByPlanet.Size() == 0, L"modulesOwnedByPlanet.Size() == 0");
}

// Null brings back the shared base site, so m_pSite can be used everywhere without a test. The
// site is not owned: whoever passes it must keep it alive for as long as this register may use it.
void PlanetModules::SetSite(const PlanetModuleSite* pSite)
{
    m_pSite = pSite != nullptr ? pSite : &s_BaseSite;
}

int PlanetModules::GetPlanetOwnerIndex() const
{
    return m_pPlanet != nullptr ? GetEntityOwnerIndex(*m_pPlanet) : -1;
}

// The definition is read from the reference entity of the type, looked up for the planet's current
// owner, so no module has to exist. A name that is not a planet module is reported and gives null,
// which callers must handle.
const IPlanetModuleDefinition* PlanetModules::GetModuleDefinition(const EntityDefName& moduleType) const
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    ASSERT(pEntitySystem != nullptr);
    const Entity* const pReference =
        pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(moduleType, GetPlanetOwnerIndex()) : nullptr;
    const IPlanetModule* const pModule = pReference != nullptr ? pReference->GetIPlanetModulePtr() : nullptr;
    ASSERT_TEXT(pModule != nullptr, L"moduleType names a planet module definition");
    return pModule != nullptr ? &pModule->GetDefinition() : nullptr;
}

// Extractors take their place from an asteroid, so the position passed with them is not tested. An
// unknown type gives false too.
bool PlanetModules::DoesModuleNeedPos(const EntityDefName& moduleType) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    return pDefinition != nullptr && !pDefinition->IsExtractor();
}

// Silent when there is no planet or the planet is in no galaxy, because the player system that
// receives the event is reached through them.
void PlanetModules::PostMessage(GameEventType::Enum eventType, const wchar_t* textID, const wchar_t* argument) const
{
    Galaxy* const pGalaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
    if (pGalaxy != nullptr)
    {
        pGalaxy->GetPlayerSystem().RaiseGameEvent(
            GameEvent(eventType, GameEventText::Format(textID, argument != nullptr ? argument : L"").GetText()));
    }
}

// Tests run in a fixed order and the first failure is the status returned, so moving a test
// changes what the player is told. With several things wrong, a missing owner is named before
// research, research before slots, slots before the mine limit, that before cost, and cost before
// a missing asteroid. Room at a position is not tested here; GetCanBuildModuleStatusAtPosition
// adds that.
CanBuildPlanetModuleStatus::Enum PlanetModules::CheckCanBuildModule(const EntityDefName& moduleType, bool ignoreOwner,
                                                                    bool ignoreResearchAndCost, bool ignoreSlots,
                                                                    bool postMessages, Entity* pResourceAsteroid) const
{
    using Status = CanBuildPlanetModuleStatus::Enum;
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    const int ownerIndex = GetPlanetOwnerIndex();
    // A name that is no module type can be built nowhere; the lookup has reported it.
    if (pDefinition == nullptr)
    {
        return CanBuildPlanetModuleStatus::NOT_OWNED_BY_PLAYER;
    }
    if (!ignoreOwner && ownerIndex == -1)
    {
        return CanBuildPlanetModuleStatus::NOT_OWNED_BY_PLAYER;
    }
    Galaxy* const pGalaxy = m_pPlanet->GetGalaxy();
    const Entity* const pOwner =
        (pGalaxy != nullptr && ownerIndex != -1) ? pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex) : nullptr;
    const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
    // A missing player fails here as well. The cost test below uses pPlayer without a null test
    // and depends on this, since both run under the same ignoreResearchAndCost flag. An unowned
    // planet with only ignoreOwner set thus ends as NOT_RESEARCHED.
    if (!ignoreResearchAndCost &&
        (pPlayer == nullptr || !pPlayer->ArePrerequisitesMet(pDefinition->prerequisites, postMessages, false)))
    {
        return CanBuildPlanetModuleStatus::NOT_RESEARCHED;
    }
    if (!ignoreSlots)
    {
        Status status = CanBuildPlanetModuleStatus::CAN_BUILD;
        // Counts slots of queued upgrades as available and modules not yet begun as used. The
        // status is filled in by the call when it fails, so the starting value is not returned
        // from here.
        if (!HasModuleSlotAvailable(moduleType, true, true, true, postMessages, &status))
        {
            return status;
        }
    }
    // Mines have a limit per player in the gravity well on top of the slots, and it holds even
    // when ignoreSlots is set.
    if (pDefinition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE &&
        !m_pSite->HasSpaceMineRoom(*m_pPlanet, ownerIndex))
    {
        if (postMessages)
        {
            PostMessage(GameEventType::SpaceMineLimitReached, L"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED");
        }
        return CanBuildPlanetModuleStatus::NOSPACEMINESLOTAVAILABLE;
    }
    if (!ignoreResearchAndCost)
    {
        const Price price = GetModulePrice(moduleType);
        // The purchase test gives only yes or no, so the lines below find which resource is short.
        // With a price of 500 credits, 100 metal and 50 crystal and a stock of 600, 80 and 0,
        // credits suffice and metal does not, so the answer is NOTENOUGHMETAL though crystal is
        // short too. Crystal is what remains when the first two suffice.
        if (!pPlayer->CanMakePurchase(price, postMessages, UISimulationContext::Simulation))
        {
            if (pPlayer->GetResourceAmount(ResourceType::Credits) < price.credits)
            {
                return CanBuildPlanetModuleStatus::NOTENOUGHCREDITS;
            }
            if (pPlayer->GetResourceAmount(ResourceType::Metal) < price.metal)
            {
                return CanBuildPlanetModuleStatus::NOTENOUGHMETAL;
            }
            return CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL;
        }
    }
    if (pDefinition->IsExtractor())
    {
        // An asteroid that the caller names must be free, hold the right resource and belong to
        // this planet. Without one, it is enough that the planet has some free asteroid of the
        // resource; CreateModule later asks the site the same question to pick it.
        if (pResourceAsteroid != nullptr)
        {
            const IResourceAsteroid* const pAsteroid = pResourceAsteroid->GetIResourceAsteroidPtr();
            if (pAsteroid == nullptr || pAsteroid->GetExtractor() != nullptr ||
                pAsteroid->GetDefinition().resource != pDefinition->resourceExtractionType ||
                !m_pSite->HoldsResourceAsteroid(*m_pPlanet, *pResourceAsteroid))
            {
                return CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS;
            }
        }
        else if (m_pSite->FindFreeResourceAsteroid(*m_pPlanet, pDefinition->resourceExtractionType) == nullptr)
        {
            return CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS;
        }
    }
    return CanBuildPlanetModuleStatus::CAN_BUILD;
}

CanBuildPlanetModuleStatus::Enum PlanetModules::GetCanBuildModuleStatusAtPosition(const EntityDefName& moduleType,
                                                                                  const GalaxyPosition& position,
                                                                                  bool postMessages, bool ignoreOwner,
                                                                                  bool ignoreResearchAndCost,
                                                                                  Entity* pResourceAsteroid) const
{
    // The fixed false keeps the slot test on, whichever of the other tests the caller switches
    // off.
    CanBuildPlanetModuleStatus::Enum status =
        CheckCanBuildModule(moduleType, ignoreOwner, ignoreResearchAndCost, false, postMessages, pResourceAsteroid);
    // Space is looked at last and only when the rest has passed, so an earlier reason is not
    // replaced by NO_SPACE_AVAILABLE. This also keeps the walk over modules and obstacles from
    // running for a build that is refused anyway.
    if (status == CanBuildPlanetModuleStatus::CAN_BUILD && DoesModuleNeedPos(moduleType) &&
        !IsSpaceAvailable(moduleType, position))
    {
        status = CanBuildPlanetModuleStatus::NO_SPACE_AVAILABLE;
        if (postMessages)
        {
            PostMessage(GameEventType::InvalidModulePlacementPosition,
                        L"IDS_GAMEMESSAGE_INVALIDMODULEPLACEMENTPOSITION");
        }
    }
    return status;
}

// Adds up the slot cost of the modules of one slot kind. The walk goes over m_AllModules, so
// modules of other owners around the planet use up slots too. Dead modules give theirs back at
// once, even while they are still listed.
float PlanetModules::GetUsedSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool includeUnstartedModules) const
{
    float used = 0.0f;
    for (EntityList::ConstIterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        const Entity& module = **i;
        const IPlanetModuleDefinition& definition = GetDefinitionOf(module);
        if (IsModuleDead(module) || definition.planetUpgradeSlotType != slotType)
        {
            continue;
        }
        // A module counts as unstarted while it is unfinished and its progress is exactly 0; any
        // progress above that makes it count whatever the flag says.
        if (includeUnstartedModules || IsFinished(module) || GetConstructionPerc(module) > 0.0f)
        {
            used += definition.planetUpgradeSlotCount;
        }
    }
    return used;
}

// Compares the site's slot maximum with what the standing modules use. pStatus may be null, and it
// is written only when slots are lacking, not when there is room or the type is unknown.
bool PlanetModules::HasModuleSlotAvailable(const EntityDefName& moduleType, bool needRoomForOne,
                                           bool includeQueuedUpgrades, bool includeUnstartedModules, bool postMessages,
                                           CanBuildPlanetModuleStatus::Enum* pStatus) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    if (pDefinition == nullptr)
    {
        return false;
    }
    const float need = pDefinition->planetUpgradeSlotCount;
    const PlanetUpgradeModuleSlotType::Enum slotType = pDefinition->planetUpgradeSlotType;
    // The developer switch that lifts slot limits belongs to the developer menu, which is not built.
    if (need == 0.0f)
    {
        return true;
    }
    const float available = m_pSite->GetMaxModuleSlotCount(*m_pPlanet, slotType, includeQueuedUpgrades) -
                            GetUsedSlotCount(slotType, includeUnstartedModules);
    // With needRoomForOne the new module has to fit on top of the present ones: 10 slots with 8
    // used leave 2, so a need of 2 gives 0 and passes, while a need of 3 gives -1 and fails.
    // Without it the question is only whether the present modules keep within the limit, so
    // exactly 0 left still passes.
    const bool hasRoom = needRoomForOne ? available - need >= 0.0f : available >= 0.0f;
    if (hasRoom)
    {
        return true;
    }
    const bool isTactical = slotType == PlanetUpgradeModuleSlotType::Tactical;
    if (pStatus != nullptr)
    {
        *pStatus = isTactical ? CanBuildPlanetModuleStatus::NOTACTICALSLOTAVAILABLE
                              : CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE;
    }
    if (postMessages)
    {
        PostMessage(GameEventType::MoreModuleSlotsNeeded, L"IDS_GAMEMESSAGE_MOREMODULESLOTSNEEDED",
                    GameEventText::Lookup(isTactical ? L"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL"
                                                     : L"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN"));
    }
    return false;
}

// Starts from the price of the reference entity, divides by the owner's research multipliers and
// then applies the planet's build cost bonus. An unowned planet gets the unadjusted price. An
// unknown type is reported and gives a default Price.
Price PlanetModules::GetModulePrice(const EntityDefName& moduleType) const
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pReference =
        pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(moduleType, GetPlanetOwnerIndex()) : nullptr;
    const IPlanetModule* const pModule = pReference != nullptr ? pReference->GetIPlanetModulePtr() : nullptr;
    if (pModule == nullptr)
    {
        ASSERT_TEXT(false, L"moduleType names a planet module definition");
        return Price();
    }
    Galaxy* const pGalaxy = m_pPlanet->GetGalaxy();
    Price price = pModule->GetPrice(pGalaxy);
    const int ownerIndex = GetPlanetOwnerIndex();
    if (ownerIndex != -1 && pGalaxy != nullptr)
    {
        // The owner's research cost adjustments, read from this planet's galaxy.
        const Entity* const pOwner = pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex);
        const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
        if (pPlayer != nullptr)
        {
            // The multipliers divide, so a larger one makes modules cheaper: 500 credits with a
            // factor of 1.25 become 400. Metal and crystal share one factor, and credits have
            // their own.
            const float creditFactor =
                pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CreditCostAdjustment);
            const float resourceFactor =
                pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ResourceCostAdjustment);
            price = Price(price.credits / creditFactor, price.metal / resourceFactor, price.crystal / resourceFactor);
        }
    }
    if (ownerIndex != -1)
    {
        const IPlanet* const pPlanet = m_pPlanet->GetIPlanetPtr();
        // Unlike the research factors, this one is handed to Price as a multiplier on the already
        // adjusted amounts; 1.0 stands in when the entity has no planet part.
        const float multiplier =
            pPlanet != nullptr ? pPlanet->bonuses.GetMultiplier(PlanetBonusFloatType::ModuleBuildCostPerc) : 1.0f;
        price = Price(price, multiplier);
    }
    return price;
}

// Takes the base time of the type and applies the modifiers in turn. Build rates divide the time
// and the time modifier multiplies it: a base of 60 with a research rate of 1.2 gives 50, and a
// build time multiplier of 0.5 then gives 25. An unknown type is reported and gives 0.
float PlanetModules::GetModuleBuildTime(const EntityDefName& moduleType) const
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pReference =
        pEntitySystem != nullptr ? pEntitySystem->GetEntityRef(moduleType, GetPlanetOwnerIndex()) : nullptr;
    const IBuildOverTime* const pBuild = pReference != nullptr ? pReference->GetIBuildOverTimePtr() : nullptr;
    if (pBuild == nullptr)
    {
        ASSERT_TEXT(false, L"moduleType names a planet module definition");
        return 0.0f;
    }
    Galaxy* const pGalaxy = m_pPlanet->GetGalaxy();
    // The reference entity has no owner of its own: the planet's owner's research applies.
    float buildTime = pBuild->GetBuildOverTimeDefinition().baseBuildTime;
    // An unowned planet skips the research step, but the game speed, buff, bonus and culture steps
    // below still apply to it.
    if (const IPlayer* pOwner = PlanetContext::GetOwnerPlayer(*m_pPlanet))
    {
        buildTime /= pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ModuleBuildRateAdjustment);
    }
    if (pGalaxy != nullptr)
    {
        const GameOptions& options = pGalaxy->GetPlayerSystem().GetGameOptions();
        buildTime /=
            ModifierToMultiplier(g_GameplayConstantsSystem.GetBuildSpeedData(options).moduleBuildRateGameSpeedScalar);
    }
    // This modifier describes a time and not a rate, which is why it multiplies where its
    // neighbours divide.
    buildTime *=
        IBuffContainer::GetEntityFloatModifierMultiplier(m_pPlanet, BuffEntityModifierType::PlanetModuleBuildTime);
    const IPlanet* const pPlanet = m_pPlanet->GetIPlanetPtr();
    if (pPlanet != nullptr)
    {
        buildTime /= pPlanet->bonuses.GetMultiplier(PlanetBonusFloatType::ModuleBuildRatePerc);
    }
    const IOrbitBody* const pWell = m_pPlanet->GetIOrbitBodyPtr();
    if (pWell != nullptr)
    {
        // The penalty is held as a modifier and has to be turned into a multiplier before it can
        // divide the time.
        buildTime /= ModifierToMultiplier(pWell->GetCultureInfo().GetCachedEnemyCultureBuildRatePenalty());
    }
    return buildTime;
}

// Measured from the planet's centre, as the radius is included. An unknown type adds no offset.
float PlanetModules::GetNearPlacementDistance(const EntityDefName& moduleType) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    return m_pSite->GetRadius(*m_pPlanet) + (pDefinition != nullptr ? pDefinition->nearPlacementDistOffset : 0.0f);
}

float PlanetModules::GetFarPlacementDistance(const EntityDefName& moduleType) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    const float nearDistance = GetNearPlacementDistance(moduleType);
    const float farDistance = m_pSite->GetHyperspaceExitRadius(*m_pPlanet) -
                              (pDefinition != nullptr ? pDefinition->farPlacementDistOffset : 0.0f);
    // Keeps the range from turning inside out in a small well. With an exit radius of 5000, a far
    // offset of 500 and a near distance of 4700, the far distance would be 4500; 4700 is returned,
    // and only that one distance is left to build at.
    return farDistance > nearDistance ? farDistance : nearDistance;
}

float PlanetModules::GetNearCursorPlacementDistance(const EntityDefName& moduleType) const
{
    // The cursor limits lie 100 units inside the real ones, here and in
    // GetFarCursorPlacementDistance, so a position at the edge of the cursor's range does not fail
    // the distance test of IsSpaceAvailable through small differences.
    return GetNearPlacementDistance(moduleType) + 100.0f;
}

float PlanetModules::GetFarCursorPlacementDistance(const EntityDefName& moduleType) const
{
    return GetFarPlacementDistance(moduleType) - 100.0f;
}

// A position is free when its distance from the planet lies between the near and far limits and
// the module's placement sphere overlaps neither a listed module nor an obstacle from the site.
// Extractors must not be asked about; the assertion catches that.
bool PlanetModules::IsSpaceAvailable(const EntityDefName& moduleType, const GalaxyPosition& position) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    if (pDefinition == nullptr)
    {
        return false;
    }
    ASSERT_TEXT(!pDefinition->IsExtractor(), L"DoesModuleNeedPos(moduleType)");
    const float radius = pDefinition->placementRadius;
    const float distance = GalaxyPosition::Difference(m_pSite->GetPosition(*m_pPlanet), position).GetLength();
    // Both limits belong to the allowed range. That matters when GetFarPlacementDistance has been
    // raised to the near distance.
    if (distance < GetNearPlacementDistance(moduleType) || distance > GetFarPlacementDistance(moduleType))
    {
        return false;
    }
    for (EntityList::ConstIterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        const PlanetModuleOrbit* const pModule = PlanetModuleOrbit::FromEntity(*i);
        // The spheres overlap when the centres are closer than the sum of the radii. With radii of
        // 300 and 200 and a distance of 450 the test reads 300 > 250 and refuses; at 500 it reads
        // 300 > 300, so modules that just touch are accepted. Dead modules still take room until
        // they leave the list.
        if (pModule != nullptr &&
            radius > GalaxyPosition::Difference(pModule->GetBasis().position, position).GetLength() -
                         pModule->GetPlacementRadius())
        {
            return false;
        }
    }
    // A fresh vector is needed, because the site appends to what it is given.
    std::vector<PlanetModuleSite::Obstacle> obstacles;
    m_pSite->GetPlacementObstacles(*m_pPlanet, obstacles);
    for (const PlanetModuleSite::Obstacle& obstacle : obstacles)
    {
        // The same overlap test as for modules, with the obstacle's own radius.
        if (radius > GalaxyPosition::Difference(obstacle.position, position).GetLength() - obstacle.radius)
        {
            return false;
        }
    }
    return true;
}

// Moves the requested point onto the planet's plane, lifts it by a random height that is still
// free, and turns the module to face away from the planet. It has to be called before the new
// module enters m_AllModules, or the space test would measure against the module itself.
void PlanetModules::GetModuleBuildBasis(GalaxyBasis& basis, const GalaxyPosition& requested,
                                        const EntityDefName& moduleType) const
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    const PlanetModuleRoleType::Enum role =
        pDefinition != nullptr ? pDefinition->planetModuleRoleType : PlanetModuleRoleType::Invalid;
    const GalaxyPosition planetPosition = m_pSite->GetPosition(*m_pPlanet);
    const Vector3 up = m_pSite->GetRotation(*m_pPlanet).GetUp();
    // The vector runs from the planet to the requested point. Taking out its part along the
    // planet's up axis leaves the offset within the plane, and any height in the request is lost.
    const Vector3 flat = RemoveComponent(GalaxyPosition::Difference(planetPosition, requested), up);
    const GalaxyPosition onPlane = planetPosition + flat;
    ASSERT_TEXT(IsSpaceAvailable(moduleType, requested), L"IsSpaceAvailable(pos, moduleType)");

    // Each lift is drawn from the simulation stream along the planet's up axis, twice as far above
    // the plane as below it.
    GalaxyPosition chosen = onPlane + IOrbitBody::GetRandomUpOffset(m_pPlanet, role);
    int tries = 0;
    while (!IsSpaceAvailable(moduleType, chosen))
    {
        // Drawn before the limit is tested, so a search that fails makes twelve draws in all: one
        // before the loop, ten that are tested and an eleventh that is thrown away. Moving this
        // line below the test would shift the simulation stream for whatever draws from it next.
        const Vector3 lift = IOrbitBody::GetRandomUpOffset(m_pPlanet, role);
        ++tries;
        // Together with the first candidate, eleven heights are tested before the search gives up.
        // The bound is needed because a crowded spot may have no free height at all.
        if (tries > HEIGHT_TRIES)
        {
            chosen = onPlane;
            break;
        }
        chosen = onPlane + lift;
    }

    // The direction from the planet to the module, flattened against the well's up axis at the
    // start of the game and not the planet's present one, which the plane above is built from.
    const Vector3 facing = RemoveComponent(GalaxyPosition::Difference(planetPosition, chosen),
                                           m_pSite->GetInitialRotation(*m_pPlanet).GetUp());
    GalaxyBasis lookAt;
    lookAt.SetLookAt(chosen, facing);
    // The look-at basis is orthonormalized on its way to the caller, so the module receives unit
    // axes at right angles.
    basis.SetOrthonormalized(lookAt);
}

// Places the further modules of a type that comes in groups. The first one already stands, so a
// spawnCount of 3 gives two copies here, and a count of 1 or less, or an unknown type, gives none.
void PlanetModules::SpawnExtraCopies(const EntityDefName& moduleType, const GalaxyPosition& position)
{
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    const int copies = pDefinition != nullptr ? pDefinition->spawnCount - 1 : 0;
    for (int i = 0; i < copies; ++i)
    {
        GalaxyPosition spot;
        // The search draws from the deterministic stream, so the copies are part of the
        // simulation. A copy that finds no spot is dropped, and the next one gets its own search.
        if (!BuildPlanetModulesAI::FindModulePosition(m_pPlanet, moduleType, g_Core.GetDeterministicRandomStream(),
                                                      position, spot))
        {
            continue;
        }
        // Owner, research and cost are waived, but slots and space are not, so copies stop
        // appearing once the slots are full. Asking first also keeps CreateModule from reaching
        // its assertion on a refused status.
        if (GetCanBuildModuleStatusAtPosition(moduleType, spot, false, true, true, nullptr) ==
            CanBuildPlanetModuleStatus::CAN_BUILD)
        {
            // The copy is free and asks for no copies of its own; with spawnExtraCopies set it
            // would call back into this method again and again.
            CreateModule(spot, nullptr, moduleType, false, true, false, true);
        }
    }
}

// The entry for an ordinary build, with payment unless forced and with the extra copies of the
// type. Null means that the module was refused.
Entity* PlanetModules::AddModule(const GalaxyPosition& position, Entity* pResourceAsteroid,
                                 const EntityDefName& moduleType, bool force, bool ignoreOwner)
{
    return CreateModule(position, pResourceAsteroid, moduleType, force, ignoreOwner, true, false);
}

// Runs in a fixed order: check, choose the asteroid, pay, create, link and place, set the owner,
// list, recount. The later steps read what the earlier ones set, so they cannot be swapped freely.
// force skips payment and finishes the module at once; isFree only skips payment, research and
// cost, and leaves the module to be built.
Entity* PlanetModules::CreateModule(const GalaxyPosition& position, Entity* pResourceAsteroid,
                                    const EntityDefName& moduleType, bool force, bool ignoreOwner,
                                    bool spawnExtraCopies, bool isFree)
{
    Galaxy* const pGalaxy = m_pPlanet->GetGalaxy();
    const IPlanetModuleDefinition* const pDefinition = GetModuleDefinition(moduleType);
    if (pGalaxy == nullptr || pDefinition == nullptr)
    {
        return nullptr;
    }
    // Messages are off here: the player was to be told when the status was first asked for.
    const CanBuildPlanetModuleStatus::Enum status =
        GetCanBuildModuleStatusAtPosition(moduleType, position, false, ignoreOwner, force || isFree, pResourceAsteroid);
    if (status != CanBuildPlanetModuleStatus::CAN_BUILD)
    {
        // What force may override: cost, research, slots and the mine limit. Lack of space, lack
        // of an asteroid or an unowned planet without ignoreOwner still refuse the module.
        const bool isAcceptedByForce = status == CanBuildPlanetModuleStatus::NOTENOUGHCREDITS ||
                                       status == CanBuildPlanetModuleStatus::NOTENOUGHMETAL ||
                                       status == CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL ||
                                       status == CanBuildPlanetModuleStatus::NOT_RESEARCHED ||
                                       status == CanBuildPlanetModuleStatus::NOTACTICALSLOTAVAILABLE ||
                                       status == CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE ||
                                       status == CanBuildPlanetModuleStatus::NOSPACEMINESLOTAVAILABLE;
        // Unforced callers are expected to have asked for the status beforehand, so a refusal at
        // this point is reported as an error in the calling code.
        if (!force)
        {
            ASSERT(false);
            return nullptr;
        }
        if (!isAcceptedByForce)
        {
            return nullptr;
        }
    }

    // An extractor stands on its asteroid: without a free one it is refused before anything is paid
    // or made.
    Entity* pAsteroidToUse = nullptr;
    if (pDefinition->IsExtractor())
    {
        pAsteroidToUse = pResourceAsteroid != nullptr
                             ? pResourceAsteroid
                             : m_pSite->FindFreeResourceAsteroid(*m_pPlanet, pDefinition->resourceExtractionType);
        // The second half of the test matters as much as the first, since SetExtractor is called
        // further down without another null test.
        if (pAsteroidToUse == nullptr || pAsteroidToUse->GetIResourceAsteroidPtr() == nullptr)
        {
            ASSERT_TEXT(false, L"resourceAsteroidToUse != NULL");
            return nullptr;
        }
    }

    const int ownerIndex = GetPlanetOwnerIndex();
    // Paid before the module exists, so that a refused payment leaves nothing behind.
    if (!force && !isFree && ownerIndex != -1)
    {
        Entity* const pOwner = pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex);
        IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
        // A missing player counts as a failed payment.
        if (pPlayer == nullptr ||
            !pPlayer->MakePurchase(GetModulePrice(moduleType), ResourceChangeContext::LostToModulePurchase))
        {
            ASSERT_TEXT(false, L"the module price is paid");
            return nullptr;
        }
    }

    Entity* const pModule = pGalaxy->CreateEntity(moduleType);
    PlanetModuleOrbit* const pOrbitModule = PlanetModuleOrbit::FromEntity(pModule);
    if (pOrbitModule == nullptr)
    {
        ASSERT_TEXT(false, L"moduleType names a planet module definition");
        // The galaxy may have made an entity that is no orbiting module; it has to go back to the
        // galaxy, because nothing here would hold it afterwards.
        if (pModule != nullptr)
        {
            pGalaxy->ReleaseEntity(pModule);
        }
        return nullptr;
    }
    pOrbitModule->IChild::SetParent(m_pPlanet);
    pOrbitModule->SetPlanet(m_pPlanet);

    if (pAsteroidToUse != nullptr)
    {
        // The link is made on both sides, and RemoveModule takes both apart again. Since the
        // asteroid fixes the place, the requested position is not used for an extractor.
        pAsteroidToUse->GetIResourceAsteroidPtr()->SetExtractor(pModule);
        pOrbitModule->SetResourceAsteroid(pAsteroidToUse);
    }
    else
    {
        GalaxyBasis basis;
        // Done while the module is still outside m_AllModules, so that the space test inside does
        // not find the module itself.
        GetModuleBuildBasis(basis, position, moduleType);
        pOrbitModule->SetBasis(basis);
    }
    // The module's guns and abilities are made with it.
    if (IWeaponOwner* const pWeapons = pModule->GetIWeaponOwnerPtr())
    {
        pWeapons->CreateWeapons(true);
    }
    if (IAbilityContainer* const pAbilities = pModule->GetIAbilityContainerPtr())
    {
        pAbilities->CreateAbilities(true);
    }
    // The owner index is handed over because the module's own owner is only set below.
    if (force)
    {
        pOrbitModule->FinishConstructionAtOnce(ownerIndex);
    }

    // Must come before the recount, which reads the owner from the module and would otherwise
    // count it for nobody.
    pOrbitModule->IPlayerOwned::SetPlayerIndex(ownerIndex, true);
    // The recount walks m_AllModules, so the module has to be listed before it.
    m_AllModules.PushBack(pModule);
    AddToOwnedLists(pModule);
    RecountPlayerModules(pModule);

    if (ownerIndex != -1)
    {
        PlayerStats::CountCreatedEntity(pGalaxy->GetPlayerSystem(), *pModule);
    }
    // Announced when the cannon belongs to anyone but the active player of this machine, who knows
    // of his own.
    if (pDefinition->planetModuleRoleType == PlanetModuleRoleType::CANNON &&
        ownerIndex != pGalaxy->GetPlayerSystem().GetActivePlayerIndex())
    {
        PostMessage(GameEventType::CannonUnderConstruction, L"IDS_GAMEMESSAGE_CANNONUNDERCONSTRUCTION",
                    GameEventText::EntityName(m_pPlanet));
    }
    // Comes last, so that the first module is already listed and the copies find its place and its
    // slots taken.
    if (spawnExtraCopies)
    {
        SpawnExtraCopies(moduleType, position);
    }
    return pModule;
}

// The page comes from the planet owner's race, by comparing definition names, so the same module
// may sit on another page or on none under a new owner. A name on both pages gets the lower one.
// Without an owner or a definition the answer is -1.
int PlanetModules::GetModulePage(const Entity& module) const
{
    const IPlayer* const pOwner = m_pPlanet != nullptr ? PlanetContext::GetOwnerPlayer(*m_pPlanet) : nullptr;
    if (pOwner == nullptr || module.GetEntityDef() == nullptr)
    {
        return -1;
    }
    const EntityDefName& name = module.GetEntityDef()->GetName();
    for (int page = 0; page < PAGE_COUNT; ++page)
    {
        const GroupedEntityDefNames& names = pOwner->GetDef().entities.GetPlanetModulePage(page);
        for (int i = 0; i < names.Size(); ++i)
        {
            if (names[i] == name)
            {
                return page;
            }
        }
    }
    return -1;
}

// The caller makes sure that the module belongs to the planet's owner and is not listed yet, as
// nothing here tests for duplicates. A module without a page is still entered in the general owned
// list.
void PlanetModules::AddToOwnedLists(Entity* pModule)
{
    m_ModulesOwnedByPlanet.PushBack(pModule);
    const int page = GetModulePage(*pModule);
    if (page >= 0 && page < PAGE_COUNT)
    {
        m_ModulesOwnedByPlanetOnPage[page].PushBack(pModule);
    }
}

// Without fully, the module only leaves the lists of the planet's owner and still stands around
// the planet in m_AllModules. With it, the module is also cut off from the planet and its
// asteroid. The entity itself is not released here.
void PlanetModules::RemoveModule(Entity* pModule, bool fully)
{
    if (pModule == nullptr)
    {
        return;
    }
    m_ModulesOwnedByPlanet.TryRemove(pModule);
    // All pages are tried instead of asking GetModulePage, which goes by the present owner and may
    // name another page than the one the module was put on.
    for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
    {
        page.TryRemove(pModule);
    }
    if (fully)
    {
        ASSERT_TEXT(m_AllModules.Contains(pModule), L"allModules.Contains(module)");
        m_AllModules.TryRemove(pModule);
        IPlanetModule* const pPlanetModule = pModule->GetIPlanetModulePtr();
        if (pPlanetModule != nullptr)
        {
            // Read before the module's link is dropped below. In the other order the asteroid
            // could not be found any more and would keep this module as its extractor, so that no
            // new one could be built there.
            Entity* const pAsteroidEntity = pPlanetModule->GetResourceAsteroid();
            IResourceAsteroid* const pAsteroid =
                pAsteroidEntity != nullptr ? pAsteroidEntity->GetIResourceAsteroidPtr() : nullptr;
            if (pAsteroid != nullptr)
            {
                pAsteroid->ClearExtractorIf(pModule);
            }
            if (pPlanetModule->GetPlanet() != nullptr)
            {
                pPlanetModule->SetPlanet(nullptr);
            }
            pPlanetModule->SetResourceAsteroid(nullptr);
        }
    }
    // After the removal, so that a module that has left fully is no longer counted, and while the
    // pointer is still good for its culture rate and owner.
    RecountPlayerModules(pModule);
}

// Counts living modules per player from scratch and tells the players concerned. Since nothing is
// added to or taken from the old numbers, a repeated call gives the same counts. The module may be
// null; then the culture refresh is left out and only changed counts decide who is told.
void PlanetModules::RecountPlayerModules(const Entity* pModule)
{
    // A module that comes, goes or changes hands is also a culture source that does.
    if (pModule != nullptr)
    {
        RefreshWellCulture(m_pPlanet, *pModule);
    }
    // The old counts are kept because a module that has changed hands no longer knows whom it came
    // from; a drop in the count gives that player away.
    int previousCounts[PlayerSystem::NORMAL_PLAYER_COUNT];
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        previousCounts[i] = m_PlayerModuleCount[i];
        m_PlayerModuleCount[i] = 0;
    }
    for (EntityList::ConstIterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        const int ownerIndex = GetEntityOwnerIndex(**i);
        // Owners outside the normal range, -1 among them, have no entry in the array, so the index
        // is tested before it is used.
        if (!IsModuleDead(**i) && PlayerSystem::IsNormalPlayerIndex(ownerIndex))
        {
            ++m_PlayerModuleCount[ownerIndex];
        }
    }
    // A lab that comes, goes or changes hands moves its owner's research field tiers, and those of
    // the player who gave it away.
    Galaxy* const pGalaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        return;
    }
    const PlayerSystem& players = pGalaxy->GetPlayerSystem();
    const int moduleOwnerIndex = pModule != nullptr ? GetEntityOwnerIndex(*pModule) : -1;
    for (int i = 0; i < players.GetPlayerCount(); ++i)
    {
        // If a module goes from player 2 to player 5, player 5 is found as its present owner and
        // player 2 because his count fell, say from 4 to 3. The index test comes first since the
        // loop runs over all players and the arrays hold only the normal ones.
        const bool isCountChanged = PlayerSystem::IsNormalPlayerIndex(i) && previousCounts[i] != m_PlayerModuleCount[i];
        Entity* const pOwner = (i == moduleOwnerIndex || isCountChanged) ? players.GetAnyPlayer(i) : nullptr;
        IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
        if (pPlayer != nullptr)
        {
            pPlayer->UpdateFieldTiers();
        }
    }
}

// Call it after the planet has its new owner, because the lists are rebuilt from the present owner
// index. The parameter serves to pick out the modules of the one before.
void PlanetModules::OnPlanetOwnerChanged(int previousOwnerIndex)
{
    m_ModulesOwnedByPlanet.Clear();
    for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
    {
        page.Clear();
    }
    const int ownerIndex = GetPlanetOwnerIndex();
    for (EntityList::Iterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        const int moduleOwnerIndex = GetEntityOwnerIndex(**i);
        // Two values of -1 match as well: on a planet without an owner, the ownerless modules form
        // the owned list, and none of them gets a page.
        if (moduleOwnerIndex == ownerIndex)
        {
            AddToOwnedLists(*i);
        }
        // The previous owner's unfinished modules are taken down; its finished ones stay under it.
        else if (moduleOwnerIndex == previousOwnerIndex && GetConstructionPerc(**i) < 1.0f)
        {
            IScuttle* const pScuttle = (*i)->GetIScuttlePtr();
            // ToggleScuttle switches the state over, so a module already being scuttled is left
            // alone; a second call would turn it back.
            if (pScuttle != nullptr && !pScuttle->IsScuttled())
            {
                pScuttle->ToggleScuttle();
            }
        }
    }
    // The constructors served the previous owner: each is killed. One without a damage part (none
    // of ours) leaves the galaxy instead.
    Galaxy* const pGalaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
    // The loop runs over a copy and the member is emptied first, so a constructor that is taken
    // out through RemoveModuleConstructor while it is being killed cannot disturb the walk.
    const EntityList constructors = m_ModuleConstructors;
    m_ModuleConstructors.Clear();
    for (EntityList::ConstIterator i = constructors.Begin(); i != constructors.End(); ++i)
    {
        if (IDamage* const pDamage = (*i)->GetIDamagePtr())
        {
            // One that is already dead is not killed a second time.
            if (!pDamage->IsDead())
            {
                pDamage->Kill();
            }
        }
        else if (pGalaxy != nullptr)
        {
            pGalaxy->ReleaseEntity(*i);
        }
    }
}

// Takes everything off the planet at once and hands the modules to the galaxy for release.
// Afterwards the module lists are empty, as the destructor demands.
void PlanetModules::ReleaseAllModules()
{
    Galaxy* const pGalaxy = m_pPlanet != nullptr ? m_pPlanet->GetGalaxy() : nullptr;
    // Unlinked at once rather than when each release is flushed: the planet and the asteroids may
    // be gone by then.
    const EntityList modules = m_AllModules;
    // Emptied before the loop, which works on the copy, so nothing that happens during the release
    // can change the list being walked.
    m_AllModules.Clear();
    m_ModulesOwnedByPlanet.Clear();
    for (EntityList& page : m_ModulesOwnedByPlanetOnPage)
    {
        page.Clear();
    }
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        IPlanetModule* const pModule = (*i)->GetIPlanetModulePtr();
        if (pModule != nullptr)
        {
            if (pModule->GetPlanet() != nullptr)
            {
                pModule->SetPlanet(nullptr);
            }
            pModule->SetResourceAsteroid(nullptr);
        }
        if (pGalaxy != nullptr)
        {
            pGalaxy->ReleaseEntity(*i);
        }
    }
    // Counts fall to 0 for all, and the players who had modules here are found by that change and
    // get their field tiers updated. There is no single module to name, hence the null.
    RecountPlayerModules(nullptr);
}

// Runs once per simulation step: it rebuilds the resource focus sums, then sees to the number of
// constructors, then gives them work.
void PlanetModules::Update(float seconds)
{
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        // The loop below only adds, so without this reset the sums would grow from one update to
        // the next.
        m_CachedResourceFocusScalar[i] = 0.0f;
    }
    for (EntityList::ConstIterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        const int ownerIndex = GetEntityOwnerIndex(**i);
        // Passed over before the buff assertion, which is meant only for modules that have an
        // owner.
        if (ownerIndex == -1)
        {
            continue;
        }
        const IBuffContainer* const pBuffs = (*i)->GetIBuffContainerPtr();
        ASSERT_TEXT(pBuffs != nullptr, L"module->GetIBuffContainerPtr() != 0");
        if (pBuffs != nullptr && PlayerSystem::IsNormalPlayerIndex(ownerIndex) &&
            pBuffs->GetBoolModifier(BuffEntityBoolModifierType::IsResourceFocusActive))
        {
            // A plain count kept as a float: three modules with the focus active give their owner
            // 3.0.
            m_CachedResourceFocusScalar[ownerIndex] += 1.0f;
        }
    }
    UpdateModuleConstructors();
    UpdateModuleConstruction(seconds);
}

// Sends constructors to the unfinished modules of the planet's owner; modules of other players are
// not in the list walked here. In normal play this method does not advance the building itself.
void PlanetModules::UpdateModuleConstruction(float seconds)
{
    if (GetPlanetOwnerIndex() == -1)
    {
        return;
    }
    const bool isInstant = PlanetContext::IsDeveloperToggleOn(L"Instant Build Times");
    for (EntityList::ConstIterator i = m_ModulesOwnedByPlanet.Begin(); i != m_ModulesOwnedByPlanet.End(); ++i)
    {
        Entity* const pModule = *i;
        IBuildOverTime* const pBuild = pModule->GetIBuildOverTimePtr();
        // A destroyed module stays listed until it is released; no builder is sent to it.
        if (pBuild == nullptr || pBuild->IsConstructionFinished() || !pBuild->CanProgress() || IsModuleDead(*pModule))
        {
            continue;
        }
        // Null is a usual result: a constructor may be on its way already, or none may be free,
        // and the module is then looked at again in the next update.
        Entity* const pConstructor = FindFreeConstructor(*pModule);
        if (pConstructor != nullptr)
        {
            IOrder* const pOrder = pConstructor->GetIOrderPtr();
            // The order refers to the ability by its definition name, so a constructor without the
            // ability or its definition is passed over.
            const Entity* const pAbility = IModuleConstructor::GetConstructionAbility(pConstructor);
            if (pOrder != nullptr && pAbility != nullptr && pAbility->GetEntityDef() != nullptr)
            {
                // IOrder::Clear is passed so that the new order replaces the present one, which
                // FindFreeConstructor accepted as absent or automatic. The module becomes the
                // order's target, and the next update finds it there and sends no second
                // constructor.
                pOrder->PushUseTargetAbilityOrder(Vector3(), pAbility->GetEntityDef()->GetName(), pModule, false,
                                                  IOrder::Clear);
            }
        }
        // With the developer switch on, the module advances here in each update, whether or not a
        // constructor was found.
        if (isInstant)
        {
            pBuild->UpdateConstruction(seconds);
        }
    }
}

// Picks the nearest idle constructor, or null when none is free or the module already has one.
// Both cases look the same to the caller, who has nothing to do in either.
Entity* PlanetModules::FindFreeConstructor(const Entity& module) const
{
    Entity* pBest = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (EntityList::ConstIterator i = m_ModuleConstructors.Begin(); i != m_ModuleConstructors.End(); ++i)
    {
        Entity* const pConstructor = *i;
        const IOrder* const pOrder = pConstructor->GetIOrderPtr();
        if (pOrder == nullptr)
        {
            continue;
        }
        // Stops the whole search, even when a free constructor was found earlier in the list, so
        // that two are not sent to one module. It has to precede the availability test, because a
        // constructor at work would be passed over there and its target missed.
        if (pOrder->GetLastOrderTarget() == &module)
        {
            // Someone builds it already.
            return nullptr;
        }
        const OrderType::Enum orderType = pOrder->GetCurrentOrderType();
        // An automatic order was not given by the player and may be interrupted; any other order
        // keeps the constructor from being taken.
        const bool isAvailable = orderType == OrderType::NONE || OrderType::IsAutomatic(orderType);
        // A constructor that holds a construction buff is building already.
        const IBuffContainer* const pBuffs = pConstructor->GetIBuffContainerPtr();
        const bool isBuilding = pBuffs != nullptr && pBuffs->GetConstructingBuff() != nullptr;
        if (!isAvailable || isBuilding || IsModuleDead(*pConstructor))
        {
            continue;
        }
        const float distance = ISpatial::GetDistance(pConstructor, &module, true);
        // Strictly nearer, so at equal distances the first in the list stays and the choice
        // depends only on list order.
        if (pBest == nullptr || distance < bestDistance)
        {
            pBest = pConstructor;
            bestDistance = distance;
        }
    }
    return pBest;
}

// Replaces lost constructors one at a time, with a waiting time between launches.
void PlanetModules::UpdateModuleConstructors()
{
    const float now = g_TimeSystem.GetGameTime();
    const int ownerIndex = GetPlanetOwnerIndex();
    // The time is moved along while the planet is unowned or has its full number, so the wait
    // starts with the loss and not with the last launch. If the number was full until 500 and the
    // interval is 60, the next launch comes after 560, however long ago the last one was.
    if (ownerIndex == -1 || m_ModuleConstructors.Size() >= m_pSite->GetMaxModuleConstructorCount(*m_pPlanet))
    {
        m_ModuleConstructorLastSpawnTime = now;
        return;
    }
    const PlanetContext::PlayerWellView view = PlanetContext::GetPlayerView(*m_pPlanet, ownerIndex);
    // Enemies in the well that the owner can attack select a separate interval. It is chosen anew
    // in each update, so their arrival or departure also changes a wait that is already running.
    const float interval = view.attackableEnemyChildren > 0
                               ? g_GameplayConstantsSystem.GetPlanetData().moduleConstructorRespawnTimeWithEnemies
                               : g_GameplayConstantsSystem.GetPlanetData().moduleConstructorRespawnTime;
    if (now - m_ModuleConstructorLastSpawnTime > interval)
    {
        m_pSite->LaunchModuleConstructor(*m_pPlanet, ownerIndex);
        // Set even if the site launched nothing, for instance when the race has no constructor, so
        // the next attempt waits a full interval too.
        m_ModuleConstructorLastSpawnTime = now;
    }
}

// The first constructor comes at once, without the waiting time and without regard to the maximum.
// The new owner must already be set, or nothing is launched.
void PlanetModules::OnColonized()
{
    const int ownerIndex = GetPlanetOwnerIndex();
    if (ownerIndex != -1)
    {
        m_pSite->LaunchModuleConstructor(*m_pPlanet, ownerIndex);
    }
}

// Entities that are no constructors are ignored, and adding one twice leaves a single entry.
void PlanetModules::AddModuleConstructor(Entity* pConstructor)
{
    if (!IModuleConstructor::IsEntityModuleConstructor(pConstructor))
    {
        return;
    }
    pConstructor->GetIModuleConstructorPtr()->SetPlanet(m_pPlanet);
    m_ModuleConstructors.PushBackUnique(pConstructor);
}

// A constructor that is not listed is accepted, as happens after OnPlanetOwnerChanged has emptied
// the list.
void PlanetModules::RemoveModuleConstructor(Entity* pConstructor)
{
    if (IModuleConstructor::IsEntityModuleConstructor(pConstructor))
    {
        m_ModuleConstructors.TryRemove(pConstructor);
    }
}

const EntityList& PlanetModules::GetModulesOnPage(int page) const
{
    ASSERT(page >= 0 && page < PAGE_COUNT);
    // Any page other than 1 gives page 0, so a wrong index, once reported, still does not reach
    // outside the array.
    return m_ModulesOwnedByPlanetOnPage[page == 1 ? 1 : 0];
}

// Appends to the caller's list without clearing it, and includes modules that are dead but still
// listed.
void PlanetModules::GetModulesOfPlayer(EntityList& modules, int playerIndex) const
{
    for (EntityList::ConstIterator i = m_AllModules.Begin(); i != m_AllModules.End(); ++i)
    {
        if (GetEntityOwnerIndex(**i) == playerIndex)
        {
            modules.PushBack(*i);
        }
    }
}

// Appends matches to the caller's list. The two lists must be different ones, since growing the
// list being walked would upset the iteration. Dead modules are left out even when onlyActive is
// false.
void PlanetModules::GetModulesOfRole(const EntityList& from, EntityList& modules, int role, bool onlyActive) const
{
    for (EntityList::ConstIterator i = from.Begin(); i != from.End(); ++i)
    {
        const Entity& module = **i;
        if (!IsModuleDead(module) && GetDefinitionOf(module).planetModuleRoleType == role &&
            (!onlyActive || IsActive(module)))
        {
            modules.PushBack(*i);
        }
    }
}

void PlanetModules::GetAllModulesOfRole(EntityList& modules, int role, bool onlyActive) const
{
    // Covers modules of all owners around the planet, in contrast to GetPlanetOwnedModulesOfRole.
    GetModulesOfRole(m_AllModules, modules, role, onlyActive);
}

void PlanetModules::GetPlanetOwnedModulesOfRole(EntityList& modules, int role, bool onlyActive) const
{
    GetModulesOfRole(m_ModulesOwnedByPlanet, modules, role, onlyActive);
}

int PlanetModules::CountPlanetOwnedModulesOfRole(int role, bool onlyActive) const
{
    EntityList modules;
    GetPlanetOwnedModulesOfRole(modules, role, onlyActive);
    return modules.Size();
}

// As fresh as the last RecountPlayerModules: a module that has died since then is still in the
// number. Indexes outside the normal players give 0.
int PlanetModules::GetPlayerModuleCount(int playerIndex) const
{
    return PlayerSystem::IsNormalPlayerIndex(playerIndex) ? m_PlayerModuleCount[playerIndex] : 0;
}

// Holds the sum from the last Update, and 0 for players outside the normal range.
float PlanetModules::GetCachedResourceFocusScalar(int playerIndex) const
{
    return PlayerSystem::IsNormalPlayerIndex(playerIndex) ? m_CachedResourceFocusScalar[playerIndex] : 0.0f;
}

// Covers the same fields that Save writes. A new field that takes part in the simulation belongs
// in this sum as well as in Load and Save, or a difference in it would go unnoticed.
uint32_t PlanetModules::GetCheckSum() const
{
    CheckSum sum = CheckSum::FromEntityList(m_AllModules) + CheckSum::FromEntityList(m_ModulesOwnedByPlanet);
    for (const EntityList& page : m_ModulesOwnedByPlanetOnPage)
    {
        sum += CheckSum::FromEntityList(page);
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        sum += CheckSum::FromFloat(m_CachedResourceFocusScalar[i]);
    }
    sum += CheckSum::FromEntityList(m_ModuleConstructors);
    sum += CheckSum::FromFloat(m_ModuleConstructorLastSpawnTime);
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        sum += CheckSum(m_PlayerModuleCount[i]);
    }
    return sum.GetBits();
}

// Reads the fields in the order in which Save writes them, under the same labels. The counts and
// the focus sums come from the archive as they were, so no recount runs here and no player is
// told. The site is not part of the archive and stays as it was set.
void PlanetModules::Load(Archive& archive)
{
    m_AllModules.Clear();
    m_ModulesOwnedByPlanet.Clear();
    ArchivableEntityPtrList<EntityList> allModules(&m_AllModules, L"allModules");
    allModules.Load(archive);
    ArchivableEntityPtrList<EntityList> ownedModules(&m_ModulesOwnedByPlanet, L"modulesOwnedByPlanet");
    ownedModules.Load(archive);
    for (int page = 0; page < PAGE_COUNT; ++page)
    {
        // Emptied first, like the other lists, so that modules held before the load do not remain
        // among the loaded ones.
        m_ModulesOwnedByPlanetOnPage[page].Clear();
        ArchivableEntityPtrList<EntityList> pageModules(&m_ModulesOwnedByPlanetOnPage[page], PAGE_LABELS[page]);
        pageModules.Load(archive);
    }
    archive.ReadBlock(L"cachedResourceFocusScalar", m_CachedResourceFocusScalar);
    m_ModuleConstructors.Clear();
    ArchivableEntityPtrList<EntityList> constructors(&m_ModuleConstructors, L"moduleConstructors");
    constructors.Load(archive);
    archive.ReadFloat(L"moduleConstructorLastSpawnTime", m_ModuleConstructorLastSpawnTime);
    archive.ReadBlock(L"playerModuleCount", m_PlayerModuleCount);
}

// The order and labels here are the format that Load expects, so a change to one needs the same
// change in the other.
void PlanetModules::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> allModules(&m_AllModules, L"allModules");
    allModules.Save(archive);
    const ArchivableEntityPtrList<EntityList> ownedModules(&m_ModulesOwnedByPlanet, L"modulesOwnedByPlanet");
    ownedModules.Save(archive);
    for (int page = 0; page < PAGE_COUNT; ++page)
    {
        const ArchivableEntityPtrList<EntityList> pageModules(&m_ModulesOwnedByPlanetOnPage[page], PAGE_LABELS[page]);
        pageModules.Save(archive);
    }
    archive.WriteBlock(L"cachedResourceFocusScalar", m_CachedResourceFocusScalar);
    const ArchivableEntityPtrList<EntityList> constructors(&m_ModuleConstructors, L"moduleConstructors");
    constructors.Save(archive);
    archive.WriteFloat(L"moduleConstructorLastSpawnTime", m_ModuleConstructorLastSpawnTime);
    archive.WriteBlock(L"playerModuleCount", m_PlayerModuleCount);
}

} // namespace Yarv
