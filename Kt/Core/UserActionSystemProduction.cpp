/*
 * Turns production and page-switching input ids into page changes and game commands, working from
 * the current selection. For one id, IsProductionAvailable tells whether the action is offered,
 * IsProductionEnabled whether it can be done right now, and PerformProduction does it, mostly by
 * filling a command and passing it to m_pEnvironment. The three share m_pSelection and
 * m_ActionGridState, and the slot lookups turn a button position into an entity type through the
 * local player's definition. Ids are decoded by their distance from the first id of a block, so
 * the order of UserInputID values is part of the logic: build ids come first and the matching
 * cancel ids follow in the same slot order.
 */
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Kt/Command/Types/AddCapitalShipRequestCommand.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/DisbandFleetCommand.h"
#include "Kt/Command/Types/RemoveCapitalShipRequestCommand.h"
#include "Kt/Command/Types/RemoveFrigateRequestCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/UserActionSystem.h"

#include "Kt/Galaxy/Galaxy.h"

#include "Kt/Player/PlayerSystem.h"

#include "Kt/Galaxy/PirateRaidSystem.h"

#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Window/Support/HUD.h"

#include "Kt/Entity/Interfaces/IUnitSound.h"
#include <algorithm>
#include <vector>

namespace Yarv
{

namespace
{

// Both ends are inclusive. The test is a plain comparison of enum values, so a block passed here
// must be contiguous in UserInputID; an unrelated id placed between first and last would be taken
// for a production id.
bool IsProductionIDInRange(UserInputID::Enum id, UserInputID::Enum first, UserInputID::Enum last)
{
    return id >= first && id <= last;
}

// Zero-based distance from the first id of a block. Nothing here rejects an id below first, so
// callers test the range before they use the result.
int GetProductionSlot(UserInputID::Enum id, UserInputID::Enum first)
{
    return static_cast<int>(id) - static_cast<int>(first);
}

// The path each planet upgrade id raises, in id order from Population to ArtifactLevel.
PlanetUpgradePathType::Enum GetProductionUpgradePath(int slot)
{
    // The order must match the upgrade ids, since the slot is used directly as an index. There is
    // no bounds check: callers reduce the id offset modulo 6, which keeps the slot in 0 to 5.
    // Adding a path means changing that 6 wherever upgrade offsets are split.
    static constexpr PlanetUpgradePathType::Enum PATHS[] = {
        PlanetUpgradePathType::Population,
        PlanetUpgradePathType::Infrastructure,
        PlanetUpgradePathType::CivilianModules,
        PlanetUpgradePathType::TacticalModules,
        PlanetUpgradePathType::Home,
        PlanetUpgradePathType::ArtifactLevel,
    };
    return PATHS[slot];
}

// Finds a player through an entity that serves as context for the lookup. With no context entity
// the answer is null, so the slot lookups below return an empty type when nothing suitable is
// selected.
const IPlayer* GetProductionPlayer(int playerIndex, const Entity* pContext)
{
    const Entity* const pPlayer =
        pContext != nullptr ? IPlayerOwned::GetPlayerFromIndex(playerIndex, pContext) : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The extractor standing on the resource asteroid, built or not; null for none or no asteroid.
Entity* GetProductionAsteroidExtractor(const Entity* pAsteroid)
{
    const IResourceAsteroid* const pResource = pAsteroid != nullptr ? pAsteroid->GetIResourceAsteroidPtr() : nullptr;
    return pResource != nullptr ? pResource->GetExtractor() : nullptr;
}

// The planet a resource asteroid belongs to; null for none.
Entity* GetProductionAsteroidPlanet(const Entity* pAsteroid)
{
    const IChild* const pChild = pAsteroid != nullptr ? pAsteroid->GetIChildPtr() : nullptr;
    return pChild != nullptr ? pChild->GetPlanet() : nullptr;
}

// Requires a non-null entity. An entity without a fleet member part counts as not being in a
// fleet.
bool IsFleetMemberInFleet(const Entity* pEntity)
{
    return pEntity->GetIFleetMemberPtr() != nullptr && pEntity->GetIFleetMemberPtr()->GetFleet() != nullptr;
}

} // namespace

// This count is what SetPageOncePerPoll compares to tell whether two page changes fall within the
// same input update.
int UserActionSystem::Environment::GetInputUpdateCount() const
{
    return g_DirectInput.GetUpdateCount();
}

// A page is valid while the selection holds something that page can manage. Default needs no
// selection, so it is the page that can be returned to from anywhere.
bool UserActionSystem::IsActionGridStateValid(ActionGridState::Enum state) const
{
    EntityList entities;
    switch (state)
    {
        case ActionGridState::Default:
            return true;
        // Squadrons are the one case judged on the list of matching entities; the other managed
        // pages ask for a single sub-selected entity that passes their filter.
        case ActionGridState::ManageSquadrons:
            GetEntities(SelectionFilter::SquadOwners, entities);
            return entities.Size() > 0;
        case ActionGridState::ManageInternals:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips) != nullptr;
        case ActionGridState::ManageTactics:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::TacticsShips) != nullptr;
        case ActionGridState::ManageCapitalShips:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::CapitalShipBuilders) != nullptr;
        // Both frigate pages depend on the same builder, so they are valid or invalid together.
        // The two module orbit pages below work the same way.
        case ActionGridState::ManageFrigates0:
        case ActionGridState::ManageFrigates1:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::FrigateBuilders) != nullptr;
        case ActionGridState::ManageModulesOrbit0:
        case ActionGridState::ManageModulesOrbit1:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders) != nullptr;
        case ActionGridState::ManageUpgrades:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Planets) != nullptr;
        case ActionGridState::ManageStarBaseUpgrades:
            return m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::StarBases) != nullptr;
        default:
            ASSERT(false);
            return false;
    }
}

// Does not return early for an invalid page, so callers should have established that the page fits
// the selection. The state is stored before the grid is rebuilt, so that whatever the rebuild
// reads from here is the new page.
void UserActionSystem::SetActionGridState(ActionGridState::Enum state)
{
    ASSERT_TEXT(IsActionGridStateValid(state), L"IsActionGridStateValid(state)");
    m_ActionGridState = state;
    g_HUD.RebuildActionGrid();
}

