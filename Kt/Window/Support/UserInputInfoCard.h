#pragma once

#include <vector>

namespace Yarv
{

class Brush;
class Entity;
class IPlayer;
class UserActionSystem;
struct InfoCardRenderState;

// What the card of a user action shows of it: its icon, name, description and the label of its key
// binding, each absent for actions that have none.
struct UserInputInfoCardData
{
    int inputID = -1;
    const Brush* pIcon = nullptr;
    const wchar_t* nameID = nullptr;
    const wchar_t* descriptionID = nullptr;
    const wchar_t* mappingLabelID = nullptr;
};

// The card shown while the cursor rests on a button that stands for a user action (the action grid,
// the bars' buttons): its header, the state of what it changes, its description and its keys.
class UserInputInfoCard
{
public:
    static UserInputInfoCardData GetData(int inputID);
    // The card of the action; the second action's key is listed too (-1 for none).
    static void Build(InfoCardRenderState& state, float alpha, int inputID, int secondInputID);
    // The key of the action and of the second one, with their labels, while the setting
    // "ShowUserInputOnInfoCards" is on.
    static void AddMappingLines(InfoCardRenderState& state, int inputID, int secondInputID);
    // The selection's state the action changes (auto-attack, its range, cohesion, group move), as a
    // string id; null for other actions and for a selection without the state.
    static const wchar_t* GetSelectionStateTextID(int inputID, const UserActionSystem& actions);

    // The squads of the owners' slot (all slots for -1), at most MAX_SQUAD_LINES: each docked or
    // launched, with its hull when it has any; "and more" ends a longer list.
    static void AddSquadLines(InfoCardRenderState& state, int squadTypeIndex, const std::vector<const Entity*>& owners);
    // The slot whose squads an action's card lists: -1 for all, NO_SQUAD_LINES for an action without.
    static int GetSquadLinesType(int inputID);
    static constexpr int NO_SQUAD_LINES = -2;
    static constexpr int MAX_SQUAD_LINES = 25;
    // The level purchase of a capital ship: its level, the purchase under way, the next level's
    // price (against the active player's credits) and time; the last level alone says so.
    static void AddLevelPurchaseLines(InfoCardRenderState& state, const Entity* pShip, const IPlayer* pPlayer);
    // A planet's frigate and capital ship pages warn while the active player has too few finished
    // factories at it (one frigate factory, two capital ship factories).
    static void AddFactoryNeedLines(InfoCardRenderState& state, int inputID, const Entity* pPlanet, int playerIndex);
    // The planet's six upgrade paths, each with its queued, current and highest stage.
    static void AddUpgradePathLines(InfoCardRenderState& state, const Entity* pPlanet);
    // An orbit page's slots: the slot type's slots used of those the planet allows, then its modules
    // of that slot type, one line per kind with the slots they take.
    static void AddModuleSlotLines(InfoCardRenderState& state, int slotType, const Entity* pPlanet);
    // What scuttling the planet would give back, against the active player's stock.
    static void AddScuttleRefundLine(InfoCardRenderState& state, const Entity* pPlanet);
    // The keys of the three instant zoom distances.
    static void AddZoomTipLines(InfoCardRenderState& state);
    // The builder's rally point for the player, or that it has none.
    static void AddRallyPointLine(InfoCardRenderState& state, const Entity* pBuilder, int playerIndex);
};

} // namespace Yarv
