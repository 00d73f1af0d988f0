/*
 * Runs a grid of HUD action slots: it fills them from the available actions and the current
 * selection, finds the slot under the cursor, performs its action and paints it. The setup methods
 * go through BeginSetup, which turns down unavailable actions, and then store what the slot is
 * about; that content later picks the picture, the info card, the status overlay and the digits.
 * Slots keep their rectangles through Clear and a new setup, so SetOrigin must have run before hit
 * tests and painting mean anything. Counts, orders and switches are not stored but read afresh
 * from the selection and its entities at paint time.
 */
#include "Kt/Window/Support/UserInputGrid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IHUD.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Entity/Types/Ability.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Entity/Types/Squad.h"
#include "Kt/Entity/Types/StarBase.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/BrushAnimationSystem.h"
#include "Kt/Window/Support/HUDBar.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

#include <algorithm>
#include <cwchar>

namespace Yarv
{

namespace
{

// Tries the five definition types in turn, since each holds its own hudDef member. A null
// definition fails the casts and ends as null, as does a definition of another type. The result
// points into the definition, so it must not outlive it.
const IHUDDefinition* GetHUDDefinition(const EntityDef* pDef)
{
    if (const auto* pAbility = dynamic_cast<const AbilityDef*>(pDef))
    {
        return &pAbility->hudDef;
    }
    if (const auto* pCapitalShip = dynamic_cast<const CapitalShipDef*>(pDef))
    {
        return &pCapitalShip->hudDef;
    }
    if (const auto* pFrigate = dynamic_cast<const FrigateDef*>(pDef))
    {
        return &pFrigate->hudDef;
    }
    if (const auto* pSquad = dynamic_cast<const SquadDef*>(pDef))
    {
        return &pSquad->hudDef;
    }
    if (const auto* pStarBase = dynamic_cast<const StarBaseDef*>(pDef))
    {
        return &pStarBase->hudDef;
    }
    return nullptr;
}

// Null and empty names are answered here without asking the brush system, so callers can pass icon
// names straight from a definition that leaves them unset.
const Brush* FindBrush(const wchar_t* name)
{
    return name != nullptr && name[0] != 0 ? g_Core.GetBrushSystem().FindBrush(name) : nullptr;
}

// The active player of the entity's galaxy; null outside a galaxy or without one.
const IPlayer* GetGridActivePlayer(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// Gives -1 outside a galaxy, the same value this code uses elsewhere for no owner. Callers that
// need a real player check the galaxy first.
int GetGridActivePlayerIndex(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
}

} // namespace

// Returns the first match in the order of the selection: owners that have no squad for this type
// index are passed over. With three owners of which the second and third know the type, the second
// one's reference is used for the whole selection.
const Entity* GetSelectedSquadTypeReference(const Selection& selection, int squadTypeIndex)
{
    EntityList owners;
    selection.GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
    for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
    {
        const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
        const Entity* const pReference = pOwner != nullptr ? pOwner->GetSquadTypeReference(squadTypeIndex) : nullptr;
        // A reference without a squad part is skipped too, so callers can rely on a non-null
        // result having one.
        if (pReference != nullptr && pReference->GetISquadPtr() != nullptr)
        {
            return pReference;
        }
    }
    return nullptr;
}

// One squad definition holds both icons, and isLaunch chooses between them. Null comes back for a
// missing entity, one that is no squad, or an icon name that finds no brush.
const Brush* GetSquadActionIconBrush(const Entity* pSquad, bool isLaunch)
{
    const ISquad* const pPart = pSquad != nullptr ? pSquad->GetISquadPtr() : nullptr;
    if (pPart == nullptr)
    {
        return nullptr;
    }
    const ISquadDefinition& squad = pPart->GetSquadDefinition();
    return FindBrush(isLaunch ? squad.launchIcon.GetText() : squad.dockIcon.GetText());
}

// Goes by the definition alone, unlike the info card variant below, which first lets the entity
// name an icon itself. Null when the definition is of a type GetHUDDefinition doesn't know.
const Brush* GetEntityHUDIconBrush(const Entity* pEntity)
{
    const IHUDDefinition* const pHUD = pEntity != nullptr ? GetHUDDefinition(pEntity->GetEntityDef()) : nullptr;
    return pHUD != nullptr ? FindBrush(pHUD->hudIcon.GetText()) : nullptr;
}

// Tries up to three names: the entity's own, then the definition's info card icon, then its HUD
// icon. Each step is taken when the one before gave no brush, so a definition without a card icon
// still shows its HUD icon.
const Brush* GetEntityInfoCardIconBrush(const Entity* pEntity)
{
    // A look of its own (a planet's type) names its icon first.
    const IHUD* const pEntityHUD = pEntity != nullptr ? pEntity->GetIHUDPtr() : nullptr;
    if (const wchar_t* const pName = pEntityHUD != nullptr ? pEntityHUD->GetInfoCardIconName() : nullptr)
    {
        // A name that finds no brush must not end the search, or an entity naming an unknown icon
        // would lose the fallback of its definition.
        if (const Brush* const pBrush = FindBrush(pName))
        {
            return pBrush;
        }
    }
    const IHUDDefinition* const pHUD = pEntity != nullptr ? GetHUDDefinition(pEntity->GetEntityDef()) : nullptr;
    if (pHUD == nullptr)
    {
        return nullptr;
    }
    const Brush* const pBrush = FindBrush(pHUD->infoCardIcon.GetText());
    return pBrush != nullptr ? pBrush : FindBrush(pHUD->hudIcon.GetText());
}

// Reads the layout values that SetOrigin, AddSlotBar and PaintAnimation work with. The animation
// names are kept as text and turned into a kind when painted, while the passive overlay is read as
// a brush entry.
void UserInputGridDef::Load(Archive& archive)
{
    archive.ReadIntPair(L"slotSize", slotSize);
    archive.ReadIntPair(L"slotGap", slotGap);
    archive.ReadInt(L"barOffsetFromTop", barOffsetFromTop);
    archive.ReadInt(L"barWidthModifier", barWidthModifier);
    archive.ReadIntPair(L"actionInProgressIconOffsetFromCenter", actionInProgressIconOffsetFromCenter);
    archive.ReadIntPair(L"autoCastIconOffsetFromCenter", autoCastIconOffsetFromCenter);
    // The text is read straight into the fixed buffer, so the buffer's size has to go along as the
    // limit.
    archive.ReadString(L"actionInProgressBrushAnimation", actionInProgressBrushAnimation.GetText(),
                       actionInProgressBrushAnimation.BUFFER_SIZE);
    archive.ReadString(L"autoCastBrushAnimation", autoCastBrushAnimation.GetText(), autoCastBrushAnimation.BUFFER_SIZE);
    archive.ReadSingleLine(L"passiveAbilityOverlay", passiveAbilityOverlay);
}

void UserInputGridDef::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Leaves out the squad fields and the builder: in this code they are written after BeginSetup has
// stored button0Action, so a slot holding them already counts as used. A new kind of content that
// can stand without an action has to be added here, or PaintSlot will skip it.
bool UserInputGrid::SlotInfo::IsEmpty() const
{
    return button0Action == -1 && button1Action == -1 && pBrush == nullptr && pAbilityToUse == nullptr &&
           pCapitalShipAbilityToUpgrade == nullptr && pCapitalShipToBuild == nullptr && pFrigateToBuild == nullptr &&
           pPlanetModuleToBuild == nullptr && pStarBaseUpgradeToChange == nullptr && planetUpgradePathType == -1;
}

void UserInputGrid::SlotInfo::Reset()
{
    // The rectangle belongs to the place in the grid and not to its content. Without saving it,
    // each setup would wipe the result of SetOrigin and the slot could no longer be hit or painted
    // in place.
    const Rectangle keptArea = area;
    *this = SlotInfo();
    area = keptArea;
}

// Width and height are the part in use; the storage itself has a fixed size. The loops in Clear,
// Paint and GetSlotUnderCursor run to the used size and index the storage directly, so a grid
// larger than the storage would read past it.
UserInputGrid::UserInputGrid(const UserInputGridDef& def, int width, int height, UserActionSystem& actions)
    : m_Def(def), m_Width(width), m_Height(height), m_Actions(actions)
{
    ASSERT(width > 0 && width <= STORAGE_COLUMNS && height > 0 && height <= STORAGE_ROWS);
}

// Gives a slot that setup code may change.
UserInputGrid::SlotInfo& UserInputGrid::GetSlotForWrite(int column, int row)
{
    ASSERT(IsValid(column, row));
    // An index outside the storage becomes 0 on its axis, so the reference still points into
    // m_Slots if execution goes on after the assert. Column -1 with row 0, for example, gives
    // m_Slots[0][0].
    return m_Slots[column >= 0 && column < STORAGE_COLUMNS ? column : 0][row >= 0 && row < STORAGE_ROWS ? row : 0];
}

const UserInputGrid::SlotInfo& UserInputGrid::GetSlot(int column, int row) const
{
    ASSERT(IsValid(column, row));
    return m_Slots[column >= 0 && column < STORAGE_COLUMNS ? column : 0][row >= 0 && row < STORAGE_ROWS ? row : 0];
}

// Checks against the size in use, which can be smaller than the storage that GetSlot guards.
bool UserInputGrid::IsSlotEmpty(int column, int row) const
{
    ASSERT(column < m_Width);
    ASSERT(row < m_Height);
    return GetSlot(column, row).IsEmpty();
}

// The common first step of the setup methods. It returns null, leaving the slot untouched, when
// the first action isn't available; otherwise the slot comes back holding its rectangle and the
// two actions, with all other content at its defaults. Callers must test for null before adding
// their own content.
UserInputGrid::SlotInfo* UserInputGrid::BeginSetup(int column, int row, int button0, int button1)
{
    const auto asID = [](int action) { return static_cast<UserInputID::Enum>(action); };
    if (!m_Actions.IsAvailable(asID(button0), true))
    {
        return nullptr;
    }
    if (button1 != -1)
    {
        // The second action doesn't decide whether the slot is set up. Callers have to pair
        // actions so that the second is available whenever the first is; -1 stands for no second
        // action.
        ASSERT(m_Actions.IsAvailable(asID(button1), true));
    }
    SlotInfo& slot = GetSlotForWrite(column, row);
    // A slot already in use is reported but then overwritten, so the last setup wins. Callers that
    // share one place between several actions count on at most one of them being available at a
    // time.
    if (!slot.IsEmpty())
    {
        LOG(L"Slot %s can't be setup over %s.\n", UserInputID::GetName(button0),
            UserInputID::GetName(slot.button0Action));
    }
    slot.Reset();
    slot.button0Action = button0;
    slot.button1Action = button1;
    return &slot;
}

// For slots with a fixed picture. GetSlotPicture prefers this brush over anything else in the
// slot. If pBrush is null the slot is still in use through its action, yet shows no picture.
UserInputGrid::SlotInfo* UserInputGrid::SetupSlot(int column, int row, int button0, int button1, const Brush* pBrush)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot != nullptr)
    {
        pSlot->pBrush = pBrush;
    }
    return pSlot;
}