// Lets through one page change per input update and drops later ones in the same update. If an
// open id and a close id both arrive during update 57, the first changes the page and the second
// is ignored; without this the page would open and close again at once. Update 58 accepts a change
// again.
void UserActionSystem::SetPageOncePerPoll(ActionGridState::Enum state)
{
    const int poll = m_pEnvironment->GetInputUpdateCount();
    if (poll == m_LastPageToggleInputFrame)
    {
        return;
    }
    // Recorded before the page changes, so a page request made while the grid is being rebuilt in
    // the same update is already blocked.
    m_LastPageToggleInputFrame = poll;
    SetActionGridState(state);
}

// How many units one press stands for: the large count with Shift held, otherwise the small one.
// Ship requests, module builds and module cancels share it, so adding and removing move by equal
// steps.
int UserActionSystem::GetBuildCountPerButtonPress() const
{
    // The economy data is read only once the constants system has started; until then a press
    // counts as one.
    if (!g_GameplayConstantsSystem.IsStartedUp())
    {
        return 1;
    }
    const GameplayConstantsSystem::EconomyData& economy = g_GameplayConstantsSystem.GetEconomyData();
    return m_pEnvironment->IsShiftDown() ? economy.buildCountLargePerButtonPress
                                         : economy.buildCountSmallPerButtonPress;
}

// Maps a button position to a capital ship type from the local player's list. An empty name is the
// answer for no builder, no player or a slot outside the list, so callers must test IsValid before
// using it.
EntityDefName UserActionSystem::GetCapitalShipSlotType(int slot) const
{
    const Entity* const pBuilder = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::CapitalShipBuilders);
    const IPlayer* const pPlayer = GetProductionPlayer(GetLocalPlayerIndex(), pBuilder);
    if (pPlayer == nullptr)
    {
        return EntityDefName();
    }
    const GroupedEntityDefNames& names = pPlayer->GetDef().entities.GetCapitalShipInfo();
    return slot >= 0 && slot < names.Size() ? names[slot] : EntityDefName();
}

// The slot alone does not identify a frigate: the current page chooses which of two lists it
// indexes. Slot 3 is entry 3 of list 0 on ManageFrigates0 and entry 3 of list 1 on
// ManageFrigates1. On other pages page is -1 and the result is an empty name, which also stops
// frigate builds and cancels there.
EntityDefName UserActionSystem::GetFrigateSlotType(int slot) const
{
    const int page = m_ActionGridState == ActionGridState::ManageFrigates0   ? 0
                     : m_ActionGridState == ActionGridState::ManageFrigates1 ? 1
                                                                             : -1;
    const Entity* const pBuilder = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::FrigateBuilders);
    const IPlayer* const pPlayer = GetProductionPlayer(GetLocalPlayerIndex(), pBuilder);
    if (pPlayer == nullptr || page < 0)
    {
        return EntityDefName();
    }
    const GroupedEntityDefNames& names = pPlayer->GetDef().entities.GetFrigatePage(page);
    return slot >= 0 && slot < names.Size() ? names[slot] : EntityDefName();
}

// Slots 0 to 19 cover two pages of ten, and the slot itself carries the page, whatever page is
// open. Slot 13 gives page 13 / 10 = 1 and entry 13 % 10 = 3. A slot outside that range, or an
// entry past the end of its page, gives an empty name.
EntityDefName UserActionSystem::GetPlanetModuleSlotType(int slot) const
{
    const Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
    const IPlayer* const pPlayer = GetProductionPlayer(GetLocalPlayerIndex(), pPlanet);
    if (pPlayer == nullptr || slot < 0 || slot >= 20)
    {
        return EntityDefName();
    }
    const GroupedEntityDefNames& names = pPlayer->GetDef().entities.GetPlanetModulePage(slot / 10);
    return slot % 10 < names.Size() ? names[slot % 10] : EntityDefName();
}

