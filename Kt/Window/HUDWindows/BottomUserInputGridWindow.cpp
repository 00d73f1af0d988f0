/*
 * Turns the current selection into a grid of command buttons and passes painting and cursor input
 * on to that grid. Rebuild clears m_Grid and fills it again from what m_Actions and its selection
 * offer, and the other methods work on the slots it left there. PerformSlotAction and
 * GetActionSlotArea translate between cells and actions, so they reflect the last Rebuild rather
 * than the live selection. Load has to read the grid's definition first, and OnRectChanged keeps
 * the grid at the window's corner.
 */
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

namespace Yarv
{

namespace
{

// Five columns by two rows give ten cells. Rebuild's loops over ten entries spell out the 5 and
// the 10, so they must change along with these constants.
constexpr int GRID_WIDTH = 5;
constexpr int GRID_HEIGHT = 2;

// An empty name means no icon and gives null without asking the brush system.
const Brush* FindBrushByName(const wchar_t* name)
{
    return name[0] != 0 ? g_Core.GetBrushSystem().FindBrush(name) : nullptr;
}

} // namespace

// The grid receives m_GridDef before anything has been read into it. Its contents arrive with
// Load.
BottomUserInputGridWindow::BottomUserInputGridWindow(UserActionSystem& actions)
    : ScreenWindow(L"BottomUserInputGridWindow"), m_Actions(actions),
      m_Grid(m_GridDef, GRID_WIDTH, GRID_HEIGHT, actions)
{
}

void BottomUserInputGridWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    m_GridDef.Load(archive);
    // The rectangle handlers are called by hand once the layout is known. OnRectChanged comes last
    // because it places the grid from the window's rectangle.
    OnParentRectChanged();
    OnRectChanged();
}

void BottomUserInputGridWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Fills the cells group by group. Several groups name the same cell, so the availability tests and
// the order of the calls both matter when an entry is added or moved. In each entry, -1 as the
// second action means that the right button does nothing.
void BottomUserInputGridWindow::Rebuild()
{
    using namespace UserInputID;
    const Selection& selection = m_Actions.GetSelection();
    const auto icon = [](int action) { return HUDSkinBrush::GetUserActionIconBrush(action); };
    // Captures the icon helper by reference, so it must not outlive this call. The left action
    // alone decides whether the entry appears. The right one is passed along untested.
    const auto offer = [this, &icon](int column, int row, int left, int right)
    {
        // The icon is looked up only for an entry the selection offers.
        if (m_Actions.IsAvailable(static_cast<UserInputID::Enum>(left), true))
        {
            m_Grid.SetupSlot(column, row, left, right, icon(left));
        }
    };
    // Without this, buttons of the previous selection would remain in cells that the new one does
    // not fill.
    m_Grid.Clear();

    offer(0, 1, ACTION_CAPITALSHIP_ATTACK, ACTION_CAPITALSHIP_TOGGLEAUTOATTACK);
    // The brush shows the current range state instead of a fixed action icon, and this goes
    // straight to the grid without the availability test in offer. The cohesion entry below works
    // the same way.
    m_Grid.SetupSlot(0, 1, ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE, -1,
                     HUDSkinBrush::GetAutoAttackRangeStateBrush(m_Actions.GetAutoAttackRangeState()));
    m_Grid.SetupSlot(1, 1, ACTION_FLEET_CHANGECOHESIONRANGE, -1,
                     HUDSkinBrush::GetCohesionRangeStateBrush(m_Actions.GetCohesionRangeState()));
    EntityList movers;
    selection.GetSelectedEntitiesForFilter(SelectionFilter::Movers, movers);
    // Group movement is set up only when at least one selected entity passes the Movers filter.
    if (movers.Size() > 0)
    {
        m_Grid.SetupSlot(2, 1, ACTION_CAPITALSHIP_MOVE, ActionToggleGroupHyperspaceShortCut,
                         HUDSkinBrush::GetGroupMoveStateBrush(m_Actions.GetGroupMoveState()));
    }
    offer(1, 1, ACTION_CAPITALSHIP_STOP, -1);
    offer(3, 1, ActionCreateFleet, ActionToggleAutoJoinFleet);
    offer(2, 1, ActionDisbandFleet, -1);
    offer(3, 0, ActionRetreat, -1);
    const Entity* const pAbilityUser = selection.GetSubSelectedEntityForFilter(SelectionFilter::AbilityUsers);
    if (pAbilityUser != nullptr && pAbilityUser->GetIAbilityContainerPtr() != nullptr)
    {
        for (int i = 0; i < 5; ++i)
        {
            if (Entity* const pAbility = m_Actions.GetAbilityInSlot(pAbilityUser, i))
            {
                // Ability i goes to column i of row 0, and its actions are found by adding i to
                // the first id. Ability 3 gets ACTION_CAPITALSHIP_ABILITY_0 + 3, so these ids must
                // stay consecutive in the enum.
                m_Grid.SetupAbilitySlot(i, 0, ACTION_CAPITALSHIP_ABILITY_0 + i,
                                        ACTION_CAPITALSHIP_ABILITY_TOGGLEAUTOCAST_0 + i, pAbility);
            }
        }
    }
    offer(3, 1, ActionSetRallyPoint, ActionClearRallyPoint);
    offer(1, 0, ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0, -1);
    // Entries that close a management page share cell (4, 1), which keeps the way back in one
    // place whichever page is open.
    offer(4, 1, ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT0, -1);
    offer(2, 0, ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1, -1);
    offer(4, 1, ACTION_PLANET_CLOSEPLANETMODULEMANAGEMENT_ORBIT1, -1);
    offer(0, 1, ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT, -1);
    offer(4, 1, ACTION_PLANET_CLOSECAPITALSHIPMANAGEMENT, -1);
    offer(1, 1, ACTION_PLANET_OPENFRIGATEMANAGEMENT0, -1);
    offer(2, 1, ACTION_PLANET_OPENFRIGATEMANAGEMENT1, -1);
    offer(4, 1, ACTION_PLANET_CLOSEFRIGATEMANAGEMENT0, -1);
    offer(4, 1, ACTION_PLANET_CLOSEFRIGATEMANAGEMENT1, -1);
    offer(4, 1, ACTION_CAPITALSHIP_OPENMANAGESQUADRONS, -1);
    offer(4, 1, ACTION_CAPITALSHIP_CLOSEMANAGESQUADRONS, -1);
    const Entity* const pSquad = selection.GetSubSelectedEntityForFilter(SelectionFilter::Squads);
    if (pSquad != nullptr && pSquad->GetISquadPtr() != nullptr)
    {
        const ISquadDefinition& squad = pSquad->GetISquadPtr()->GetSquadDefinition();
        // Launch and dock icons come from the squad's own definition, so squads can differ, and an
        // empty name leaves the brush null.
        m_Grid.SetupSlot(4, 1, ActionSquadLaunch, -1, FindBrushByName(squad.launchIcon.GetText()));
        m_Grid.SetupSlot(4, 1, ActionSquadDock, -1, FindBrushByName(squad.dockIcon.GetText()));
    }
    offer(4, 0, ACTION_CAPITALSHIP_OPENMANAGEINTERNALS, ACTION_CAPITALSHIP_TOGGLEAUTOSPENDABILITYPOINTS);
    offer(4, 1, ACTION_CAPITALSHIP_CLOSEMANAGEINTERNALS, -1);
    offer(3, 1, ACTION_CAPITALSHIP_OPENMANAGETACTICS, -1);
    offer(4, 1, ACTION_CAPITALSHIP_CLOSEMANAGETACTICS, -1);
    offer(0, 1, ACTION_CAPITALSHIP_PURCHASENEXTLEVEL, ACTION_CAPITALSHIP_CANCELPURCHASENEXTLEVEL);
    offer(0, 0, ActionPlanetOpenUpgradeManagement, -1);
    offer(4, 1, ActionPlanetCloseUpgradeManagement, -1);
    struct PlanetUpgradeEntry
    {
        int column;
        int row;
        int left;
        int right;
        int pathType;
    };
    // The path type is written out because it does not follow the cell order: infrastructure sits
    // in the second cell but is path 5, while civilian modules start the second row as path 1.
    const PlanetUpgradeEntry planetUpgrades[] = {
        {0, 0, ActionPlanetUpgradePopulation, ActionPlanetCancelUpgradePopulation, 0},
        {1, 0, ActionPlanetUpgradeInfrastructure, ActionPlanetCancelUpgradeInfrastructure, 5},
        {2, 0, ActionPlanetUpgradeArtifactLevel, ActionPlanetCancelUpgradeArtifactLevel, 4},
        {3, 0, ActionPlanetUpgradeHome, ActionPlanetCancelUpgradeHome, 3},
        {0, 1, ActionPlanetUpgradeCivilianModules, ActionPlanetCancelUpgradeCivilianModules, 1},
        {1, 1, ActionPlanetUpgradeTacticalModules, ActionPlanetCancelUpgradeTacticalModules, 2},
    };
    for (const PlanetUpgradeEntry& entry : planetUpgrades)
    {
        // A null result means that no slot was set up for this path. The icon is then neither
        // looked up nor assigned.
        if (UserInputGrid::SlotInfo* const pSlot =
                m_Grid.SetupPlanetUpgradeSlot(entry.column, entry.row, entry.left, entry.right, entry.pathType))
        {
            pSlot->pBrush = icon(entry.left);
        }
    }
    offer(0, 0, ActionBuildResourceAsteroidExtractor, ActionCancelBuildResourceAsteroidExtractor);
    m_Grid.SetupSquadOwnerSlots();
    if (const Entity* const pCapitalShip = selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips))
    {
        m_Grid.SetupAbilityUpgradeSlots(pCapitalShip);
    }
    if (selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShipBuilders) != nullptr)
    {
        for (int i = 0; i < 10; ++i)
        {
            // Entries run along row 0 and then row 1: i = 7 gives column 2, row 1 and the build
            // and cancel ids 7 past the first. The frigate and star base loops place their entries
            // the same way.
            m_Grid.SetupCapitalShipSlot(i % 5, i / 5, ACTION_PLANET_BUILD_CAPITALSHIP_0 + i,
                                        ACTION_PLANET_CANCELBUILD_CAPITALSHIP_0 + i);
        }
    }
    if (selection.GetSubSelectedEntityForFilter(SelectionFilter::FrigateBuilders) != nullptr)
    {
        for (int i = 0; i < 10; ++i)
        {
            m_Grid.SetupFrigateSlot(i % 5, i / 5, ACTION_PLANET_BUILD_FRIGATE_0 + i,
                                    ACTION_PLANET_CANCELBUILD_FRIGATE_0 + i);
        }
    }
    if (selection.GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders) != nullptr)
    {
        m_Grid.SetupPlanetModuleSlots();
    }
    offer(0, 0, ActionPingAllyAttack, -1);
    offer(2, 0, ActionPingAllyDefend, -1);
    offer(1, 0, ActionPingAllyStop, -1);
    offer(4, 0, ActionStarBaseOpenUpgradeManagement, -1);
    offer(4, 1, ActionStarBaseCloseUpgradeManagement, -1);
    const Entity* const pSubSelected = selection.GetSubSelectedEntity();
    const IStarBase* const pStarBase = pSubSelected != nullptr ? pSubSelected->GetIStarBasePtr() : nullptr;
    if (pStarBase != nullptr)
    {
        for (int i = 0; i < 10; ++i)
        {
            // The count is tested before GetUpgrade, so a star base with 3 upgrades fills the
            // first three cells and skips the rest. Upgrades beyond the tenth get no button.
            if (Entity* const pUpgrade = i < pStarBase->GetUpgradeCount() ? pStarBase->GetUpgrade(i) : nullptr)
            {
                m_Grid.SetupStarBaseUpgradeSlot(i % 5, i / 5, ActionStarBaseBuildUpgrade0 + i,
                                                ActionStarBaseCancelBuildUpgrade0 + i, pUpgrade);
            }
        }
    }
}

