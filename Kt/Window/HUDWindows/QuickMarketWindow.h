#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

class TopWindow;
class WindowDefs;

// A buy or sell button of one resource in the quick market: its text is what one press costs or
// earns at today's price, and a press acts as the market key of the resource.
class QuickMarketTradeButton : public ScreenButton, public ScreenButtonCallback
{
public:
    QuickMarketTradeButton(const wchar_t* name, int resource, bool isBuy);

    void Load(Archive& archive) override;
    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override { return m_Icon.GetBrush(); }
    Color GetTextColor() const override;
    void OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum pressType) override;
    // The market card of one press of the button.
    bool OnCursorQuery(const CursorCoord& cursor) override;

    // The price of one press of amount units at a unit price, written rounded to a whole number.
    static void FormatTotal(float unitPrice, float amount, wchar_t (&text)[32]);

private:
    int m_Resource;
    bool m_IsBuy;
    BrushRef m_Icon;
    mutable wchar_t m_Text[32] = {};
};

// One resource's row of the quick market: its buy and sell buttons.
class QuickMarketResourceWindow : public ScreenWindow
{
public:
    explicit QuickMarketResourceWindow(int resource);
    ~QuickMarketResourceWindow() override;

    void Load(Archive& archive) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    QuickMarketTradeButton& GetBuyButton() { return m_BuyButton; }
    QuickMarketTradeButton& GetSellButton() { return m_SellButton; }

private:
    QuickMarketTradeButton m_BuyButton;
    QuickMarketTradeButton m_SellButton;
};

// Under the market rows while pirates are on: the player the pirates raid next with the bounty on
// it, a bar counting down to the raid, and a button that raises the bounty on the active player's
// highest enemy.
class QuickPirateWindow : public ScreenWindow, public ScreenButtonCallback
{
public:
    class IncreaseBountyOnHighestEnemyButton : public ScreenButton
    {
    public:
        explicit IncreaseBountyOnHighestEnemyButton(ScreenButtonCallback* pCallback);
        void Load(Archive& archive) override;
        const wchar_t* GetText() const override { return m_Text; }
        // The enemy's emblem, in its colour as the text is.
        const Brush* GetIcon() const override { return m_pPlayerIcon; }
        Color GetTextColor() const override;
        Color GetIconColor() const override { return GetTextColor(); }
        // Each frame before drawing: the enemy it acts on and its text.
        void Refresh(int playerIndex, float bounty);
        int GetPlayerIndex() const { return m_PlayerIndex; }

    private:
        BrushRef m_Icon;
        const Brush* m_pPlayerIcon = nullptr;
        int m_PlayerIndex = -1;
        wchar_t m_Text[32] = {};
    };

    QuickPirateWindow();
    ~QuickPirateWindow() override;

    void Load(Archive& archive) override;
    void Render(const CursorCoord& cursor) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    void OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum pressType) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    // The filled part of the countdown bar for a fraction of the wait.
    static Rectangle GetTimeBarFill(const Rectangle& bar, float fraction);
    // How far the wait for the next raid has run, from the raid clock's time left and its whole wait
    // (both 0 outside the wait): empty when the wait starts, full as the raid comes and outside the
    // wait.
    static float GetCountdownFraction(float remaining, float total);
    const IncreaseBountyOnHighestEnemyButton& GetBountyButton() const { return m_BountyButton; }

private:
    Rectangle m_WantedPictureArea;
    Rectangle m_WantedNameArea;
    Rectangle m_WantedAmountIconArea;
    Rectangle m_WantedAmountTextArea;
    int m_WantedAmountTextFont = -1;
    Rectangle m_TimeBarArea;
    IncreaseBountyOnHighestEnemyButton m_BountyButton;
};

// The small panel under the top bar's right end that buys and sells metal and crystal with one
// click and holds the quick pirate window; the setting "ShowQuickNPCWindow" shows or hides it.
class QuickMarketWindow : public Window, public Archivable, public SettingsCallback
{
public:
    static constexpr const wchar_t* DEF_NAME = L"QuickMarket";

    explicit QuickMarketWindow(const TopWindow& topWindow);
    ~QuickMarketWindow() override;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void OnSettingChanged(int index) override;

    void OnParentRectChanged() override { Place(); }
    void Render(const CursorCoord& cursor) override;
    bool OnCursorDown(const CursorCoord&, int) override { return false; }
    bool OnCursorUp(const CursorCoord&, int) override { return false; }

    // The panel's area under a parent area: at the reference area measured from the parent's
    // top-right corner.
    static Rectangle ComputeArea(const Rectangle& parent, const Rectangle& reference);
    // Places the panel and shows it as the setting says; the HUD does it every frame.
    void Place();

    QuickMarketResourceWindow& GetMetalWindow() { return m_MetalWindow; }
    QuickMarketResourceWindow& GetCrystalWindow() { return m_CrystalWindow; }
    QuickPirateWindow& GetPirateWindow() { return m_PirateWindow; }

private:
    const TopWindow& m_TopWindow;
    Rectangle m_TopRightRefArea;
    Rectangle m_HighResTopRightRefArea;
    Rectangle m_BackdropArea;
    Rectangle m_NoPiratesBackdropArea;
    BrushRef m_Backdrop;
    BrushRef m_HighResBackdrop;
    BrushRef m_NoPiratesBackdrop;
    BrushRef m_NoPiratesHighResBackdrop;
    QuickMarketResourceWindow m_MetalWindow;
    QuickMarketResourceWindow m_CrystalWindow;
    QuickPirateWindow m_PirateWindow;
};

// Pirates are on in the running game: its raid system is not idle.
bool ArePiratesOn();

} // namespace Yarv