// Decides whether an action belongs on the grid at the moment, without asking whether it can be
// afforded or carried out; IsProductionEnabled covers the latter. isHandled is set to false only
// for ids that are not dealt with here, so a false result with isHandled true means "known, but
// not offered". The frigate slots, close ids, market, bounty and event response do not use
// isPageChecked.
bool UserActionSystem::IsProductionAvailable(UserInputID::Enum id, bool isPageChecked, bool& isHandled) const
{
    isHandled = true;
    EntityList entities;
    if (IsProductionIDInRange(id, UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0,
                              UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_9))
    {
        // Build and cancel ids share a slot number: offsets 0 to 9 build and 10 to 19 cancel, so
        // offset 14 is the cancel button for slot 4. The modulo drops the build or cancel part,
        // which does not matter for availability.
        const int slot = GetProductionSlot(id, UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0) % 10;
        return IsOnPage(ActionGridState::ManageCapitalShips, isPageChecked) && GetCapitalShipSlotType(slot).IsValid();
    }
    if (IsProductionIDInRange(id, UserInputID::ACTION_PLANET_BUILD_FRIGATE_0,
                              UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_9))
    {
        // Whatever the page check says: the page chooses the list.
        const int slot = GetProductionSlot(id, UserInputID::ACTION_PLANET_BUILD_FRIGATE_0) % 10;
        return GetFrigateSlotType(slot).IsValid();
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetBuildPlanetModule0,
                              UserInputID::ActionPlanetCancelBuildPlanetModule19))
    {
        // Modules have 20 build ids followed by 20 cancel ids. Offset 34 becomes slot 14, which
        // lies on the second orbit page.
        const int slot = GetProductionSlot(id, UserInputID::ActionPlanetBuildPlanetModule0) % 20;
        const ActionGridState::Enum page =
            slot < 10 ? ActionGridState::ManageModulesOrbit0 : ActionGridState::ManageModulesOrbit1;
        return IsOnPage(page, isPageChecked) && GetPlanetModuleSlotType(slot).IsValid();
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetUpgradePopulation,
                              UserInputID::ActionPlanetCancelUpgradeArtifactLevel))
    {
        return IsOnPage(ActionGridState::ManageUpgrades, isPageChecked) &&
               m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Planets) != nullptr;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionStarBaseBuildUpgrade0,
                              UserInputID::ActionStarBaseCancelBuildUpgrade9))
    {
        // pStarBase is tested before its definition is read in the return below, and the order of
        // that && chain matters for this. A button whose index reaches past the star base's list
        // of upgrade types is not offered.
        const Entity* const pStarBase = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::StarBases);
        const int index = GetProductionSlot(id, UserInputID::ActionStarBaseBuildUpgrade0) % 10;
        return IsOnPage(ActionGridState::ManageStarBaseUpgrades, isPageChecked) && pStarBase != nullptr &&
               index < pStarBase->GetIStarBasePtr()->GetDefinition().upgradeTypes.Size();
    }
    // These act for the local player and not for a selected entity, so they are offered whatever
    // the page or selection.
    if (IsProductionIDInRange(id, UserInputID::ActionBuyMetal, UserInputID::ActionDecreaseMarketBucketPriceCrystal) ||
        id == UserInputID::ActionIncreaseBountyOnHighestEnemy || id == UserInputID::ACTION_RESPOND_TO_GALAXYEVENT)
    {
        return true;
    }
    switch (id)
    {
        case UserInputID::ActionBuildResourceAsteroidExtractor:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids) != nullptr;
        case UserInputID::ActionCancelBuildResourceAsteroidExtractor:
            // Offered with the build beside it; it can be performed only while an extractor stands there.
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids) != nullptr;
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageInternals);
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageTactics);
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageSquadrons);
        case UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageCapitalShips);
        // Testing ManageFrigates0 is enough for both ids, because the two frigate pages have the
        // same validity rule in IsActionGridStateValid. The two orbit ids below rely on the same
        // fact.
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0:
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageFrigates0);
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0:
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageModulesOrbit0);
        case UserInputID::ActionPlanetOpenUpgradeManagement:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageUpgrades);
        case UserInputID::ActionStarBaseOpenUpgradeManagement:
            return IsOnPage(ActionGridState::Default, isPageChecked) &&
                   IsActionGridStateValid(ActionGridState::ManageStarBaseUpgrades);
        // A close id is offered exactly while its own page is open. The page is compared directly,
        // so the entity the page was opened for need not still be selected.
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS:
            return m_ActionGridState == ActionGridState::ManageSquadrons;
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS:
            return m_ActionGridState == ActionGridState::ManageInternals;
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS:
            return m_ActionGridState == ActionGridState::ManageTactics;
        case UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT:
            return m_ActionGridState == ActionGridState::ManageCapitalShips;
        case UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0:
            return m_ActionGridState == ActionGridState::ManageFrigates0;
        case UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1:
            return m_ActionGridState == ActionGridState::ManageFrigates1;
        case UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0:
            return m_ActionGridState == ActionGridState::ManageModulesOrbit0;
        case UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1:
            return m_ActionGridState == ActionGridState::ManageModulesOrbit1;
        case UserInputID::ActionPlanetCloseUpgradeManagement:
            return m_ActionGridState == ActionGridState::ManageUpgrades;
        case UserInputID::ActionStarBaseCloseUpgradeManagement:
            return m_ActionGridState == ActionGridState::ManageStarBaseUpgrades;
        case UserInputID::ActionCreateFleet:
            return IsOnPage(ActionGridState::ManageTactics, isPageChecked) &&
                   m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::FleetMembers) != nullptr;
        // One member already in a fleet is enough to offer disbanding, even if the rest of the
        // selection is not in one.
        case UserInputID::ActionDisbandFleet:
        {
            GetEntities(SelectionFilter::FleetMembers, entities);
            bool isAnyInFleet = false;
            for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
            {
                isAnyInFleet = isAnyInFleet || IsFleetMemberInFleet(*i);
            }
            return IsOnPage(ActionGridState::ManageTactics, isPageChecked) && isAnyInFleet;
        }
        default:
            // Tells the caller that the id is not a production id; the false returned with it
            // carries no verdict.
            isHandled = false;
            return false;
    }
}