// With a null ability the slot keeps its actions but has no ability to draw on. It is then painted
// without a picture, and AddSlotInformation treats it as a page slot.
UserInputGrid::SlotInfo* UserInputGrid::SetupAbilitySlot(int column, int row, int button0, int button1,
                                                         Entity* pAbility)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot != nullptr && pAbility != nullptr)
    {
        pSlot->pAbilityToUse = pAbility;
    }
    return pSlot;
}

// Uses a field separate from pAbilityToUse because the two are shown differently: this one gets
// its level as a digit, the other its cooldown, auto-cast and in-progress marks.
UserInputGrid::SlotInfo* UserInputGrid::SetupAbilityUpgradeSlot(int column, int row, int button0, Entity* pAbility)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, -1);
    if (pSlot != nullptr)
    {
        pSlot->pCapitalShipAbilityToUpgrade = pAbility;
    }
    return pSlot;
}

// Stores the path's index and not an entity. The planet is looked up in the selection each time
// the slot is painted, so the slot follows a change of the sub-selected planet.
UserInputGrid::SlotInfo* UserInputGrid::SetupPlanetUpgradeSlot(int column, int row, int button0, int button1,
                                                               int pathType)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot != nullptr)
    {
        pSlot->planetUpgradePathType = pathType;
    }
    return pSlot;
}

// Stores the upgrade entity itself, so unlike a planet upgrade slot it needs no lookup in the
// selection when painted.
UserInputGrid::SlotInfo* UserInputGrid::SetupStarBaseUpgradeSlot(int column, int row, int button0, int button1,
                                                                 Entity* pUpgrade)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot != nullptr)
    {
        pSlot->pStarBaseUpgradeToChange = pUpgrade;
    }
    return pSlot;
}

// The slot gets the builder and a reference entity of the ship type. The reference is there to
// supply the icon, the definition name and the info card; it is not a ship being built.
UserInputGrid::SlotInfo* UserInputGrid::SetupCapitalShipSlot(int column, int row, int button0, int button1)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot == nullptr)
    {
        return nullptr;
    }
    Entity* const pBuilder =
        m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::CapitalShipBuilders);
    ASSERT(pBuilder != nullptr && pBuilder->GetIShipBuilderPtr() != nullptr);
    pSlot->pPlanetToBuildFrom = pBuilder;
    // The slot number is the distance from the first build action: the action two after
    // ACTION_PLANET_BUILD_CAPITALSHIP_0 asks for type 2. So button0 must come from that run of
    // actions, and the run must stay without gaps.
    const EntityDefName capitalShipType =
        m_Actions.GetCapitalShipSlotType(button0 - UserInputID::ACTION_PLANET_BUILD_CAPITALSHIP_0);
    ASSERT(capitalShipType.IsValid());
    // An invalid type leaves the ship null. The slot then keeps its actions and builder, but has
    // no picture or build digits.
    pSlot->pCapitalShipToBuild =
        capitalShipType.IsValid() ? EntityReferences::GetReferenceEntity(capitalShipType) : nullptr;
    return pSlot;
}

// Works as SetupCapitalShipSlot does, but with the frigate builder of the selection and the run of
// actions that starts at ACTION_PLANET_BUILD_FRIGATE_0.
UserInputGrid::SlotInfo* UserInputGrid::SetupFrigateSlot(int column, int row, int button0, int button1)
{
    SlotInfo* const pSlot = BeginSetup(column, row, button0, button1);
    if (pSlot == nullptr)
    {
        return nullptr;
    }
    Entity* const pBuilder = m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::FrigateBuilders);
    ASSERT(pBuilder != nullptr && pBuilder->GetIShipBuilderPtr() != nullptr);
    pSlot->pPlanetToBuildFrom = pBuilder;
    const EntityDefName frigateType =
        m_Actions.GetFrigateSlotType(button0 - UserInputID::ACTION_PLANET_BUILD_FRIGATE_0);
    ASSERT(frigateType.IsValid());
    pSlot->pFrigateToBuild = frigateType.IsValid() ? EntityReferences::GetReferenceEntity(frigateType) : nullptr;
    return pSlot;
}

