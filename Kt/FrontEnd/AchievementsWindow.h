#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/TextList.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class Achievements;
class Archive;

// The local player's achievements: every one listed, lit when completed, the share completed, and
// the selected one's name, state, icon and description. It only reads the achievements.
class AchievementsWindow : public ScreenWindow, public ScreenLabelCallback, public TextListCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"Achievements";

    // The window's look, from a file of its own.
    class Def : public WindowDef
    {
    public:
        explicit Def(AchievementsWindow& window) : m_Window(window) {}
        void Load(Archive& archive) override;

    private:
        AchievementsWindow& m_Window;
    };

    explicit AchievementsWindow(const Achievements& achievements);
    ~AchievementsWindow() override;

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);

    // Lists the achievements again, keeping the selected row.
    void Refresh();

    ScreenTextList& GetList() { return m_List; }
    // The achievement of the selected row, -1 without one.
    int GetSelectedAchievement() const;

    const wchar_t* GetText(const ScreenLabel& label) const override;
    Color GetTextColor(const ScreenLabel& label) const override;
    void OnTextListSelectionChanged(TextList& list) override {}
    void PostRender(const CursorCoord& position) override;

    const ScreenLabel& GetPercentCompleteValue() const { return m_PercentCompleteValue; }
    const ScreenLabel& GetSelectedName() const { return m_SelectedName; }
    const ScreenLabel& GetSelectedIsCompletedLabel() const { return m_SelectedIsCompletedLabel; }
    const ScreenLabel& GetSelectedIsCompletedValue() const { return m_SelectedIsCompletedValue; }

private:
    const Achievements& m_Achievements;
    Def m_Def;
    ScreenTextList m_List;
    FixedTextScreenLabel m_PercentCompleteLabel;
    ScreenLabel m_PercentCompleteValue;
    ScreenLabel m_SelectedName;
    ScreenLabel m_SelectedIsCompletedLabel;
    ScreenLabel m_SelectedIsCompletedValue;
    // From the def: where the description goes and in which font, the texts of the completed
    // state, and the icon's brushes and places (relative to the window).
    Rectangle m_DescriptionArea;
    int m_DescriptionFontId = -1;
    FixedString<256> m_IsCompletedLabelStringId;
    FixedString<256> m_IsCompletedStringId;
    FixedString<256> m_IsNotCompletedStringId;
    FixedString<256> m_IconBackdrop;
    FixedString<256> m_NotCompletedIcon;
    Rectangle m_IconArea;
    Rectangle m_IconBackdropArea;
    mutable FixedString<32> m_PercentText;
};

// The single-player setup's achievements tab.
class AchievementsTabContentWindow : public FixedIconAndTextTabContentWindow
{
public:
    explicit AchievementsTabContentWindow(const Achievements& achievements);
    ~AchievementsTabContentWindow() override;

    void Load(Archive& archive) override;
    void OnTabActivated() override;

    AchievementsWindow& GetAchievementsWindow() { return m_AchievementsWindow; }

private:
    AchievementsWindow m_AchievementsWindow;
};

} // namespace Yarv