// Tells whether the action can be carried out now for the current selection. isMessageShown is
// forwarded to the status checks, so a caller that merely polls the state can pass false. Cancel
// ids use different tests from their build ids: they ask whether there is something to cancel, not
// whether more can be built.
bool UserActionSystem::IsProductionEnabled(UserInputID::Enum id, bool isMessageShown, bool& isHandled) const
{
    isHandled = true;
    const int player = GetLocalPlayerIndex();
    if (IsProductionIDInRange(id, UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0,
                              UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_9))
    {
        // The range above spans capital ship build, capital ship cancel, frigate build and frigate
        // cancel ids, in that order. The last capital ship cancel id is the boundary between the
        // two kinds, and the offset is then counted from the start of the kind's own block.
        const bool isCapitalShip = id <= UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_9;
        const int offset = GetProductionSlot(id, isCapitalShip ? UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0
                                                               : UserInputID::ACTION_PLANET_BUILD_FRIGATE_0);
        const EntityDefName type =
            isCapitalShip ? GetCapitalShipSlotType(offset % 10) : GetFrigateSlotType(offset % 10);
        const Entity* const pBuilder = m_pSelection->GetSubSelectedEntityForFilter(
            isCapitalShip ? SelectionFilter::CapitalShipBuilders : SelectionFilter::FrigateBuilders);
        ASSERT_TEXT(pBuilder != nullptr, L"shipBuilder != NULL");
        // The slot lookups return an empty name when there is no builder, so a valid type already
        // implies one.
        if (!type.IsValid() || pBuilder == nullptr)
        {
            return false;
        }
        // An entity that passes either ship builder filter must have a ship builder part, since it
        // is dereferenced here without a test.
        const IShipBuilder& builder = *pBuilder->GetIShipBuilderPtr();
        // Offsets from 10 up are cancel ids, enabled while the local player has at least one
        // request for this type at this builder. Offset 12 looks up slot 2 and asks for its
        // request count.
        if (offset >= 10)
        {
            return (isCapitalShip ? builder.GetNumCapitalShipRequests(type, player, UISimulationContext::UI)
                                  : builder.GetNumFrigateRequests(type, player, UISimulationContext::UI)) > 0;
        }
        const CanRequestShipStatus::Enum status =
            isCapitalShip ? builder.GetCanRequestShipStatusForCapitalShip(type, player, false, isMessageShown, false,
                                                                          UISimulationContext::UI)
                          : builder.GetCanRequestShipStatusForFrigate(type, player, false, isMessageShown, false,
                                                                      UISimulationContext::UI);
        return status == CanRequestShipStatus::Ok;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetBuildPlanetModule0,
                              UserInputID::ActionPlanetCancelBuildPlanetModule19))
    {
        const int offset = GetProductionSlot(id, UserInputID::ActionPlanetBuildPlanetModule0);
        const EntityDefName type = GetPlanetModuleSlotType(offset % 20);
        const Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
        if (!type.IsValid() || pPlanet == nullptr)
        {
            return false;
        }
        const PlanetModules& modules = pPlanet->GetIPlanetPtr()->modules;
        if (offset < 20)
        {
            return modules.GetCanBuildModuleStatus(type, false, false, false, isMessageShown, nullptr) ==
                   CanBuildPlanetModuleStatus::CAN_BUILD;
        }
        // A module type can be cancelled while at least one module of that type is still under
        // construction and is not already being scuttled. CancelPlanetModule picks its modules by
        // the same conditions; keep the two in step, or the button will be enabled with nothing to
        // cancel, or the reverse.
        const EntityList& all = modules.GetAllModules();
        for (EntityList::ConstIterator i = all.Begin(); i != all.End(); ++i)
        {
            const Entity* const pModule = *i;
            const IBuildOverTime* const pBuild = pModule->GetIBuildOverTimePtr();
            const IScuttle* const pScuttle = pModule->GetIScuttlePtr();
            if (pModule->GetEntityDef()->GetName() == type && pBuild != nullptr && !pBuild->IsConstructionFinished() &&
                (pScuttle == nullptr || !pScuttle->IsScuttled()))
            {
                return true;
            }
        }
        return false;
    }
    if (id == UserInputID::ActionBuildResourceAsteroidExtractor ||
        id == UserInputID::ActionCancelBuildResourceAsteroidExtractor)
    {
        Entity* const pAsteroid = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids);
        if (id == UserInputID::ActionCancelBuildResourceAsteroidExtractor)
        {
            // The presence of an extractor is the whole test; CancelExtractor looks it up in the
            // same way.
            return GetProductionAsteroidExtractor(pAsteroid) != nullptr;
        }
        const Entity* const pPlanet = GetProductionAsteroidPlanet(pAsteroid);
        // Having no asteroid selected is a normal case and yields false further down. A selected
        // asteroid without a planet is treated as a broken assumption.
        ASSERT_TEXT(pAsteroid == nullptr || pPlanet != nullptr, L"planet != NULL");
        const EntityDefName type = GetExtractorType();
        // The asteroid is passed along so that the planet's modules are asked about this
        // particular asteroid. In the slot-based module check above, null stands in its place.
        return pPlanet != nullptr && type.IsValid() &&
               pPlanet->GetIPlanetPtr()->modules.GetCanBuildModuleStatus(
                   type, false, false, false, isMessageShown, pAsteroid) == CanBuildPlanetModuleStatus::CAN_BUILD;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetUpgradePopulation,
                              UserInputID::ActionPlanetCancelUpgradeArtifactLevel))
    {
        // Offsets 0 to 5 raise a path and 6 to 11 lower it. Offset 8 gives path slot 2,
        // CivilianModules, and since 8 is not below 6 it asks whether a queued stage exists to
        // take back.
        const int offset = GetProductionSlot(id, UserInputID::ActionPlanetUpgradePopulation);
        const Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Planets);
        const PlanetUpgradePath* const pPath =
            pPlanet != nullptr
                ? pPlanet->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(GetProductionUpgradePath(offset % 6))
                : nullptr;
        if (pPath == nullptr)
        {
            return false;
        }
        return offset < 6 ? pPath->CanQueueNextStage(isMessageShown, UISimulationContext::UI)
                          : pPath->GetQueuedStageCount(UISimulationContext::UI) > 0;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionStarBaseBuildUpgrade0,
                              UserInputID::ActionStarBaseCancelBuildUpgrade9))
    {
        const int offset = GetProductionSlot(id, UserInputID::ActionStarBaseBuildUpgrade0);
        const Entity* const pStarBase = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::StarBases);
        // An upgrade slot without an entity, or an entity without the upgrade part, ends as a null
        // pPart and disables the button, so both cases share one exit.
        const Entity* const pUpgrade =
            pStarBase != nullptr ? pStarBase->GetIStarBasePtr()->GetUpgrade(offset % 10) : nullptr;
        const IStarBaseUpgrade* const pPart = pUpgrade != nullptr ? pUpgrade->GetIStarBaseUpgradePtr() : nullptr;
        if (pPart == nullptr)
        {
            return false;
        }
        return offset < 10 ? pPart->CanQueueNextStage(isMessageShown, false, UISimulationContext::UI)
                           : pPart->GetQueuedStageCount(UISimulationContext::UI) > 0;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionBuyMetal, UserInputID::ActionDecreaseMarketBucketPriceCrystal) ||
        id == UserInputID::ActionIncreaseBountyOnHighestEnemy)
    {
        // The market and the bounty need no selection: only a local player still in the game.
        const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
        // The index is checked before the lookup, so GetNormalPlayer is not asked about an index
        // outside the normal players.
        const Entity* const pPlayer = pGalaxy != nullptr && PlayerSystem::IsNormalPlayerIndex(player)
                                          ? pGalaxy->GetPlayerSystem().GetNormalPlayer(player)
                                          : nullptr;
        return pPlayer != nullptr && !pPlayer->GetIPlayerPtr()->HasLost();
    }
    // Unlike IsProductionAvailable, an unhandled id returns true here. Page opening and closing,
    // the fleet actions and the event response all arrive at this point, so production adds no
    // restriction of its own to them.
    isHandled = false;
    return true;
}