// Lays twenty build actions over five columns and two rows, so actions ten apart share a place.
// The ones that aren't available are dropped by BeginSetup, which is what leaves one module per
// place.
void UserInputGrid::SetupPlanetModuleSlots()
{
    for (int i = 0; i < 20; ++i)
    {
        // The column is the remainder by 5 and the row alternates with each group of five. Action
        // 7 goes to column 2, row 1; action 13 goes to column 3, row 0, the same place as action
        // 3.
        SlotInfo* const pSlot = BeginSetup(i % 5, (i / 5) % 2, UserInputID::ActionPlanetBuildPlanetModule0 + i,
                                           UserInputID::ActionPlanetCancelBuildPlanetModule0 + i);
        if (pSlot == nullptr)
        {
            // An unavailable module must not end the loop, since later ones may belong to the page
            // being shown.
            continue;
        }
        pSlot->pPlanetToBuildFrom =
            m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
        const EntityDefName moduleType = m_Actions.GetPlanetModuleSlotType(i);
        ASSERT(moduleType.IsValid());
        pSlot->pPlanetModuleToBuild = moduleType.IsValid() ? EntityReferences::GetReferenceEntity(moduleType) : nullptr;
    }
}

// Gives each of the four squad types a column, with building in the top row and launching or
// docking below. The slots hold a type index and a kind of action; the squad itself is found
// through the selection when painted.
void UserInputGrid::SetupSquadOwnerSlots()
{
    for (int type = 0; type < 4; ++type)
    {
        if (SlotInfo* const pBuild = BeginSetup(type, 0, UserInputID::ActionSquadOwnerBuild0 + type,
                                                UserInputID::ActionSquadOwnerRemove0 + type))
        {
            pBuild->squadTypeIndexToManage = type;
            pBuild->squadActionKind = SquadActionBuild;
        }
        if (SlotInfo* const pLaunch = BeginSetup(type, 1, UserInputID::ActionSquadOwnerLaunchAll0 + type, -1))
        {
            pLaunch->squadTypeIndexToManage = type;
            pLaunch->squadActionKind = SquadActionLaunchAll;
        }
        // Shares its place with the launch slot of the same type. When both actions are available,
        // BeginSetup logs the clash and docking replaces launching.
        if (SlotInfo* const pDock = BeginSetup(type, 1, UserInputID::ActionSquadOwnerDockAll0 + type, -1))
        {
            pDock->squadTypeIndexToManage = type;
            pDock->squadActionKind = SquadActionDockAll;
        }
    }
}

// Fills the top row, with the ability's index as the column. The action offset and the ability
// index are the same i, so a click upgrades the ability whose level is shown.
void UserInputGrid::SetupAbilityUpgradeSlots(const Entity* pCapitalShip)
{
    for (int i = 0; i < 5; ++i)
    {
        SetupAbilityUpgradeSlot(i, 0, UserInputID::ACTION_CAPITALSHIP_ABILITY_UPGRADE_0 + i,
                                m_Actions.GetAbilityInSlot(pCapitalShip, i));
    }
}

// Empties the slots in use but keeps their rectangles, so the grid can be filled again without
// another SetOrigin.
void UserInputGrid::Clear()
{
    for (int column = 0; column < m_Width; ++column)
    {
        for (int row = 0; row < m_Height; ++row)
        {
            m_Slots[column][row].Reset();
        }
    }
}

// Looks through the whole storage for a slot holding the action on either button. The point is
// left as the caller set it when there is no match, so the caller must give it a value that means
// not found.
void UserInputGrid::FindSlot(int action, Point& slot) const
{
    for (int column = 0; column < STORAGE_COLUMNS; ++column)
    {
        for (int row = 0; row < STORAGE_ROWS; ++row)
        {
            const SlotInfo& info = m_Slots[column][row];
            if (info.button0Action == action || info.button1Action == action)
            {
                slot = Point{column, row};
                break;
            }
        }
    }
}

// Covers the whole storage and not just the size in use. Must be called again when the grid moves,
// because hit tests and painting read the stored rectangles and never the origin.
void UserInputGrid::SetOrigin(const Point& origin)
{
    for (int column = 0; column < STORAGE_COLUMNS; ++column)
    {
        for (int row = 0; row < STORAGE_ROWS; ++row)
        {
            // The gap lies between slots and not before the first one. With an origin of 100,
            // slots 40 wide and a gap of 4, column 2 starts at 100 + 2 * 44 = 188 and ends at 228.
            const int left = origin.x + column * (m_Def.slotSize.width + m_Def.slotGap.x);
            const int top = origin.y + row * (m_Def.slotSize.height + m_Def.slotGap.y);
            m_Slots[column][row].area = Rectangle(left, top, left + m_Def.slotSize.width, top + m_Def.slotSize.height);
        }
    }
}

// Returns null over a gap or outside the grid. Empty slots are found as well, so callers decide
// what emptiness means to them. The pointer leads into the grid and its content changes with the
// next setup.
const UserInputGrid::SlotInfo* UserInputGrid::GetSlotUnderCursor(const CursorCoord& cursor) const
{
    for (int column = 0; column < m_Width; ++column)
    {
        for (int row = 0; row < m_Height; ++row)
        {
            const Rectangle& area = m_Slots[column][row].area;
            // All four comparisons are strict, so the edges themselves don't count as hits. A slot
            // from 100 to 140 answers for whole positions 101 to 139.
            if (area.m_Left < cursor.x && cursor.x < area.m_Right && area.m_Top < cursor.y && cursor.y < area.m_Bottom)
            {
                return &m_Slots[column][row];
            }
        }
    }
    return nullptr;
}

// Button 0 performs the slot's first action and button 1 its second. The return value is the
// action handed on, or -1 when there was no slot, no action for that button or another button was
// used.
int UserInputGrid::OnCursorUp(const CursorCoord& cursor, int button)
{
    const SlotInfo* const pSlot = GetSlotUnderCursor(cursor);
    if (pSlot == nullptr || (button != 0 && button != 1))
    {
        return -1;
    }
    // The action is copied out before it is performed, so the return value doesn't depend on what
    // the slot holds afterwards.
    const int action = button == 0 ? pSlot->button0Action : pSlot->button1Action;
    if (action == -1)
    {
        return -1;
    }
    m_Actions.Perform(static_cast<UserInputID::Enum>(action), false);
    return action;
}

// False for a slot without an ability. PaintSlot uses the answer twice: to draw the picture as
// enabled without asking for an action, and to add the passive overlay.
bool UserInputGrid::IsPassive(const SlotInfo& slot) const
{
    const Entity* const pAbility = slot.pAbilityToUse;
    return pAbility != nullptr && pAbility->GetIAbilityPtr() != nullptr &&
           pAbility->GetIAbilityPtr()->GetDefinition().m_useCostType == IAbilityDef::UseCostType::Passive;
}

// Chooses in a fixed order: the slot's own brush, then the squad type's icon, then the icon of the
// stored entity. Null means the slot is painted without a picture, though its backdrop and
// information still appear.
const Brush* UserInputGrid::GetSlotPicture(const SlotInfo& slot) const
{
    if (slot.pBrush != nullptr)
    {
        return slot.pBrush;
    }
    if (slot.squadActionKind != SquadActionNone)
    {
        const Entity* const pReference =
            GetSelectedSquadTypeReference(m_Actions.GetSelection(), slot.squadTypeIndexToManage);
        // The selection may have changed since the setup, leaving no owner of this squad type. The
        // slot then shows no picture until it is set up again or the selection fits once more.
        if (pReference == nullptr)
        {
            return nullptr;
        }
        switch (slot.squadActionKind)
        {
            case SquadActionBuild:
                return GetEntityHUDIconBrush(pReference);
            case SquadActionLaunchAll:
                return GetSquadActionIconBrush(pReference, true);
            case SquadActionDockAll:
                return GetSquadActionIconBrush(pReference, false);
            default:
                ASSERT(false);
                return nullptr;
        }
    }
    // The setup methods fill one of these at most, so the order has no effect on slots they made.
    // The first entity present decides, even if its icon finds no brush.
    for (const Entity* pEntity : {slot.pAbilityToUse, slot.pCapitalShipAbilityToUpgrade, slot.pCapitalShipToBuild,
                                  slot.pFrigateToBuild, slot.pPlanetModuleToBuild, slot.pStarBaseUpgradeToChange})
    {
        if (pEntity != nullptr)
        {
            return GetEntityHUDIconBrush(pEntity);
        }
    }
    return nullptr;
}

