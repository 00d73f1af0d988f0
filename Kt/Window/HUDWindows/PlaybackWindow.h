#pragma once

#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenCheckBox.h"
#include "Kt/Window/ScreenWindow.h"

#include <string>

namespace Yarv
{

class WindowDefs;

// The panel at the top right while a record plays back: whose view is shown, how fast the record
// runs, whether the whole galaxy is revealed, and how far the record has got.
class PlaybackWindow : public Window, public WindowDef, public ScreenCheckBoxCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"Playback";

    // The next seat in use after the active one, going up for a primary press and down otherwise,
    // wrapping through 0 to 9; -1 when no seat is in use.
    static int FindNextPlayerIndex(int activeIndex, bool isForward, bool (*isSlotInUse)(int index, void* pContext),
                                   void* pContext);
    // "elapsed (total)" from tick counts, as hours:minutes:seconds.
    static std::wstring FormatTimeStatus(int elapsedTicks, int totalTicks);

    class PlayerButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        PlayerButton();
        const wchar_t* GetText() const override;
        const Brush* GetIcon() const override { return nullptr; }
        void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    };

    class TimeButton : public ScreenButton, public ScreenButtonCallback
    {
    public:
        TimeButton();
        const wchar_t* GetText() const override;
        const Brush* GetIcon() const override { return nullptr; }
        void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

    private:
        mutable wchar_t m_Text[64] = {};
    };

    class TimeStatusWindow : public ScreenWindow
    {
    public:
        TimeStatusWindow() : ScreenWindow(L"TimeStatusWindow") {}
        void Render(const CursorCoord& position) override;
    };

    PlaybackWindow();
    ~PlaybackWindow() override;

    void StartUp(WindowDefs& windowDefs);
    void ShutDown(WindowDefs& windowDefs);

    void Load(Archive& archive) override;
    void OnParentRectChanged() override;
    bool OnCursorQuery(const CursorCoord&) override { return false; }
    bool GetIsChecked(const ScreenCheckBox& checkBox) const override;
    void Toggle(ScreenCheckBox& checkBox) override;

    ScreenCheckBox& GetAllVisibleCheckBox() { return m_AllVisibleCheckBox; }
    PlayerButton& GetPlayerButton() { return m_PlayerButton; }
    TimeButton& GetTimeButton() { return m_TimeButton; }

private:
    Rectangle m_TopRightRefArea;
    ScreenCheckBoxDef m_CheckBoxDef;
    ScreenCheckBox m_AllVisibleCheckBox;
    PlayerButton m_PlayerButton;
    TimeButton m_TimeButton;
    TimeStatusWindow m_TimeStatusWindow;
};

} // namespace Yarv