// Carries out the action. The result says whether the id was recognised, not whether anything
// happened: a build id with nothing selected still returns true although no command is sent.
// Availability and enabled state are not tested again here, so callers ask those questions first;
// the helpers guard just against missing types and entities.
bool UserActionSystem::PerformProduction(UserInputID::Enum id)
{
    if (IsProductionIDInRange(id, UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0,
                              UserInputID::ACTION_PLANET_CANCELBUILD_FRIGATE_9))
    {
        const bool isCapitalShip = id <= UserInputID::ACTION_PLANET_CANCELBUILD_CAPITALSHIP_9;
        const int offset = GetProductionSlot(id, isCapitalShip ? UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0
                                                               : UserInputID::ACTION_PLANET_BUILD_FRIGATE_0);
        // isAdd follows from the offset within the block: a frigate cancel id at offset 14 removes
        // requests for slot 4. ChangeShipRequest works out the slot again from the id.
        ChangeShipRequest(id, isCapitalShip, offset < 10);
        return true;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetBuildPlanetModule0,
                              UserInputID::ActionPlanetCancelBuildPlanetModule19))
    {
        const int offset = GetProductionSlot(id, UserInputID::ActionPlanetBuildPlanetModule0);
        // Cancel ids are brought back to the slot range of the build ids, so offset 27 cancels
        // slot 7.
        if (offset < 20)
        {
            BuildPlanetModule(offset);
        }
        else
        {
            CancelPlanetModule(offset - 20);
        }
        return true;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionPlanetUpgradePopulation,
                              UserInputID::ActionPlanetCancelUpgradeArtifactLevel))
    {
        const int offset = GetProductionSlot(id, UserInputID::ActionPlanetUpgradePopulation);
        ChangePlanetUpgrade(GetProductionUpgradePath(offset % 6), offset < 6);
        return true;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionStarBaseBuildUpgrade0,
                              UserInputID::ActionStarBaseCancelBuildUpgrade9))
    {
        const int offset = GetProductionSlot(id, UserInputID::ActionStarBaseBuildUpgrade0);
        ChangeStarBaseUpgrade(offset % 10, offset < 10);
        return true;
    }
    if (IsProductionIDInRange(id, UserInputID::ActionBuyMetal, UserInputID::ActionDecreaseMarketBucketPriceCrystal))
    {
        // Six ids a resource: buy, sell, bucket amount up and down, bucket price up and down.
        const int offset = GetProductionSlot(id, UserInputID::ActionBuyMetal);
        // Twelve ids in two blocks of six. Offset 5 is resource 1 with action 5, the bucket price
        // going down. Offset 8 is resource 2 with action 2, the bucket amount going up. Among
        // actions 2 to 5, the even ones increase and those from 4 on concern the price.
        const int resource = offset < 6 ? 1 : 2;
        const int action = offset % 6;
        if (action < 2)
        {
            MarketTrade(resource, action == 0);
        }
        else
        {
            ChangeMarketBucket(resource, action >= 4, action % 2 == 0);
        }
        return true;
    }
    if (id == UserInputID::ActionIncreaseBountyOnHighestEnemy)
    {
        // When no suitable enemy is found the search gives -1, which IncreaseBountyForPlayer
        // ignores.
        IncreaseBountyForPlayer(FindHighestBountyEnemy());
        return true;
    }
    if (id == UserInputID::ACTION_RESPOND_TO_GALAXYEVENT)
    {
        m_pEnvironment->RespondToLatestEvent();
        return true;
    }
    switch (id)
    {
        // The capital ship pages switch directly, without the once-per-update limit that the
        // planet and star base pages below go through.
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
            SetActionGridState(ActionGridState::ManageSquadrons);
            return true;
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS:
            SetActionGridState(ActionGridState::ManageInternals);
            return true;
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS:
            SetActionGridState(ActionGridState::ManageTactics);
            return true;
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS:
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS:
        case UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS:
            SetActionGridState(ActionGridState::Default);
            return true;
        case UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
            SetPageOncePerPoll(ActionGridState::ManageCapitalShips);
            return true;
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0:
            SetPageOncePerPoll(ActionGridState::ManageFrigates0);
            return true;
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1:
            SetPageOncePerPoll(ActionGridState::ManageFrigates1);
            return true;
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0:
            SetPageOncePerPoll(ActionGridState::ManageModulesOrbit0);
            return true;
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1:
            SetPageOncePerPoll(ActionGridState::ManageModulesOrbit1);
            return true;
        case UserInputID::ActionPlanetOpenUpgradeManagement:
            SetPageOncePerPoll(ActionGridState::ManageUpgrades);
            return true;
        case UserInputID::ActionStarBaseOpenUpgradeManagement:
            SetPageOncePerPoll(ActionGridState::ManageStarBaseUpgrades);
            return true;
        // Closing uses the same limiter as opening, so an open and a close within one input update
        // cannot undo each other.
        case UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT:
        case UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0:
        case UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1:
        case UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0:
        case UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1:
        case UserInputID::ActionPlanetCloseUpgradeManagement:
        case UserInputID::ActionStarBaseCloseUpgradeManagement:
            SetPageOncePerPoll(ActionGridState::Default);
            return true;
        case UserInputID::ActionBuildResourceAsteroidExtractor:
            BuildExtractor();
            return true;
        case UserInputID::ActionCancelBuildResourceAsteroidExtractor:
            CancelExtractor();
            return true;
        case UserInputID::ActionCreateFleet:
            CreateFleet();
            return true;
        case UserInputID::ActionDisbandFleet:
            DisbandFleet();
            return true;
        default:
            return false;
    }
}