// Decides whether PaintSlot draws the in-progress animation. Attack looks at the current order of
// the sub-selected attacker, move at the mode the user's input is in, and abilities at the order
// of the ability's owner.
bool UserInputGrid::IsActionInProgress(const SlotInfo& slot) const
{
    const Selection& selection = m_Actions.GetSelection();
    if (slot.button0Action == UserInputID::ACTION_CAPITALSHIP_ATTACK)
    {
        const Entity* const pAttacker = selection.GetSubSelectedEntityForFilter(SelectionFilter::Attackers);
        // Without an attacker in the selection the order counts as NONE, so the comparison below
        // comes out false. Attacks the ship started by itself count as well as ordered ones.
        const int order = pAttacker != nullptr ? IOrder::GetCurrentOrderType(pAttacker) : OrderType::NONE;
        return order == OrderType::ATTACK || order == OrderType::ATTACKAUTO;
    }
    if (slot.button0Action == UserInputID::ACTION_CAPITALSHIP_MOVE)
    {
        // Goes by the input mode and not by a ship's order: the slot is marked while the mode is
        // Move, not while ships are moving.
        return m_Actions.GetActionState().mode == UserActionMode::Move;
    }
    // An ability whose ship is on its way to use it on a target, by order or on its own.
    const IAbility* const pAbility = slot.pAbilityToUse != nullptr ? slot.pAbilityToUse->GetIAbilityPtr() : nullptr;
    const Entity* const pOwner = pAbility != nullptr ? pAbility->GetOwner() : nullptr;
    const IOrder* const pOrder = pOwner != nullptr ? pOwner->GetIOrderPtr() : nullptr;
    const EntityDef* const pAbilityDef = slot.pAbilityToUse != nullptr ? slot.pAbilityToUse->GetEntityDef() : nullptr;
    if (pOrder != nullptr && pAbilityDef != nullptr)
    {
        const OrderType::Enum order = pOrder->GetCurrentOrderType();
        // The order type alone isn't enough, because a ship can hold several abilities and one
        // order. Comparing definition names marks just the slot of the ability the order names.
        return (order == OrderType::USETARGETABILITY || order == OrderType::USETARGETABILITYAUTO) &&
               pOrder->GetCurrentOrderAbilityDefName() == pAbilityDef->GetName();
    }
    return false;
}

// Decides whether PaintSlot draws the auto-cast animation. Ability slots answer from their own
// ability and never reach the checks below; the others stand for switches of the sub-selected
// entity.
bool UserInputGrid::IsAutoCastShown(const SlotInfo& slot) const
{
    if (slot.pAbilityToUse != nullptr && slot.pAbilityToUse->GetIAbilityPtr() != nullptr)
    {
        return slot.pAbilityToUse->GetIAbilityPtr()->IsAutoCastEnabled(UISimulationContext::UI);
    }
    // The switches of the sub-selected entity, asked only of a selection that has one.
    const Selection& selection = m_Actions.GetSelection();
    if (slot.button0Action == UserInputID::ACTION_CAPITALSHIP_ATTACK)
    {
        return selection.GetSubSelectedEntityForFilter(SelectionFilter::Attackers) != nullptr &&
               m_Actions.IsSubSelectedAutoAttackOn();
    }
    if (slot.button0Action == UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS)
    {
        return selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips) != nullptr &&
               m_Actions.IsSubSelectedAutoSpendOn();
    }
    // This switch is recognised by the second button's action, while the two before it go by the
    // first. A slot that moves it to the first button would lose its mark.
    if (slot.button1Action == UserInputID::ActionToggleAutoJoinFleet)
    {
        return selection.GetSubSelectedEntityForFilter(SelectionFilter::FleetMembers) != nullptr &&
               m_Actions.IsSubSelectedAutoJoinFleetOn();
    }
    return false;
}

// Paints the current frame of the named animation at its natural size. The frame is asked for on
// each call, so the motion comes from painting again and again.
void UserInputGrid::PaintAnimation(const Window& window, const SlotInfo& slot, const wchar_t* kindName,
                                   const Point& offsetFromCenter) const
{
    const Brush* const pBrush =
        g_Game.GetBrushAnimationSystem().GetCurrentBrush(BrushAnimationSystem::FromString(kindName));
    if (pBrush == nullptr)
    {
        return;
    }
    const Rectangle& size = pBrush->GetStateArea(BrushState::NORMAL);
    // The offset leads from the slot's centre to the top left corner of the frame, not to the
    // frame's centre. For a slot from 100 to 140 and an offset of -8, a frame 16 wide covers 112
    // to 128 and so sits in the middle.
    const int left = (slot.area.m_Left + slot.area.m_Right) / 2 + offsetFromCenter.x;
    const int top = (slot.area.m_Top + slot.area.m_Bottom) / 2 + offsetFromCenter.y;
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = Rectangle(left, top, left + (size.m_Right - size.m_Left), top + (size.m_Bottom - size.m_Top));
    info.color = window.GetAlphaColor();
    info.drawType = BrushDrawType::NINE_PART;
    g_WindowPainter.PaintBrush(info);
}

// Chooses what the info card is about in order of the slot's content, and passes both actions
// along in each case. When no entity can be found, the card is built from the actions alone.
DetailedInfoCardContext UserInputGrid::GetSlotInfoCardContext(const SlotInfo& slot) const
{
    Entity* const pBuilder = slot.pPlanetToBuildFrom;
    if (slot.pAbilityToUse != nullptr || slot.pCapitalShipAbilityToUpgrade != nullptr)
    {
        Entity* const pAbility = slot.pAbilityToUse != nullptr ? slot.pAbilityToUse : slot.pCapitalShipAbilityToUpgrade;
        return DetailedInfoCardContext(pAbility, pBuilder, false, slot.button0Action, slot.button1Action);
    }
    if (slot.pCapitalShipToBuild != nullptr || slot.pFrigateToBuild != nullptr)
    {
        Entity* const pShip = slot.pCapitalShipToBuild != nullptr ? slot.pCapitalShipToBuild : slot.pFrigateToBuild;
        return DetailedInfoCardContext(pShip, pBuilder, false, slot.button0Action, slot.button1Action);
    }
    // Launch and dock slots match neither branch, so they go on to the card made from their
    // actions.
    if (slot.squadActionKind == SquadActionNone)
    {
        if (slot.pPlanetModuleToBuild != nullptr)
        {
            return DetailedInfoCardContext(slot.pPlanetModuleToBuild, pBuilder, false, slot.button0Action,
                                           slot.button1Action);
        }
        if (slot.pStarBaseUpgradeToChange != nullptr)
        {
            return DetailedInfoCardContext(slot.pStarBaseUpgradeToChange, nullptr, false, slot.button0Action,
                                           slot.button1Action);
        }
    }
    else if (slot.squadActionKind == SquadActionBuild)
    {
        const Entity* const pSquad =
            GetSelectedSquadTypeReference(m_Actions.GetSelection(), slot.squadTypeIndexToManage);
        ASSERT_TEXT(pSquad != nullptr, L"squad != 0");
        // If no selected owner has this squad type any more, execution carries on to the card
        // built from the actions.
        if (pSquad != nullptr)
        {
            // The card's constructor takes a changeable entity while the lookup gives a const one,
            // hence the cast.
            return DetailedInfoCardContext(const_cast<Entity*>(pSquad), nullptr, false, slot.button0Action,
                                           slot.button1Action);
        }
    }
    if (slot.button0Action == UserInputID::ActionBuildResourceAsteroidExtractor)
    {
        // The extractor module the race builds at the selected resource asteroid, at its planet.
        Entity* const pAsteroid =
            m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::ResourceAsteroids);
        const EntityDefName type = m_Actions.GetExtractorType();
        Entity* const pExtractor = type.IsValid() ? EntityReferences::GetReferenceEntity(type) : nullptr;
        const IChild* const pChild = pAsteroid != nullptr ? pAsteroid->GetIChildPtr() : nullptr;
        if (pExtractor != nullptr)
        {
            // The planet may be null when the asteroid is missing or is no child; the extractor is
            // still shown then.
            return DetailedInfoCardContext(pExtractor, pChild != nullptr ? pChild->GetPlanet() : nullptr, false,
                                           slot.button0Action, slot.button1Action);
        }
    }
    return DetailedInfoCardContext(slot.button0Action, slot.button1Action);
}

