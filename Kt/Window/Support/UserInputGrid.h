#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/CursorCoord.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"

namespace Yarv
{

class Entity;
class Selection;
class UserActionSystem;
class Window;
struct LayeredItemInfo;
struct HUDBarList;
class Color;

// The look of an action grid, read as part of the window that holds it. Read-only.
class UserInputGridDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    IntSize slotSize;
    Point slotGap;
    int barOffsetFromTop = 0;
    int barWidthModifier = 0;
    Point actionInProgressIconOffsetFromCenter;
    Point autoCastIconOffsetFromCenter;
    FixedString<64> actionInProgressBrushAnimation;
    FixedString<64> autoCastBrushAnimation;
    BrushRef passiveAbilityOverlay;
};

// A grid of action slots: each holds the user action of the left mouse button (or the slot's left
// hot key), optionally one for the right button, and what the action works on (an ability, a ship
// to build and its builder, a module, a planet upgrade path, a squad type or a star base upgrade).
// The window that owns the grid decides what goes where and rebuilds it on request; the grid keeps
// the entries between rebuilds and reads everything it shows from the game each frame.
class UserInputGrid
{
public:
    static constexpr int STORAGE_COLUMNS = 5;
    static constexpr int STORAGE_ROWS = 3;

    // Squad actions of a squad owner page slot.
    enum SquadActionKind : int
    {
        SquadActionNone = -1,
        SquadActionBuild = 0,
        SquadActionLaunchAll = 1,
        SquadActionDockAll = 2,
    };

    struct SlotInfo
    {
        int button0Action = -1;
        int button1Action = -1;
        const Brush* pBrush = nullptr;
        Entity* pAbilityToUse = nullptr;
        Entity* pCapitalShipAbilityToUpgrade = nullptr;
        Entity* pPlanetToBuildFrom = nullptr;
        Entity* pCapitalShipToBuild = nullptr;
        Entity* pFrigateToBuild = nullptr;
        Entity* pCapitalShipToBuildFrom = nullptr;
        Entity* pPlanetModuleToBuild = nullptr;
        Entity* pStarBaseUpgradeToChange = nullptr;
        int squadTypeIndexToManage = -1;
        int squadActionKind = SquadActionNone;
        Rectangle area;
        int planetUpgradePathType = -1;

        bool IsEmpty() const;
        // Back to the reset values; the area stays.
        void Reset();
    };

    // The actions are asked of and performed through this system, on its selection.
    UserInputGrid(const UserInputGridDef& def, int width, int height, UserActionSystem& actions);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // Set-ups: nothing when the left action is not available for the selection; otherwise the slot
    // is reset (a filled slot is reported and replaced) and filled. Each returns the slot or null.
    SlotInfo* SetupSlot(int column, int row, int button0, int button1, const Brush* pBrush);
    SlotInfo* SetupAbilitySlot(int column, int row, int button0, int button1, Entity* pAbility);
    SlotInfo* SetupAbilityUpgradeSlot(int column, int row, int button0, Entity* pAbility);
    SlotInfo* SetupPlanetUpgradeSlot(int column, int row, int button0, int button1, int pathType);
    SlotInfo* SetupStarBaseUpgradeSlot(int column, int row, int button0, int button1, Entity* pUpgrade);
    SlotInfo* SetupCapitalShipSlot(int column, int row, int button0, int button1);
    SlotInfo* SetupFrigateSlot(int column, int row, int button0, int button1);
    void SetupPlanetModuleSlots();
    void SetupSquadOwnerSlots();
    // The five abilities of the capital ship, offered for upgrade.
    void SetupAbilityUpgradeSlots(const Entity* pCapitalShip);

    // Every valid slot reset, areas kept.
    void Clear();
    // Columns 0 to 4, rows 0 to 2 within each: the first row of a column that holds the action (left
    // then right) is written, and later columns overwrite earlier ones; untouched when none holds it.
    void FindSlot(int action, Point& slot) const;
    const SlotInfo& GetSlot(int column, int row) const;
    int GetButton0Action(int column, int row) const { return GetSlot(column, row).button0Action; }
    int GetButton1Action(int column, int row) const { return GetSlot(column, row).button1Action; }
    const Rectangle& GetSlotArea(int column, int row) const { return GetSlot(column, row).area; }
    bool IsSlotEmpty(int column, int row) const;

    // Places the slots from the top left corner.
    void SetOrigin(const Point& origin);