// Sends one command per ship, so a press worth five ships becomes five separate requests. The type
// and the builder are fixed before the loop, and a missing one means nothing is sent.
void UserActionSystem::ChangeShipRequest(UserInputID::Enum id, bool isCapitalShip, bool isAdd)
{
    const int offset = GetProductionSlot(id, isCapitalShip ? UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0
                                                           : UserInputID::ACTION_PLANET_BUILD_FRIGATE_0);
    const EntityDefName type = isCapitalShip ? GetCapitalShipSlotType(offset % 10) : GetFrigateSlotType(offset % 10);
    const Entity* const pBuilder = m_pSelection->GetSubSelectedEntityForFilter(
        isCapitalShip ? SelectionFilter::CapitalShipBuilders : SelectionFilter::FrigateBuilders);
    if (!type.IsValid() || pBuilder == nullptr)
    {
        return;
    }
    const int count = GetBuildCountPerButtonPress();
    for (int i = 0; i < count; ++i)
    {
        if (isCapitalShip)
        {
            AddCapitalShipRequestCommand add;
            RemoveCapitalShipRequestCommand remove;
            // Both commands exist, and the reference selects the one to fill, so the shared fields
            // are written once. The cast is required: the add and remove types are siblings, and
            // the conditional operator finds no common type for them unless one side is already
            // the base.
            CapitalShipRequestCommandBase& request = isAdd ? static_cast<CapitalShipRequestCommandBase&>(add) : remove;
            request.shipBuilderID = pBuilder->GetEntityID();
            request.requestingPlayerIndex = GetLocalPlayerIndex();
            request.capitalShipType = type;
            m_pEnvironment->SendCommand(request);
        }
        else
        {
            AddFrigateRequestCommand add;
            RemoveFrigateRequestCommand remove;
            FrigateRequestCommandBase& request = isAdd ? static_cast<FrigateRequestCommandBase&>(add) : remove;
            request.shipBuilderID = pBuilder->GetEntityID();
            request.requestingPlayerIndex = GetLocalPlayerIndex();
            request.frigateType = type;
            m_pEnvironment->SendCommand(request);
        }
    }
}

// Either sends the build order at once or switches to placement mode, where the position is chosen
// first. Placement settings decide which: automatic placement covers every module type, while the
// extractor setting covers just the types that need no position.
void UserActionSystem::BuildPlanetModule(int slot)
{
    const EntityDefName type = GetPlanetModuleSlotType(slot);
    Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
    if (!type.IsValid() || pPlanet == nullptr)
    {
        return;
    }
    const bool isPositionNeeded = pPlanet->GetIPlanetPtr()->modules.DoesModuleNeedPos(type);
    if (m_pEnvironment->GetBoolSetting(SettingIndex::IsAutoPlaceModuleActive) ||
        (m_pEnvironment->GetBoolSetting(SettingIndex::AlwaysAutoPlaceExtractors) && !isPositionNeeded))
    {
        AddRemovePlanetModuleCommand build;
        build.planetID = pPlanet->GetEntityID();
        build.moduleType = type;
        // One command carries the whole count, in contrast to ship requests, which repeat the
        // command.
        build.count = GetBuildCountPerButtonPress();
        // Positions are requested from the receiver only for types that need one. The -1 below
        // means that no particular asteroid has been named.
        build.assignPositions = isPositionNeeded;
        build.resourceAsteroidID = -1;
        m_pEnvironment->SendCommand(build);
    }
    else
    {
        SetActionModePlacePlanetModule(pPlanet, type);
    }
    // The sound is tied to the sub-selected entity, which may differ from the planet found by
    // filter above. It plays after either branch, so entering placement mode is acknowledged as
    // well as a sent order, provided the entity has a module constructor part.
    const Entity* const pSubSelected = m_pSelection->GetSubSelectedEntity();
    if (pSubSelected != nullptr && pSubSelected->GetIModuleConstructorPtr() != nullptr)
    {
        IUnitSound::PlayForLocalPlayer(pSubSelected, UnitSoundType::ONGENERALORDERISSUED);
    }
}

// The extractor type depends on both the asteroid's definition and the local player. The name is
// empty when no resource asteroid is selected, so callers must test it.
EntityDefName UserActionSystem::GetExtractorType() const
{
    const Entity* const pAsteroid = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids);
    const IResourceAsteroid* const pResource = pAsteroid != nullptr ? pAsteroid->GetIResourceAsteroidPtr() : nullptr;
    if (pResource == nullptr)
    {
        return EntityDefName();
    }
    return IResourceAsteroid::GetExtractorType(pResource->GetDefinition(),
                                               IPlayerOwned::GetPlayerFromIndex(GetLocalPlayerIndex(), pAsteroid));
}

// The planet comes from the asteroid's own parent link, not from the module builder filter, so the
// planet itself need not be selected. A missing planet ends quietly, whereas a missing extractor
// type is asserted, because an asteroid with a planet is expected to have one.
void UserActionSystem::BuildExtractor()
{
    Entity* const pAsteroid = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids);
    const Entity* const pPlanet = GetProductionAsteroidPlanet(pAsteroid);
    if (pPlanet == nullptr)
    {
        return;
    }
    const EntityDefName type = GetExtractorType();
    if (!type.IsValid())
    {
        ASSERT_TEXT(false, L"type.IsValid()");
        return;
    }
    SendSinglePlanetModuleBuild(*pPlanet, type, GalaxyPosition(), pAsteroid, false);
}

// Shared by the paths that place one module at a known spot. The count is fixed at 1, so Shift has
// no effect here. A null asteroid is sent as -1, and otherwise its entity ID tells the receiver
// which asteroid is meant.
void UserActionSystem::SendSinglePlanetModuleBuild(const Entity& planet, const EntityDefName& moduleType,
                                                   const GalaxyPosition& position, const Entity* pAsteroid,
                                                   bool assignPositions)
{
    AddRemovePlanetModuleCommand build;
    build.planetID = planet.GetEntityID();
    build.pos = position;
    build.moduleType = moduleType;
    build.count = 1;
    build.assignPositions = assignPositions;
    build.resourceAsteroidID = pAsteroid != nullptr ? pAsteroid->GetEntityID() : -1;
    m_pEnvironment->SendCommand(build);
}

// Does nothing if no asteroid is selected or no extractor stands on it; the helper folds both
// cases into null.
void UserActionSystem::CancelExtractor()
{
    const Entity* const pExtractor =
        GetProductionAsteroidExtractor(m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids));
    if (pExtractor == nullptr)
    {
        return;
    }
    // An unfinished extractor is cancelled by scuttling it.
    ToggleScuttleCapitalShipCommand scuttle;
    scuttle.entityID = pExtractor->GetEntityID();
    m_pEnvironment->SendCommand(scuttle);
}