// Returns the action it performed, or -1 when the cell lies outside the grid or has nothing on
// that button, so callers can tell whether anything was done.
int BottomUserInputGridWindow::PerformSlotAction(int column, int row, bool isLeft)
{
    if (column < 0 || column >= m_Grid.GetWidth() || row < 0 || row >= m_Grid.GetHeight())
    {
        return -1;
    }
    const int action = isLeft ? m_Grid.GetButton0Action(column, row) : m_Grid.GetButton1Action(column, row);
    if (action == -1)
    {
        return -1;
    }
    m_Actions.Perform(static_cast<UserInputID::Enum>(action), true);
    return action;
}

// Searches column by column and returns the first slot holding the action on either button. Pass a
// real action id, since -1 marks a button without one.
Rectangle BottomUserInputGridWindow::GetActionSlotArea(int action) const
{
    // Runs over the storage columns, not GetWidth(), which is the limit PerformSlotAction checks
    // against.
    for (int column = 0; column < UserInputGrid::STORAGE_COLUMNS; ++column)
    {
        for (int row = 0; row < m_Grid.GetHeight(); ++row)
        {
            const UserInputGrid::SlotInfo& slot = m_Grid.GetSlot(column, row);
            if (slot.button0Action == action || slot.button1Action == action)
            {
                return slot.area;
            }
        }
    }
    return Rectangle();
}

void BottomUserInputGridWindow::OnRectChanged()
{
    const Rectangle& area = GetRect();
    m_Grid.SetOrigin(Point{area.m_Left, area.m_Top});
}

void BottomUserInputGridWindow::Render(const CursorCoord& cursor)
{
    m_Grid.Paint(*this, HUDSkinBrush::GetBrush(HUDSkinBrushType::ActionGridSlotBackdrop), cursor);
}

bool BottomUserInputGridWindow::OnCursorUp(const CursorCoord& cursor, int button)
{
    // Only a release over a slot is consumed. Elsewhere the window returns false and the grid is
    // not told. Over a slot the result is true even if the button has no action.
    if (m_Grid.GetSlotUnderCursor(cursor) == nullptr)
    {
        return false;
    }
    m_Grid.OnCursorUp(cursor, button);
    return true;
}

bool BottomUserInputGridWindow::OnCursorQuery(const CursorCoord& cursor)
{
    return m_Grid.OnCursorQuery(cursor);
}

} // namespace Yarv
