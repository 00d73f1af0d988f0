#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Window/HUDWindows/EconomyInfoCard.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/Support/UserInputActionButton.h"

namespace Yarv
{

class IPlayer;
class WindowDefs;

// One resource of the active player in the top bar: its icon and the stock, rounded to a whole
// number. Hovering it opens the resource's economy card.
class EconomySummaryWindow : public ScreenWindow
{
public:
    EconomySummaryWindow(int resource, EconomyInfoCard& card);

    void Load(Archive& archive) override;
    void Render(const CursorCoord& cursor) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;

    int GetResource() const { return m_Resource; }
    // The stock as the bar writes it: rounded to the nearest whole number.
    static void FormatAmount(float amount, wchar_t (&text)[32]);

private:
    int m_Resource;
    EconomyInfoCard& m_Card;
    int m_FontId = -1;
    Rectangle m_IconArea;
    Rectangle m_TextArea;
};

// The free fleet supply (isCapitalShips false) or the free capital ship slots, centred on one line.
class SlotSummaryWindow : public ScreenWindow
{
public:
    SlotSummaryWindow(const wchar_t* name, bool isCapitalShips, EconomyInfoCard& card);

    void Load(Archive& archive) override;
    void Render(const CursorCoord& cursor) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;

    // Fleet supply: the whole free slots, and red only when the ships use more than the maximum
    // (exactly full is not red).
    static int GetShownSupply(float maximum, float used);
    static bool IsSupplyOverdrawn(float maximum, float used) { return maximum < used; }
    // Capital ships: red when no slot is free.
    static bool IsCapitalShipCountRed(int available) { return available <= 0; }

private:
    bool m_IsCapitalShips;
    EconomyInfoCard& m_Card;
    int m_FontId = -1;
};

// An end piece of the top bar. On a display wide enough to leave more than its tolerance beside
// the bar it hugs the bar's end (the left one then shows the active player's name); otherwise it
// sits at the display's edge.
class TopBarCapWindow : public Window, public Archivable
{
public:
    TopBarCapWindow(const wchar_t* name, bool isLeft);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Render(const CursorCoord& cursor) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    // Places the cap beside the bar B within the display D.
    void Place(const Rectangle& display, const Rectangle& bar);

    bool IsAttached() const { return m_IsAttached; }
    bool IsPlayerShown() const { return m_IsPlayerShown; }

private:
    bool m_IsLeft;
    bool m_IsAttached = false;
    bool m_IsPlayerShown = false;
    int m_HighResGapTolerance = 0;
    Rectangle m_LowResArea;
    Rectangle m_HighResArea;
    BrushRef m_LowResBrush;
    BrushRef m_HighResBrush;
    Rectangle m_PlayerIconArea;
    Rectangle m_PlayerNameArea;
    int m_PlayerNameFont = -1;
};

// The bar's backdrop skin, under the summaries.
class TopWindowBackdrop : public Window
{
public:
    TopWindowBackdrop() : Window(L"TopWindowBackdrop") {}
    void Render(const CursorCoord& cursor) override;
};

// The bar along the top edge of the screen during a game, centred, of the size its layout
// "TopBar.window" gives: the active player's credits, metal and crystal, the free fleet supply and
// capital ship slots, the buttons that open the escape menu and the research, players, relationships
// and NPC screens and toggle zoom to cursor and screenshot mode, and the two caps. It keeps no game
// state; every frame it reads the active player.
class TopWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"TopBar";

    TopWindow();
    ~TopWindow() override;
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void OnParentRectChanged() override;
    void PostRender(const CursorCoord& cursor) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    // The bar's buttons, in the order of their layout blocks.
    enum Button : int
    {
        OpenEscapeMenuButton = 0,
        OpenResearchButton,
        OpenPlayersButton,
        OpenRelationshipsButton,
        OpenNPCButton,
        ToggleAttachedToEntityButton,
        ToggleScreenShotModeButton,
        BUTTON_COUNT
    };
    static const wchar_t* GetButtonKey(int button);

    const EconomyInfoCard& GetEconomyInfoCard() const { return m_EconomyInfoCard; }
    EconomyInfoCard& GetEconomyInfoCard() { return m_EconomyInfoCard; }
    const UserInputActionButton& GetButton(int button) const { return m_Buttons[button]; }
    // The summary of resource 0 credits, 1 metal or 2 crystal.
    const EconomySummaryWindow& GetResourceSummary(int resource) const
    {
        return resource == ResourceType::Metal     ? m_MetalSummary
               : resource == ResourceType::Crystal ? m_CrystalSummary
                                                   : m_CreditsSummary;
    }
    Rectangle GetResourceSummariesArea() const;
    // The area of the first button bound to opening the research screen (the tutorial points at it);
    // all zero when none is.
    Rectangle GetOpenResearchButtonArea() const;
    // The brush the screenshot-mode button shows now.
    const Brush* GetScreenShotModeButtonBrush() const;
    bool IsLeftCapAttached() const { return m_LeftCap.IsAttached(); }
    bool IsRightCapAttached() const { return m_RightCap.IsAttached(); }
    const TopBarCapWindow& GetLeftCap() const { return m_LeftCap; }
    const TopBarCapWindow& GetRightCap() const { return m_RightCap; }
    const IntSize& GetSize() const { return m_Size; }

private:
    IntSize m_Size;
    EconomyInfoCard m_EconomyInfoCard;
    TopBarCapWindow m_LeftCap;
    TopBarCapWindow m_RightCap;
    TopWindowBackdrop m_Backdrop;
    EconomySummaryWindow m_CreditsSummary;
    EconomySummaryWindow m_MetalSummary;
    EconomySummaryWindow m_CrystalSummary;
    UserInputActionButton m_Buttons[BUTTON_COUNT];
    SlotSummaryWindow m_ShipSlotSummary;
    SlotSummaryWindow m_CapitalShipSlotSummary;
};

// The active player of the running game; null outside a game or without one.
const IPlayer* GetHUDActivePlayer();

} // namespace Yarv