// Has two modes, chosen by pResult. With a pointer it just writes whether the module could be
// built there and sends nothing, which suits a preview. With null it sends the build order if the
// check passes.
void UserActionSystem::PlaceModuleOnResourceAsteroid(Entity* pPlanet, const EntityDefName& moduleType,
                                                     Entity* pAsteroid, bool* pResult)
{
    const IPlanet* const pPlanetPart = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    // The null tests come first in the chain because the asteroid's position and the planet's
    // modules are read in the last operand. The asteroid's position is used for this check alone;
    // the command sent below identifies the spot by the asteroid's ID and carries a default
    // position.
    const bool isValid = pPlanetPart != nullptr && pAsteroid != nullptr &&
                         pPlanetPart->modules.GetCanBuildModuleStatusAtPosition(
                             moduleType, ISpatial::GetEntityPosition(pAsteroid), pResult == nullptr, false, false,
                             pAsteroid) == CanBuildPlanetModuleStatus::CAN_BUILD;
    if (pResult != nullptr)
    {
        *pResult = isValid;
        return;
    }
    if (!isValid)
    {
        return;
    }
    SendSinglePlanetModuleBuild(*pPlanet, moduleType, GalaxyPosition(), pAsteroid, true);
}

// Handles modules that need a position of their own; a type that does not need one is refused
// here. The position is checked again before sending, and it travels in the command as given, so
// assignPositions is false.
void UserActionSystem::PlaceModuleAtPosition(Entity* pPlanet, const EntityDefName& moduleType,
                                             const GalaxyPosition& position)
{
    const IPlanet* const pPlanetPart = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pPlanetPart == nullptr || !pPlanetPart->modules.DoesModuleNeedPos(moduleType) ||
        pPlanetPart->modules.GetCanBuildModuleStatusAtPosition(moduleType, position, true, false, false, nullptr) !=
            CanBuildPlanetModuleStatus::CAN_BUILD)
    {
        return;
    }
    SendSinglePlanetModuleBuild(*pPlanet, moduleType, position, nullptr, false);
}

// Cancels up to one press worth of unfinished modules of the slot's type, gathered into a single
// command.
void UserActionSystem::CancelPlanetModule(int slot)
{
    const EntityDefName type = GetPlanetModuleSlotType(slot);
    const Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
    if (!type.IsValid() || pPlanet == nullptr)
    {
        return;
    }
    // The most recently added first.
    const EntityList& all = pPlanet->GetIPlanetPtr()->modules.GetAllModules();
    // Inserting at the front reverses the list, which puts the last entry first.
    std::vector<Entity*> newestFirst;
    for (EntityList::ConstIterator i = all.Begin(); i != all.End(); ++i)
    {
        newestFirst.insert(newestFirst.begin(), *i);
    }
    const int count = GetBuildCountPerButtonPress();
    EntityList taken;
    for (Entity* pModule : newestFirst)
    {
        const IBuildOverTime* const pBuild = pModule->GetIBuildOverTimePtr();
        const IScuttle* const pScuttle = pModule->GetIScuttlePtr();
        // The size test caps the list at the count for one press. With unfinished modules A, B and
        // C of this type, in that order, and a count of 2, C and B are taken and A goes on
        // building. Finished modules and those already being scuttled are passed over without
        // using up the count.
        if (taken.Size() < count && pModule->GetEntityDef()->GetName() == type && pBuild != nullptr &&
            !pBuild->IsConstructionFinished() && (pScuttle == nullptr || !pScuttle->IsScuttled()))
        {
            taken.PushBack(pModule);
        }
    }
    // An empty selection of modules would produce a removal naming nothing, so no command is sent.
    if (taken.Size() == 0)
    {
        return;
    }
    AddRemovePlanetModuleCommand remove;
    // The same command type serves building and removing. A removal is expressed by the list of
    // entity IDs alone, so the build fields are set to -1 and false.
    remove.planetID = -1;
    remove.resourceAsteroidID = -1;
    remove.count = -1;
    remove.assignPositions = false;
    FillEntityIDs(taken, remove.removeEntityIds);
    m_pEnvironment->SendCommand(remove);
}

// Sends a step up or down for one path; the command carries a direction and no level. Whether the
// step is possible is asked in IsProductionEnabled, not here.
void UserActionSystem::ChangePlanetUpgrade(int path, bool isIncrease)
{
    const Entity* const pPlanet = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::Planets);
    if (pPlanet == nullptr)
    {
        return;
    }
    ChangePlanetUpgradeQueuedLevelCommand change;
    change.planetID = pPlanet->GetEntityID();
    change.pathType = path;
    change.doIncrease = isIncrease;
    m_pEnvironment->SendCommand(change);
}

// The command names the upgrade entity rather than the star base and an index, so the entity must
// be looked up first. A slot with no upgrade entity sends nothing.
void UserActionSystem::ChangeStarBaseUpgrade(int upgradeIndex, bool isIncrease)
{
    const Entity* const pStarBase = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::StarBases);
    ASSERT_TEXT(pStarBase != nullptr, L"starBase != 0");
    if (pStarBase == nullptr)
    {
        return;
    }
    // The index comes from a button id that can reach 9, while a star base may define fewer
    // upgrades; IsProductionAvailable applies the same bound before offering the button.
    ASSERT_TEXT(upgradeIndex < pStarBase->GetIStarBasePtr()->GetDefinition().upgradeTypes.Size(),
                L"upgradeIndex < starBase->GetIStarBasePtr()->GetDef().upgradeTypes.Size()");
    const Entity* const pUpgrade = pStarBase->GetIStarBasePtr()->GetUpgrade(upgradeIndex);
    if (pUpgrade == nullptr)
    {
        return;
    }
    ChangeStarBaseUpgradeQueueCommand change;
    change.upgradeEntityID = pUpgrade->GetEntityID();
    change.isIncrease = isIncrease;
    m_pEnvironment->SendCommand(change);
}

