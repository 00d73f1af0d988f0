#pragma once

namespace Yarv
{

class Brush;

// The HUD's look follows the local player's race: every skin slot names, in each race's player data
// (block "hudSkinData"), the brush that race draws it with. The slot's name is its key there.
namespace HUDSkinBrushType
{
enum Enum : int
{
    None = -1,
    Bandbox = 0,
    FogOfWar = 1,
    ActionGridSlotBackdrop = 2,
    BottomWindowBackdrop = 3,
    BottomWindowOverlay = 4,
    TopWindowBackdrop = 5,
    TopWindowOverlay = 6,
    InfoCardAttachedToBottomBackdrop = 7,
    InfoCardAttachedToScreenEdgeBackdrop = 8,
    GameEventCategoryPing = 27,
    HUDIconOverlayInFleet = 47,
    ResourceHUDIconCredits = 71,
    ResourceInfoCardIconCredits = 74,
    COUNT = 172
};
} // namespace HUDSkinBrushType

namespace HUDSkinBrush
{
// The slot's key in the race data; null, after an assertion, outside 0 to 171.
const wchar_t* GetName(int slot);
// The active player's race's brush for the slot; null for slot -1, without an active player or
// when the race names a brush the brush system does not hold.
const Brush* GetBrush(int slot);
// The icon of a user action on a button or in an action grid slot; an action without one asserts.
const Brush* GetUserActionIconBrush(int userInputID);
// The skin slot of that icon; None, after an assertion, for an action without one.
int GetUserActionIconSlot(int userInputID);
// The same without the assertion, for cards of any action: None for an action without an icon.
int FindUserActionIconSlot(int userInputID);
// Group move 0 none, 1 some, 2 all; other values assert.
const Brush* GetGroupMoveStateBrush(int state);
// Auto-attack range and fleet cohesion range of a selection: -1 none, 0 mixed, then the range every
// selected entity shares (none, local area or near, gravity well or far); other values assert.
const Brush* GetAutoAttackRangeStateBrush(int state);
const Brush* GetCohesionRangeStateBrush(int state);
// Resources 0 credits, 1 metal, 2 crystal; any other gives no brush.
const Brush* GetResourceHUDIconBrush(int resource);
const Brush* GetResourceInfoCardIconBrush(int resource);
// The overlay a ship build slot shows while its ship cannot be queued (a CanRequestShipStatus): the
// skin slot, None when the ship can be queued or the builder has no owner.
int GetBuildShipStatusOverlaySlot(int status);
const Brush* GetBuildShipStatusOverlayBrush(int status);
// The same for a module build slot (a CanBuildPlanetModuleStatus), a planet upgrade path slot (a
// PlanetUpgradePathCanQueueNextStageStatus) and a star base upgrade slot (a
// StarBaseUpgradeCanQueueNextStageStatus): None when the next one can be queued, or when the reason
// has no picture of its own.
int GetBuildModuleStatusOverlaySlot(int status);
const Brush* GetBuildModuleStatusOverlayBrush(int status);
int GetPlanetUpgradeStatusOverlaySlot(int status);
const Brush* GetPlanetUpgradeStatusOverlayBrush(int status);
int GetStarBaseUpgradeStatusOverlaySlot(int status);
const Brush* GetStarBaseUpgradeStatusOverlayBrush(int status);
} // namespace HUDSkinBrush

} // namespace Yarv