// Called while the cursor rests on the rally point slot. It does nothing without a ship builder in
// the selection, and the galaxy check makes sure the player index comes from a player system and
// not from the -1 fallback.
void UserInputGrid::ShowRallyPoint() const
{
    Entity* const pBuilder = m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders);
    IShipBuilder* const pShipBuilder = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
    if (pShipBuilder != nullptr && pBuilder->GetGalaxy() != nullptr)
    {
        // The marker is the local player's alone and never touches the simulation.
        pShipBuilder->ShowRallyEffect(GetGridActivePlayerIndex(*pBuilder));
    }
}

// True means the cursor is over a slot, even an empty one that shows no card. Callers can
// therefore tell being on the grid from being in a gap or outside.
bool UserInputGrid::OnCursorQuery(const CursorCoord& cursor) const
{
    const SlotInfo* const pSlot = GetSlotUnderCursor(cursor);
    if (pSlot == nullptr)
    {
        return false;
    }
    if (!pSlot->IsEmpty())
    {
        if (pSlot->button0Action == UserInputID::ActionSetRallyPoint)
        {
            ShowRallyPoint();
        }
        g_DetailedInfoCardWindow.Show(GetSlotInfoCardContext(*pSlot));
    }
    return true;
}

namespace
{

// Base for the IDs of the slots' layered items; PaintSlot adds the slot's position in the storage,
// so the numbers that follow this one are taken as well.
constexpr int SLOT_INFORMATION_LAYERED_ID = 0x5107100;

// Writes the number as it is, including 0 and negative values; callers that want those hidden use
// AddDigitsAboveZero.
void AddDigits(LayeredItemInfo& paintList, int corner, int value, const Color& color, const Rectangle& area)
{
    // Sixteen characters hold any 32-bit value: the longest, -2147483648, takes eleven and the
    // terminator one more.
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    HUDIcon::AddNumberText(corner, color, text, paintList, area);
}

// Plain digits when the value is above 0; nothing otherwise.
void AddDigitsAboveZero(LayeredItemInfo& paintList, int corner, int value, const Color& color, const Rectangle& area)
{
    // Adding nothing for 0 matters beyond looks: an item that stays without layers isn't painted
    // at all.
    if (value > 0)
    {
        AddDigits(paintList, corner, value, color, area);
    }
}

// A count in the HUD's count format; an empty item for 0.
void AddSlotCount(LayeredItemInfo& paintList, int corner, int count, const Color& color, const Rectangle& area)
{
    HUDIcon::AddNumberText(corner, color, HUDIcon::FormatCount(count).GetText(), paintList, area);
}

// The active player's frigate requests at the builder whose type is on the player's frigate page,
// as the simulation holds them.
int CountFrigateRequestsOnPage(const Entity& builder, int page)
{
    const IShipBuilder* const pShipBuilder = builder.GetIShipBuilderPtr();
    const IPlayer* const pPlayer = GetGridActivePlayer(builder);
    // A builder without a galaxy or an active player has no requests to count, and the page can't
    // be looked up without the player's definition.
    if (pShipBuilder == nullptr || pPlayer == nullptr)
    {
        return 0;
    }
    const GroupedEntityDefNames& types = pPlayer->GetDef().entities.GetFrigatePage(page);
    int count = 0;
    for (int i = 0; i < types.Size(); ++i)
    {
        // Requests are kept per type, so the page total is the sum over its types. Two of one type
        // and three of another give 5.
        count += pShipBuilder->GetNumFrigateRequests(types[i], pPlayer->GetIndex(), UISimulationContext::Simulation);
    }
    return count;
}

// An entity without a build part counts as finished, so it is never shown as under construction.
bool IsModuleUnderConstruction(const Entity& module)
{
    const IBuildOverTime* const pBuild = module.GetIBuildOverTimePtr();
    return pBuild != nullptr && !pBuild->IsConstructionFinished();
}

// The planet's modules of the type: those still under construction and those finished.
void CountModulesOfType(const IPlanet& planet, const EntityDefName& type, int& underConstruction, int& finished)
{
    // Both results are set here, so callers needn't clear them and an empty planet gives 0 and 0.
    underConstruction = 0;
    finished = 0;
    const EntityList& modules = planet.modules.GetAllModules();
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        if ((*i)->GetEntityDef() != nullptr && (*i)->GetEntityDef()->GetName() == type)
        {
            // The condition picks which of the two counters is raised, so a matching module is
            // counted exactly once.
            ++(IsModuleUnderConstruction(**i) ? underConstruction : finished);
        }
    }
}

} // namespace

// Gives 0 for an entity that is no planet or a page outside the range, so the page number is
// checked before it reaches GetModulesOnPage.
int UserInputGrid::CountModulesUnderConstructionOnPage(const Entity& planet, int page)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    if (pPlanet == nullptr || page < 0 || page >= PlanetModules::PAGE_COUNT)
    {
        return 0;
    }
    int count = 0;
    const EntityList& modules = pPlanet->modules.GetModulesOnPage(page);
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        count += IsModuleUnderConstruction(**i) ? 1 : 0;
    }
    return count;
}

// Adds up the queued stages over all upgrade paths. A path the planet doesn't have adds 0, and so
// does one with nothing queued.
int UserInputGrid::CountQueuedPlanetUpgradeStages(const Entity& planet)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    if (pPlanet == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (int type = 0; type < PlanetUpgradePathType::Count; ++type)
    {
        const PlanetUpgradePath* const pPath =
            pPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(type));
        count += pPath != nullptr ? pPath->GetQueuedStageCount(UISimulationContext::UI) : 0;
    }
    return count;
}

// The star base's counterpart: the upgrades are entities held by the base, so each is checked for
// its upgrade part before its queue is added.
int UserInputGrid::CountQueuedStarBaseUpgradeStages(const Entity& starBase)
{
    const IStarBase* const pStarBase = starBase.GetIStarBasePtr();
    if (pStarBase == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < pStarBase->GetUpgradeCount(); ++i)
    {
        const Entity* const pUpgrade = pStarBase->GetUpgrade(i);
        const IStarBaseUpgrade* const pPart = pUpgrade != nullptr ? pUpgrade->GetIStarBaseUpgradePtr() : nullptr;
        count += pPart != nullptr ? pPart->GetQueuedStageCount(UISimulationContext::UI) : 0;
    }
    return count;
}