// Buying and selling are separate actions, so the value is a plain amount in both cases and Shift
// selects its size. The amounts for buying and selling are looked up separately.
void UserActionSystem::MarketTrade(int resource, bool isBuy)
{
    ChangeMarketCommand trade;
    trade.action = isBuy ? ChangeMarketAction::Buy : ChangeMarketAction::Sell;
    trade.playerIndex = GetLocalPlayerIndex();
    trade.resource = resource;
    trade.value =
        GetPressAmount(isBuy ? PressAmountKind::Buy : PressAmountKind::Sell).GetIncrease(m_pEnvironment->IsShiftDown());
    m_pEnvironment->SendCommand(trade);
    // The coin sound accompanies a sale, not a purchase. It is played as soon as the command has
    // been sent, without waiting for an outcome.
    if (!isBuy)
    {
        m_pEnvironment->PlaySound(L"EFFECT_COINDROP");
    }
}

// Raising and lowering share one action here, so the direction goes into the value through
// GetAmount, unlike MarketTrade, where the action itself holds the direction.
void UserActionSystem::ChangeMarketBucket(int resource, bool isPrice, bool isIncrease)
{
    ChangeMarketCommand change;
    change.action = isPrice ? ChangeMarketAction::ChangeBucketPricePerc : ChangeMarketAction::ChangeBucketAmount;
    change.playerIndex = GetLocalPlayerIndex();
    change.resource = resource;
    change.value = GetPressAmount(isPrice ? PressAmountKind::BucketPrice : PressAmountKind::BucketQuantity)
                       .GetAmount(isIncrease, m_pEnvironment->IsShiftDown());
    m_pEnvironment->SendCommand(change);
}

// Picks the player whose bounty a press should raise, by index, or -1 if there is none. It needs a
// galaxy, a local player among the normal players, and a pirate raider player; without one of
// these there is no choice to make.
int UserActionSystem::FindHighestBountyEnemy() const
{
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    const int localIndex = GetLocalPlayerIndex();
    if (pGalaxy == nullptr || !PlayerSystem::IsNormalPlayerIndex(localIndex))
    {
        return -1;
    }
    const PlayerSystem& players = pGalaxy->GetPlayerSystem();
    const Entity* const pLocal = players.GetNormalPlayer(localIndex);
    const PirateRaidSystem& raids = pGalaxy->GetPirateRaidSystem();
    if (pLocal == nullptr || players.GetPirateRaiderPlayer() == nullptr)
    {
        return -1;
    }
    const IPlayer& local = *pLocal->GetIPlayerPtr();
    // Candidates are other normal players who are in play and have not lost. Testing the index
    // first excludes the local player, and an empty player slot gives null and is rejected as
    // well.
    const auto isCandidate = [&](int index)
    {
        const Entity* const pPlayer = index != localIndex ? players.GetNormalPlayer(index) : nullptr;
        return pPlayer != nullptr && pPlayer->GetIPlayerPtr()->IsInPlay() && !pPlayer->GetIPlayerPtr()->HasLost();
    };
    // At peace by treaty with every other player, the treaties no longer protect anybody.
    bool hasTreatyWithAll = true;
    // A first pass is needed because the treaty rule depends on the whole set of candidates. With
    // candidates 1, 2 and 3 and treaties with 1 and 2, only 3 may be chosen. With treaties with
    // all three, the exemption is lifted and each can be chosen. With no candidates the flag stays
    // true, but the second pass then finds nobody and -1 is returned.
    for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
    {
        if (isCandidate(index) && !local.HasMutualAllianceType(index, AllianceType::PeaceTreaty))
        {
            hasTreatyWithAll = false;
        }
    }
    const Entity* const pTarget = raids.GetCurrentTargetPlayer();
    int chosen = -1;
    float best = 0.0f;
    for (int index = 0; index < PlayerSystem::NORMAL_PLAYER_COUNT; ++index)
    {
        if (!isCandidate(index) || (!hasTreatyWithAll && local.HasMutualAllianceType(index, AllianceType::PeaceTreaty)))
        {
            continue;
        }
        const float bounty = players.GetTotalBountyOnPlayer(index, UISimulationContext::Simulation);
        // The strict comparison keeps the lower index on a tie: if players 3 and 4 both carry 500,
        // player 4 does not replace player 3.
        if (bounty > best)
        {
            best = bounty;
            chosen = index;
        }
        else if (bounty == 0.0f && (chosen == -1 || players.GetNormalPlayer(index) == pTarget))
        {
            chosen = index;
        }
    }
    return chosen;
}

// Takes the -1 of FindHighestBountyEnemy as "nobody" and sends nothing. The amount added per press
// depends on Shift, like the market amounts.
void UserActionSystem::IncreaseBountyForPlayer(int playerIndex)
{
    if (playerIndex == -1)
    {
        return;
    }
    ChangePlayerBountyCommand bounty;
    bounty.playerChangingBounty = GetLocalPlayerIndex();
    bounty.bountyPlayerIndex = playerIndex;
    bounty.delta = GetPressAmount(PressAmountKind::Bounty).GetIncrease(m_pEnvironment->IsShiftDown());
    m_pEnvironment->SendCommand(bounty);
}

// The sub-selected fleet member becomes the leader, and all fleet members in the selection are
// listed as ships. Both are needed, so a missing leader or an empty list ends without a command.
void UserActionSystem::CreateFleet()
{
    const Entity* const pLeader = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::FleetMembers);
    EntityList members;
    GetEntities(SelectionFilter::FleetMembers, members);
    if (pLeader == nullptr || members.Size() == 0)
    {
        return;
    }
    CreateFleetCommand create;
    create.leaderID = pLeader->GetEntityID();
    FillEntityIDs(members, create.shipIDs);
    m_pEnvironment->SendCommand(create);
}

// The command and its own ID list are handed together to SendForFilter, so the list passed must
// belong to the same command object. Whether a selected ship is in a fleet at all is asked
// earlier, in IsProductionAvailable.
void UserActionSystem::DisbandFleet()
{
    DisbandFleetCommand disband;
    SendForFilter(SelectionFilter::FleetMembers, disband, disband.shipIDs, true);
}

} // namespace Yarv
