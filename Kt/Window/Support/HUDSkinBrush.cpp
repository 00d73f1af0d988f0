/*
 * Turns a skin slot, a user action, a selection state, a resource or a build status into the brush
 * that the active player's race draws it with. The mappings yield a slot number, and GetBrush
 * takes the brush name at that index from the race data and looks it up in the brush system.
 * HUDSkinBrushType::None is the ordinary answer for nothing to draw and ends as a null brush.
 * Nothing is cached here, so the result follows a change of the active player, and callers must
 * cope with null while there is no galaxy or no active player.
 */
#include "Kt/Window/Support/HUDSkinBrush.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/UserInput/UserInputID.h"

namespace Yarv
{

// GetBrush checks a slot against this enum's count before it indexes the race's brush names, so
// the two counts must stay equal. A slot added on one side alone stops the build here.
static_assert(HUDSkinBrushType::COUNT == PlayerDataDef::HUD_SKIN_BRUSH_COUNT);

const wchar_t* HUDSkinBrush::GetName(int slot)
{
    const wchar_t* const name = PlayerDataDef::GetHUDSkinBrushName(slot);
    // A slot without a name is reported, but the null still goes back to the caller.
    ASSERT(name != nullptr);
    return name;
}

const Brush* HUDSkinBrush::GetBrush(int slot)
{
    // None is an expected input and leaves quietly here, before the range check below, which would
    // assert on -1. The galaxy test has to precede the GetGalaxy call that follows.
    if (slot == HUDSkinBrushType::None || !g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const Entity* const pActive = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    const IPlayer* const pPlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    // Covers both a missing active player and an active entity without the player interface.
    if (pPlayer == nullptr)
    {
        return nullptr;
    }
    // With -1 already gone, what fails here is a wrong number such as 172, one past the last slot
    // 171. The return after the assertion keeps that number from indexing the names if execution
    // goes on.
    if (slot < 0 || slot >= HUDSkinBrushType::COUNT)
    {
        ASSERT(slot >= 0 && slot < HUDSkinBrushType::COUNT);
        return nullptr;
    }
    const std::wstring& name = pPlayer->GetDef().data.hudSkinData.brushes[slot];
    // An empty name means that the race has no brush for the slot, so the brush system is not
    // asked.
    return name.empty() ? nullptr : g_Core.GetBrushSystem().FindBrush(name.c_str());
}

namespace
{

// Pairs a user action with the skin slot of its icon. The slot is a plain int, as none of the
// numbers used below has a name in HUDSkinBrushType.
struct UserActionIcon
{
    UserInputID::Enum id;
    int slot;
};

// A number is a position in the race data's brush list, not a place in this table, so rows may be
// reordered but not renumbered. The frigate and module pages are easy to mix up: their two open
// icons come before their two close icons, so frigate page 0 opens with 132 and closes with 134,
// page 1 with 133 and 135. The capital ship pairs lie side by side instead, as 136 and 137 do.
constexpr UserActionIcon USER_ACTION_ICONS[] = {
    {UserInputID::ActionIncreaseGameSpeed, 170},
    {UserInputID::ActionDecreaseGameSpeed, 171},
    {UserInputID::ActionOpenGameMenuScreen, 163},
    {UserInputID::ActionOpenPlayerScreen, 167},
    {UserInputID::ActionOpenResearchScreen, 166},
    {UserInputID::ActionOpenNPCScreen, 164},
    {UserInputID::ActionOpenRelationshipsScreen, 165},
    {UserInputID::ActionCameraToggleZoomToCursor, 158},
    {UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, 136},
    {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, 137},
    {UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, 138},
    {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, 139},
    {UserInputID::ACTION_CAPITALSHIP_OPENMANAGETACTICS, 140},
    {UserInputID::ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, 141},
    {UserInputID::ActionOpenRenameWindow, 160},
    {UserInputID::ACTION_CAPITALSHIP_ATTACK, 120},
    {UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, 161},
    {UserInputID::ACTION_FLEET_CHANGECOHESIONRANGE, 162},
    {UserInputID::ActionCreateFleet, 122},
    {UserInputID::ActionDisbandFleet, 123},
    {UserInputID::ActionRetreat, 124},
    {UserInputID::ACTION_CAPITALSHIP_STOP, 121},
    {UserInputID::ActionToggleScuttle, 159},
    {UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, 142},
    {UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, 130},
    {UserInputID::ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, 131},
    {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0, 132},
    {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, 134},
    {UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1, 133},
    {UserInputID::ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, 135},
    {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, 126},
    {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, 128},
    {UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, 127},
    {UserInputID::ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, 129},
    {UserInputID::ActionPlanetOpenUpgradeManagement, 143},
    {UserInputID::ActionPlanetCloseUpgradeManagement, 144},
    {UserInputID::ActionPlanetUpgradePopulation, 147},
    {UserInputID::ActionPlanetUpgradeInfrastructure, 148},
    {UserInputID::ActionPlanetUpgradeCivilianModules, 151},
    {UserInputID::ActionPlanetUpgradeTacticalModules, 152},
    {UserInputID::ActionPlanetUpgradeHome, 150},
    {UserInputID::ActionPlanetUpgradeArtifactLevel, 149},
    {UserInputID::ActionBuildResourceAsteroidExtractor, 153},
    {UserInputID::ActionToggleIsAutoPlaceModuleActive, 169},
    {UserInputID::ActionToggleEmpireWindowStacked, 168},
    {UserInputID::ActionPing, 154},
    {UserInputID::ActionPingAllyAttack, 155},
    {UserInputID::ActionPingAllyDefend, 156},
    {UserInputID::ActionPingAllyStop, 157},
    {UserInputID::ActionSetRallyPoint, 125},
    {UserInputID::ActionStarBaseOpenUpgradeManagement, 145},
    {UserInputID::ActionStarBaseCloseUpgradeManagement, 146},
};

// The slot of a state 0 to count - 1 from the first slot, -1 (when allowed) gives none.
const Brush* GetStateBrush(int state, int firstSlot, int count, bool isNoneAllowed)
{
    // Has to come before the range check, which would assert on -1. When none is not allowed, -1
    // falls through to that assertion.
    if (isNoneAllowed && state == -1)
    {
        return nullptr;
    }
    if (state < 0 || state >= count)
    {
        ASSERT(false);
        return nullptr;
    }
    // Relies on the slots lying side by side in the order of the state values: auto-attack state 2
    // with first slot 14 gives slot 16.
    return HUDSkinBrush::GetBrush(firstSlot + state);
}

} // namespace

// Walks the table from the start and takes the first match, so a second row for the same action
// would have no effect.
int HUDSkinBrush::FindUserActionIconSlot(int userInputID)
{
    for (const UserActionIcon& icon : USER_ACTION_ICONS)
    {
        if (icon.id == userInputID)
        {
            return icon.slot;
        }
    }
    return HUDSkinBrushType::None;
}

// Differs from FindUserActionIconSlot by the assertion alone. None is still returned, and GetBrush
// turns it into null, so an action without an icon draws nothing.
int HUDSkinBrush::GetUserActionIconSlot(int userInputID)
{
    const int slot = FindUserActionIconSlot(userInputID);
    ASSERT(slot != HUDSkinBrushType::None);
    return slot;
}

const Brush* HUDSkinBrush::GetUserActionIconBrush(int userInputID)
{
    return GetBrush(GetUserActionIconSlot(userInputID));
}

const Brush* HUDSkinBrush::GetGroupMoveStateBrush(int state)
{
    // Slots 22 to 24. This state has no none value, so -1 asserts like another stray number.
    return GetStateBrush(state, 22, 3, false);
}

const Brush* HUDSkinBrush::GetAutoAttackRangeStateBrush(int state)
{
    // Slots 14 to 17. The cohesion range starts right after them at 18, so a fifth state would
    // show that range's first picture.
    return GetStateBrush(state, 14, 4, true);
}

const Brush* HUDSkinBrush::GetCohesionRangeStateBrush(int state)
{
    // Slots 18 to 21, directly before the group move states at 22.
    return GetStateBrush(state, 18, 4, true);
}

const Brush* HUDSkinBrush::GetResourceHUDIconBrush(int resource)
{
    // A number outside 0 to 2 gives null without an assertion. Metal is 71 + 1 = 72 and crystal
    // 73, the last slot before the info card icons at 74.
    return resource >= 0 && resource < 3 ? GetBrush(HUDSkinBrushType::ResourceHUDIconCredits + resource) : nullptr;
}

const Brush* HUDSkinBrush::GetResourceInfoCardIconBrush(int resource)
{
    return resource >= 0 && resource < 3 ? GetBrush(HUDSkinBrushType::ResourceInfoCardIconCredits + resource) : nullptr;
}

// Slots 33 to 35 are shared with the module, planet upgrade and star base mappings below, and 36
// with the module and star base ones, so a new picture for one of them shows there too.
int HUDSkinBrush::GetBuildShipStatusOverlaySlot(int status)
{
    switch (status)
    {
        case CanRequestShipStatus::NoFrigateFactories:
            return 41;
        case CanRequestShipStatus::NoCapitalShipFactories:
            return 42;
        case CanRequestShipStatus::ResearchNeeded:
            return 36;
        case CanRequestShipStatus::NotEnoughCredits:
            return 33;
        case CanRequestShipStatus::NotEnoughMetal:
            return 34;
        case CanRequestShipStatus::NotEnoughCrystal:
            return 35;
        case CanRequestShipStatus::NotEnoughShipSlots:
            return 43;
        case CanRequestShipStatus::NotEnoughCapitalShipSlots:
            return 44;
        // Takes in the status that allows building as well as a reason without a picture; GetBrush
        // makes a null brush of both.
        default:
            return HUDSkinBrushType::None;
    }
}

const Brush* HUDSkinBrush::GetBuildShipStatusOverlayBrush(int status)
{
    return GetBrush(GetBuildShipStatusOverlaySlot(status));
}

int HUDSkinBrush::GetBuildModuleStatusOverlaySlot(int status)
{
    switch (status)
    {
        case CanBuildPlanetModuleStatus::NOTENOUGHCREDITS:
            return 33;
        case CanBuildPlanetModuleStatus::NOTENOUGHMETAL:
            return 34;
        case CanBuildPlanetModuleStatus::NOTENOUGHCRYSTAL:
            return 35;
        case CanBuildPlanetModuleStatus::NOT_RESEARCHED:
            return 36;
        case CanBuildPlanetModuleStatus::NOAVAILABLERESOURCEASTEROIDS:
            return 38;
        case CanBuildPlanetModuleStatus::NOTACTICALSLOTAVAILABLE:
            return 39;
        case CanBuildPlanetModuleStatus::NOCIVILIANSLOTAVAILABLE:
            return 40;
        default:
            return HUDSkinBrushType::None;
    }
}

const Brush* HUDSkinBrush::GetBuildModuleStatusOverlayBrush(int status)
{
    return GetBrush(GetBuildModuleStatusOverlaySlot(status));
}

int HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot(int status)
{
    switch (status)
    {
        case PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCREDITS:
            return 33;
        case PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHMETAL:
            return 34;
        case PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCRYSTAL:
            return 35;
        // A path whose last stage is built and one whose last stage is still queued share a
        // picture.
        case PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEUPGRADED:
        case PlanetUpgradePathCanQueueNextStageStatus::LASTSTAGEQUEUED:
            return 37;
        default:
            return HUDSkinBrushType::None;
    }
}

const Brush* HUDSkinBrush::GetPlanetUpgradeStatusOverlayBrush(int status)
{
    return GetBrush(GetPlanetUpgradeStatusOverlaySlot(status));
}

int HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot(int status)
{
    switch (status)
    {
        case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCREDITS:
            return 33;
        case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHMETAL:
            return 34;
        case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCRYSTAL:
            return 35;
        case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHUPGRADEPOINTS:
            return 45;
        // Star bases have a last stage picture of their own, 46, where planet upgrades use 37.
        case StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEUPGRADED:
        case StarBaseUpgradeCanQueueNextStageStatus::LASTSTAGEQUEUED:
            return 46;
        case StarBaseUpgradeCanQueueNextStageStatus::RESEARCHNEEDED:
            return 36;
        default:
            return HUDSkinBrushType::None;
    }
}

const Brush* HUDSkinBrush::GetStarBaseUpgradeStatusOverlayBrush(int status)
{
    return GetBrush(GetStarBaseUpgradeStatusOverlaySlot(status));
}

} // namespace Yarv