// Asks the simulation part concerned why a build or upgrade can't be requested now, and turns that
// status into an overlay slot of the HUD skin. None is the answer for missing parts and for slots
// that aren't about building or upgrading.
int UserInputGrid::GetStatusOverlaySlot(const SlotInfo& slot) const
{
    const Entity* const pShip = slot.pCapitalShipToBuild != nullptr ? slot.pCapitalShipToBuild : slot.pFrigateToBuild;
    // A ship slot without its builder can't be judged, so it passes on to the checks below, which
    // end in None for it.
    if (pShip != nullptr && slot.pPlanetToBuildFrom != nullptr && pShip->GetEntityDef() != nullptr)
    {
        const IShipBuilder* const pShipBuilder = slot.pPlanetToBuildFrom->GetIShipBuilderPtr();
        if (pShipBuilder == nullptr)
        {
            return HUDSkinBrushType::None;
        }
        const EntityDefName& type = pShip->GetEntityDef()->GetName();
        const int player = GetGridActivePlayerIndex(*slot.pPlanetToBuildFrom);
        return HUDSkinBrush::GetBuildShipStatusOverlaySlot(
            slot.pCapitalShipToBuild != nullptr ? pShipBuilder->GetCanRequestShipStatusForCapitalShip(
                                                      type, player, false, false, false, UISimulationContext::UI)
                                                : pShipBuilder->GetCanRequestShipStatusForFrigate(
                                                      type, player, false, false, false, UISimulationContext::UI));
    }
    if (slot.pPlanetModuleToBuild != nullptr && slot.squadActionKind == SquadActionNone)
    {
        const IPlanet* const pPlanet =
            slot.pPlanetToBuildFrom != nullptr ? slot.pPlanetToBuildFrom->GetIPlanetPtr() : nullptr;
        const EntityDef* const pModuleDef = slot.pPlanetModuleToBuild->GetEntityDef();
        return pPlanet != nullptr && pModuleDef != nullptr
                   ? HUDSkinBrush::GetBuildModuleStatusOverlaySlot(pPlanet->modules.GetCanBuildModuleStatus(
                         pModuleDef->GetName(), false, false, false, false, nullptr))
                   : HUDSkinBrushType::None;
    }
    // The range is checked before the number is cast to the enum, which also shuts out the -1 of
    // slots without a path.
    if (slot.planetUpgradePathType >= 0 && slot.planetUpgradePathType < PlanetUpgradePathType::Count)
    {
        const Entity* const pPlanet = m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::Planets);
        const PlanetUpgradePath* const pPath =
            pPlanet != nullptr && pPlanet->GetIPlanetPtr() != nullptr
                ? pPlanet->GetIPlanetPtr()->GetPlanetUpgrade().GetPath(
                      static_cast<PlanetUpgradePathType::Enum>(slot.planetUpgradePathType))
                : nullptr;
        return pPath != nullptr ? HUDSkinBrush::GetPlanetUpgradeStatusOverlaySlot(
                                      pPath->GetCanQueueNextStageStatus(false, UISimulationContext::UI))
                                : HUDSkinBrushType::None;
    }
    if (slot.pStarBaseUpgradeToChange != nullptr)
    {
        const IStarBaseUpgrade* const pUpgrade = slot.pStarBaseUpgradeToChange->GetIStarBaseUpgradePtr();
        return pUpgrade != nullptr ? HUDSkinBrush::GetStarBaseUpgradeStatusOverlaySlot(
                                         pUpgrade->GetCanQueueNextStageStatus(false, false, UISimulationContext::UI))
                                   : HUDSkinBrushType::None;
    }
    return HUDSkinBrushType::None;
}

// The bars hang from the middle of the slot's width at a set distance below its top. A slot 40
// wide with a barWidthModifier of 6 gets bars 34 wide; a negative modifier would make them wider
// than the slot.
void UserInputGrid::AddSlotBar(LayeredItemInfo& paintList, const SlotInfo& slot, const HUDBarList& bars) const
{
    const Point anchor{(slot.area.m_Left + slot.area.m_Right) / 2, slot.area.m_Top + m_Def.barOffsetFromTop};
    HUDBar::Draw(paintList, bars, anchor, slot.area.m_Right - slot.area.m_Left - m_Def.barWidthModifier,
                 HUDIconDef::GetBarLayout());
}

// Serves both kinds of ship, since they differ just in which request count and bar are asked for.
// It adds the active player's queued number, the build bar and the overlay, or nothing at all if
// the builder, its galaxy or the ship's definition is missing.
void UserInputGrid::AddShipBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, const Entity& ship,
                                            bool isCapitalShip, float alpha) const
{
    const Entity* const pBuilder = slot.pPlanetToBuildFrom;
    const IShipBuilder* const pShipBuilder = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
    if (pShipBuilder == nullptr || pBuilder->GetGalaxy() == nullptr || ship.GetEntityDef() == nullptr)
    {
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    const EntityDefName& type = ship.GetEntityDef()->GetName();
    const int player = GetGridActivePlayerIndex(*pBuilder);
    // Counts the requests of the active player alone; other players' requests at the same builder
    // don't appear in the slot.
    const int queued = isCapitalShip ? pShipBuilder->GetNumCapitalShipRequests(type, player, UISimulationContext::UI)
                                     : pShipBuilder->GetNumFrigateRequests(type, player, UISimulationContext::UI);
    AddDigitsAboveZero(paintList, HUDIcon::BottomRight, queued, white, slot.area);
    HUDBarList bars;
    if (isCapitalShip)
    {
        HUDBar::AddCapitalShipBuildBar(*pShipBuilder, type, player, bars, alpha);
    }
    else
    {
        HUDBar::AddFrigateBuildBar(*pShipBuilder, type, player, bars, alpha);
    }
    AddSlotBar(paintList, slot, bars);
    HUDIcon::AddBrushItem(paintList, HUDSkinBrush::GetBrush(GetStatusOverlaySlot(slot)), slot.area, white);
}

// Shows unfinished modules at the bottom right and finished ones at the top right, then the build
// bar and the overlay. The slot must have a module to build, as that pointer is used without a
// check.
void UserInputGrid::AddModuleBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const Entity* const pPlanetEntity = slot.pPlanetToBuildFrom;
    const IPlanet* const pPlanet = pPlanetEntity != nullptr ? pPlanetEntity->GetIPlanetPtr() : nullptr;
    const EntityDef* const pModuleDef = slot.pPlanetModuleToBuild->GetEntityDef();
    if (pPlanet == nullptr || pModuleDef == nullptr)
    {
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    const EntityDefName& type = pModuleDef->GetName();
    int underConstruction = 0;
    int finished = 0;
    CountModulesOfType(*pPlanet, type, underConstruction, finished);
    // A module that becomes a space mine when finished counts the owner's mines here instead; the
    // owner's view counts the unfinished modules among its mines too.
    const IPlanetModule* const pModule = slot.pPlanetModuleToBuild->GetIPlanetModulePtr();
    if (pModule != nullptr && pModule->GetDefinition().swapMineType.IsValid())
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanetEntity);
        const IOrbitBody* const pBody = pPlanetEntity->GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* const pView =
            pBody != nullptr && owner != -1 ? pBody->GetPlayerOrbitBodyInfo(owner) : nullptr;
        // The mine count includes the unfinished modules, which already have their own number, so
        // they are taken off again. With 5 mines in the owner's view, 2 of them unfinished, and no
        // finished module of the type, the slot shows 2 and 3.
        finished += (pView != nullptr ? pView->GetSpaceMineCount() : 0) - underConstruction;
    }
    AddSlotCount(paintList, HUDIcon::BottomRight, underConstruction, white, slot.area);
    AddSlotCount(paintList, HUDIcon::TopRight, finished, white, slot.area);
    HUDBarList bars;
    HUDBar::AddModuleBuildBar(*pPlanetEntity, type, bars, alpha);
    AddSlotBar(paintList, slot, bars);
    HUDIcon::AddBrushItem(paintList, HUDSkinBrush::GetBrush(GetStatusOverlaySlot(slot)), slot.area, white);
}