    // A click strictly inside a slot performs its action of that button, as a click; the action
    // performed, or -1.
    int OnCursorUp(const CursorCoord& cursor, int button);
    // Shows the card of the slot strictly under the cursor (and, for the rally point slot, the
    // builder's rally point); whether a slot was under it.
    bool OnCursorQuery(const CursorCoord& cursor) const;
    // What the card of a slot is about: its ability, ship, module or star base upgrade with the entity
    // that would act, a squad type's squads, else the slot's actions.
    DetailedInfoCardContext GetSlotInfoCardContext(const SlotInfo& slot) const;
    // The slot strictly under the cursor, or null.
    const SlotInfo* GetSlotUnderCursor(const CursorCoord& cursor) const;

    // Every valid slot, layer by layer, over the backdrop brush.
    void Paint(const Window& window, const Brush* pSlotBackdrop, const CursorCoord& cursor) const;

    // The skin slot of the overlay that tells why the slot's ship, module or upgrade cannot be
    // queued now; none when it can, or for other slots.
    int GetStatusOverlaySlot(const SlotInfo& slot) const;

    // Counts the page slots show, read for the interface.
    // The planet's modules of its module page (0 or 1) still under construction.
    static int CountModulesUnderConstructionOnPage(const Entity& planet, int page);
    // The stages queued over the planet's six upgrade paths, with the local player's unexecuted ones.
    static int CountQueuedPlanetUpgradeStages(const Entity& planet);
    // The stages queued over all upgrades of the star base, with the local player's unexecuted ones.
    static int CountQueuedStarBaseUpgradeStages(const Entity& starBase);

private:
    SlotInfo* BeginSetup(int column, int row, int button0, int button1);
    SlotInfo& GetSlotForWrite(int column, int row);
    bool IsValid(int column, int row) const { return column >= 0 && column < m_Width && row >= 0 && row < m_Height; }
    // The local player's rally marker of the selected ship builder, when it has a rally point.
    void ShowRallyPoint() const;
    void PaintSlot(const Window& window, const SlotInfo& slot, const Brush* pSlotBackdrop) const;
    const Brush* GetSlotPicture(const SlotInfo& slot) const;
    bool IsPassive(const SlotInfo& slot) const;
    // The attack slot while the ship attacks, the move slot while a move waits for its target, an
    // ability slot while its ship is on its way to use it.
    bool IsActionInProgress(const SlotInfo& slot) const;
    // An ability with auto-cast on, the attack slot while auto-attack is on.
    bool IsAutoCastShown(const SlotInfo& slot) const;
    // Layer 6: the counts, bars and overlays that tell how the slot's action stands.
    void AddSlotInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    // The slots with a picture of their own: the pages' counts and the level purchase.
    void AddPageInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    void AddSlotBar(LayeredItemInfo& paintList, const SlotInfo& slot, const HUDBarList& bars) const;
    void AddShipBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, const Entity& ship,
                                 bool isCapitalShip, float alpha) const;
    void AddModuleBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    void AddSquadBuildInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    void AddPlanetUpgradeInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    void AddStarBaseUpgradeInformation(LayeredItemInfo& paintList, const SlotInfo& slot, float alpha) const;
    void PaintAnimation(const Window& window, const SlotInfo& slot, const wchar_t* kindName,
                        const Point& offsetFromCenter) const;

    const UserInputGridDef& m_Def;
    int m_Width;
    int m_Height;
    UserActionSystem& m_Actions;
    SlotInfo m_Slots[STORAGE_COLUMNS][STORAGE_ROWS];
};

// The reference squad of a squad type among the selected squad owners: that of the first owner that
// has the type; null when none has.
const Entity* GetSelectedSquadTypeReference(const Selection& selection, int squadTypeIndex);
// The launch or dock picture of a squad's definition; null for no squad or a picture it does not name.
const Brush* GetSquadActionIconBrush(const Entity* pSquad, bool isLaunch);
// The HUD picture of an entity's definition (abilities, ships, squads, star bases); null when its
// definition names none or the brush system holds no brush of that name.
const Brush* GetEntityHUDIconBrush(const Entity* pEntity);
// The picture of an entity's definition on card lines: its info card icon, else its HUD icon; null
// when it names neither.
const Brush* GetEntityInfoCardIconBrush(const Entity* pEntity);

} // namespace Yarv