void UserInputGrid::AddSquadBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const int type = slot.squadTypeIndexToManage;
    // The index must be in range before it is used to fetch each owner's type info; slots that
    // aren't about squads may carry another value.
    if (type < 0 || type >= ISquadOwner::SQUAD_TYPE_COUNT)
    {
        return;
    }
    EntityList owners;
    m_Actions.GetSelection().GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
    int squads = 0;
    for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
    {
        const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
        // The number is the sum of what the selected owners have requested, not just the
        // sub-selected one's. Owners requesting 2 and 3 squads of this type give 5.
        squads += pOwner != nullptr ? pOwner->GetSquadTypeInfo(type).GetNumRequested(UISimulationContext::UI) : 0;
    }
    AddSlotCount(paintList, HUDIcon::BottomRight, squads, Color(1.0f, 1.0f, 1.0f, alpha), slot.area);
    HUDBarList bars;
    HUDBar::AddSquadBuildBar(m_Actions.GetSelection(), type, bars, alpha);
    AddSlotBar(paintList, slot, bars);
}

// Shows the queued stages at the bottom right and the current stage at the top right, read from
// the sub-selected planet. Nothing is added if the selection holds no planet or the path isn't
// there.
void UserInputGrid::AddPlanetUpgradeInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const Entity* const pPlanetEntity =
        m_Actions.GetSelection().GetSubSelectedEntityForFilter(SelectionFilter::Planets);
    const IPlanet* const pPlanet = pPlanetEntity != nullptr ? pPlanetEntity->GetIPlanetPtr() : nullptr;
    if (pPlanet == nullptr || slot.planetUpgradePathType < 0 ||
        slot.planetUpgradePathType >= PlanetUpgradePathType::Count)
    {
        return;
    }
    const PlanetUpgradePath* const pPath =
        pPlanet->GetPlanetUpgrade().GetPath(static_cast<PlanetUpgradePathType::Enum>(slot.planetUpgradePathType));
    if (pPath == nullptr)
    {
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    AddSlotCount(paintList, HUDIcon::BottomRight, pPath->GetQueuedStageCount(UISimulationContext::UI), white,
                 slot.area);
    AddSlotCount(paintList, HUDIcon::TopRight, pPath->GetCurrentStage(), white, slot.area);
    HUDBarList bars;
    HUDBar::AddPlanetUpgradeBar(*pPath, bars, alpha);
    AddSlotBar(paintList, slot, bars);
    HUDIcon::AddBrushItem(paintList, HUDSkinBrush::GetBrush(GetStatusOverlaySlot(slot)), slot.area, white);
}

// Shows the same facts as a planet upgrade slot, but with plain digits that are left out at 0. The
// slot must have an upgrade entity, which AddSlotInformation has checked.
void UserInputGrid::AddStarBaseUpgradeInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const IStarBaseUpgrade* const pUpgrade = slot.pStarBaseUpgradeToChange->GetIStarBaseUpgradePtr();
    if (pUpgrade == nullptr)
    {
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    HUDBarList bars;
    HUDBar::AddStarBaseUpgradeBar(*pUpgrade, bars, alpha);
    AddSlotBar(paintList, slot, bars);
    AddDigitsAboveZero(paintList, HUDIcon::BottomRight, pUpgrade->GetQueuedStageCount(UISimulationContext::UI), white,
                       slot.area);
    AddDigitsAboveZero(paintList, HUDIcon::TopRight, pUpgrade->GetCurrentStage(), white, slot.area);
    HUDIcon::AddBrushItem(paintList, HUDSkinBrush::GetBrush(GetStatusOverlaySlot(slot)), slot.area, white);
}

// Handles slots known by their action alone, mainly the buttons that open a page. Each shows a
// summary of what lies behind it, taken from the selection; without a fitting entity there it adds
// nothing.
void UserInputGrid::AddPageInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const Selection& selection = m_Actions.GetSelection();
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    const Color normal = g_HUDColor.GetNormalColor(alpha);
    switch (slot.button0Action)
    {
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS:
        {
            const Entity* const pShip = selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips);
            const ICapitalShip* const pCapitalShip = pShip != nullptr ? pShip->GetICapitalShipPtr() : nullptr;
            if (pCapitalShip != nullptr)
            {
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight,
                                   pCapitalShip->GetUnspentAbilityPoints(UISimulationContext::UI), white, slot.area);
            }
            break;
        }
        case UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
        {
            const Entity* const pBuilder =
                selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShipBuilders);
            const IShipBuilder* const pShipBuilder = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
            if (pShipBuilder != nullptr)
            {
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight,
                                   pShipBuilder->GetNumCapitalShipRequestsOfPlayer(GetGridActivePlayerIndex(*pBuilder),
                                                                                   UISimulationContext::UI),
                                   white, slot.area);
            }
            break;
        }
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0:
        case UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1:
        {
            const Entity* const pBuilder = selection.GetSubSelectedEntityForFilter(SelectionFilter::FrigateBuilders);
            if (pBuilder != nullptr)
            {
                // Two actions share this branch, so the page number has to be told from the action
                // again. An added page needs a case above as well as a change here.
                const int page = slot.button0Action == UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0 ? 0 : 1;
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight, CountFrigateRequestsOnPage(*pBuilder, page), white,
                                   slot.area);
            }
            break;
        }
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0:
        case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1:
        {
            const Entity* const pPlanet = selection.GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
            if (pPlanet != nullptr)
            {
                const int page =
                    slot.button0Action == UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0 ? 0 : 1;
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight, CountModulesUnderConstructionOnPage(*pPlanet, page),
                                   normal, slot.area);
            }
            break;
        }
        case UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
        {
            const Entity* const pShip = selection.GetSubSelectedEntityForFilter(SelectionFilter::TacticsShips);
            // The overlay appears only when the ship follows in a fleet; a missing ship is ruled
            // out first.
            if (pShip != nullptr && IFleetMember::IsEntityFleetFollower(pShip))
            {
                HUDIcon::AddBrushItem(paintList, HUDSkinBrush::GetBrush(HUDSkinBrushType::HUDIconOverlayInFleet),
                                      slot.area, white);
            }
            break;
        }
        case UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL:
        {
            const Entity* const pShip = selection.GetSubSelectedEntityForFilter(SelectionFilter::CapitalShips);
            const ICapitalShip* const pCapitalShip = pShip != nullptr ? pShip->GetICapitalShipPtr() : nullptr;
            if (pCapitalShip == nullptr)
            {
                break;
            }
            HUDBarList bars;
            HUDBar::AddLevelPurchaseBar(*pCapitalShip, bars, alpha);
            AddSlotBar(paintList, slot, bars);
            const int queued = pCapitalShip->GetQueuedPurchasedLevels(UISimulationContext::UI);
            // The highlight marks the point where the reached level and the queued ones add up to
            // 9, such as level 6 with 3 queued. Level 6 with 2 queued keeps the normal colour.
            const Color color =
                pCapitalShip->GetExperienceLevel() + queued == 9 ? g_HUDColor.GetHighlightColor(alpha) : normal;
            AddDigitsAboveZero(paintList, HUDIcon::BottomRight, queued, color, slot.area);
            break;
        }
        case UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
        {
            EntityList owners;
            selection.GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
            int squads = 0;
            int squadSlots = 0;
            for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
            {
                const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
                if (pOwner != nullptr)
                {
                    squads += pOwner->GetTotalNumRequested(UISimulationContext::UI);
                    // Requested squads and command points are both summed over all selected
                    // owners. Owners with 2 of 3 and 3 of 3 give 5 against 6 in the normal colour;
                    // one more request makes them equal and brings the highlight.
                    squadSlots += pOwner->GetCommandPoints();
                }
            }
            // Without command points there is nothing to compare with, so no pair of numbers such
            // as 0 and 0 is shown.
            if (squadSlots > 0)
            {
                HUDIcon::AddNumberText(HUDIcon::BottomRight,
                                       squads == squadSlots ? g_HUDColor.GetHighlightColor(alpha) : normal,
                                       HUDIcon::FormatCountWithMax(squads, squadSlots).GetText(), paintList, slot.area);
            }
            break;
        }
        case UserInputID::ActionPlanetOpenUpgradeManagement:
        {
            const Entity* const pPlanet = selection.GetSubSelectedEntityForFilter(SelectionFilter::Planets);
            if (pPlanet != nullptr)
            {
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight, CountQueuedPlanetUpgradeStages(*pPlanet), normal,
                                   slot.area);
            }
            break;
        }
        case UserInputID::ActionStarBaseOpenUpgradeManagement:
        {
            const Entity* const pStarBase = selection.GetSubSelectedEntityForFilter(SelectionFilter::StarBases);
            if (pStarBase != nullptr)
            {
                AddDigitsAboveZero(paintList, HUDIcon::BottomRight, CountQueuedStarBaseUpgradeStages(*pStarBase),
                                   normal, slot.area);
            }
            break;
        }
        default:
            // The extractor slot and every other slot with a picture of its own show nothing here.
            break;
    }
}

// Picks the information by the slot's content, in an order that must fit the setup methods. The
// first chain ends with the page slots, so a new kind of slot needs a branch of its own or it will
// be treated as one of them.
void UserInputGrid::AddSlotInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const
{
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    if (slot.pAbilityToUse != nullptr)
    {
        if (const IAbility* const pAbility = slot.pAbilityToUse->GetIAbilityPtr())
        {
            HUDBarList bars;
            HUDBar::AddAbilityCooldownBar(*pAbility, bars, alpha);
            // An ability without a cooldown bar adds no layer, which lets PaintSlot leave out the
            // whole item.
            if (bars.count > 0)
            {
                AddSlotBar(paintList, slot, bars);
            }
        }
    }
    else if (slot.pCapitalShipAbilityToUpgrade != nullptr)
    {
        const IAbility* const pAbility = slot.pCapitalShipAbilityToUpgrade->GetIAbilityPtr();
        if (pAbility != nullptr)
        {
            // The level is shown even at 0, unlike the queue counts, and a negative one is raised
            // to 0.
            AddDigits(paintList, HUDIcon::BottomRight, std::max(0, pAbility->GetLevel(UISimulationContext::UI)), white,
                      slot.area);
        }
    }
    else if (slot.pCapitalShipToBuild != nullptr)
    {
        AddShipBuildInformation(paintList, slot, *slot.pCapitalShipToBuild, true, alpha);
    }
    else if (slot.pFrigateToBuild != nullptr)
    {
        AddShipBuildInformation(paintList, slot, *slot.pFrigateToBuild, false, alpha);
    }
    else if (slot.squadActionKind != SquadActionNone)
    {
        // Launching and docking all show nothing.
        if (slot.squadActionKind == SquadActionBuild)
        {
            AddSquadBuildInformation(paintList, slot, alpha);
        }
    }
    else if (slot.pPlanetModuleToBuild != nullptr)
    {
        AddModuleBuildInformation(paintList, slot, alpha);
    }
    else if (slot.pStarBaseUpgradeToChange == nullptr && slot.planetUpgradePathType == -1)
    {
        // The slots set up with a picture of their own, whether or not the race names one.
        AddPageInformation(paintList, slot, alpha);
    }
    if (slot.planetUpgradePathType != -1)
    {
        AddPlanetUpgradeInformation(paintList, slot, alpha);
    }
    if (slot.pStarBaseUpgradeToChange != nullptr)
    {
        AddStarBaseUpgradeInformation(paintList, slot, alpha);
    }
}

// Paints from back to front: backdrop, picture, animations, passive overlay, information and focus
// frame. The order matters because later parts lie over earlier ones.
void UserInputGrid::PaintSlot(const Window& window, const SlotInfo& slot, const Brush* pSlotBackdrop) const
{
    const Color color = window.GetAlphaColor();
    const bool isEmpty = slot.IsEmpty();
    if (pSlotBackdrop != nullptr)
    {
        BrushInfo backdrop;
        backdrop.pBrush = pSlotBackdrop;
        backdrop.area = slot.area;
        backdrop.color = color;
        backdrop.drawType = BrushDrawType::NINE_PART;
        // An empty slot still gets its backdrop, in the disabled state, so the grid keeps its
        // shape when few actions are available.
        backdrop.isEnabled = !isEmpty;
        g_WindowPainter.PaintBrush(backdrop);
    }
    if (isEmpty)
    {
        return;
    }
    const bool isPassive = IsPassive(slot);
    if (const Brush* const pPicture = GetSlotPicture(slot))
    {
        BrushInfo picture;
        picture.pBrush = pPicture;
        picture.area = slot.area;
        picture.color = color;
        picture.drawType = BrushDrawType::NINE_PART;
        // A passive ability isn't something to click, so it is drawn as enabled without asking.
        // Other slots look enabled only if their first action exists and can be performed now.
        picture.isEnabled =
            isPassive || (slot.button0Action != -1 &&
                          m_Actions.IsEnabled(static_cast<UserInputID::Enum>(slot.button0Action), false));
        g_WindowPainter.PaintBrush(picture);
    }
    if (IsActionInProgress(slot))
    {
        PaintAnimation(window, slot, m_Def.actionInProgressBrushAnimation.GetText(),
                       m_Def.actionInProgressIconOffsetFromCenter);
    }
    if (IsAutoCastShown(slot))
    {
        PaintAnimation(window, slot, m_Def.autoCastBrushAnimation.GetText(), m_Def.autoCastIconOffsetFromCenter);
    }
    if (isPassive)
    {
        if (const Brush* const pOverlay = m_Def.passiveAbilityOverlay.GetBrush())
        {
            BrushInfo overlay;
            overlay.pBrush = pOverlay;
            overlay.area = slot.area;
            overlay.color = color;
            overlay.drawType = BrushDrawType::NINE_PART;
            g_WindowPainter.PaintBrush(overlay);
        }
    }
    // Each slot's information is a paint item of its own: its shape depends on the slot's kind.
    LayeredItemInfo information;
    // The distance from the first slot makes the ID distinct within the grid and the same from one
    // frame to the next: column 2, row 1 gives 2 * STORAGE_ROWS + 1 on top of the base. The slot
    // must therefore be the one in m_Slots and never a copy.
    information.m_UniqueID = SLOT_INFORMATION_LAYERED_ID + static_cast<int>(&slot - &m_Slots[0][0]);
    AddSlotInformation(information, slot, window.GetAlpha());
    // Many slots have nothing to tell, and an item without layers isn't handed to the painter.
    if (information.m_LayerCount > 0)
    {
        g_WindowPainter.PaintLayeredItem(information);
    }
    Window::PaintFocusFrameIfEnabled(slot.area, Color(1.0f, 1.0f, 0.0f, 1.0f), 1);
}

// Paints the slots in use and leaves the rest of the storage alone. The rectangles must have been
// set by SetOrigin; the cursor position has no influence on the result.
void UserInputGrid::Paint(const Window& window, const Brush* pSlotBackdrop, const CursorCoord&) const
{
    for (int column = 0; column < m_Width; ++column)
    {
        for (int row = 0; row < m_Height; ++row)
        {
            PaintSlot(window, m_Slots[column][row], pSlotBackdrop);
        }
    }
}

} // namespace Yarv
