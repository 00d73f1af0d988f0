/*
 * Declares the options pages that look after files on disk: one for saved games and records, one
 * for mods. Each page owns its buttons, lists and labels as members and is also their listener, so
 * a press, a new selection or a label asking for its text comes back to the object that holds the
 * state. The saves page takes the kind to list from its type button, and the mods page keeps an
 * available and an enabled list next to a checksum. Both are filled from a layout through Load.
 */
#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/StatefulEnumScreenButton.h"
#include "Kt/Window/TabWindow.h"

namespace Yarv
{

class DataFileSystem;
class Game;

// The saved games and records of one kind: what the selected one holds, and erasing one or all.
class ManageSaveGamesWindow : public FixedIconAndTextTabContentWindow,
                              public ScreenButtonCallback,
                              public ScreenLabelCallback,
                              public StatefulScreenButtonCallback,
                              public TextListCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"ManageSaveGames";

    explicit ManageSaveGamesWindow(Game& game);
    ~ManageSaveGamesWindow() override;

    void Load(Archive& archive) override;
    // Lists the files of the chosen kind again and selects the newest.
    void Refresh();
    // The chosen kind has no field of its own: the button's state is the one place that holds it,
    // so the two cannot drift apart.
    int GetGameSaveType() const { return m_SaveTypeButton.GetState(); }

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    const wchar_t* GetText(const ScreenLabel& label) const override;
    // Can run before the constructor's body, because the type button reports its first state while
    // being built. It may use just the members declared before that button.
    void OnStateChanged(StatefulEnumScreenButton& button) override;
    void OnTextListSelectionChanged(TextList& list) override;

    FileNameListWindow& GetFileNameList() { return m_FileNameList; }
    StatefulEnumScreenButton& GetSaveTypeButton() { return m_SaveTypeButton; }
    ScreenButton& GetEraseButton() { return m_EraseButton; }
    ScreenButton& GetEraseAllButton() { return m_EraseAllButton; }
    const GalaxyInfoWindow& GetGalaxyInfoWindow() const { return m_GalaxyInfoWindow; }

private:
    // Takes one file name, so erasing a whole kind comes down to a call for each name.
    void Erase(const wchar_t* fileName);

    Game& m_Game;
    ScreenLabel m_FileNameListLabel;
    FileNameListWindow m_FileNameList;
    FixedIconAndTextScreenButton m_EraseButton;
    FixedIconAndTextScreenButton m_EraseAllButton;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    // Last: it tells this window its first state while being built.
    StatefulEnumScreenButton m_SaveTypeButton;
};

// The mods: the available ones, the enabled ones in priority order (first wins), and the button
// that applies a changed list, which restarts the engine's data systems at the next update step.
class ManageModsWindow : public FixedIconAndTextTabContentWindow,
                         public ScreenButtonCallback,
                         public ScreenLabelCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"ManageMods";

    ManageModsWindow(Game& game, DataFileSystem& dataFileSystem);
    ~ManageModsWindow() override;

    void Load(Archive& archive) override;
    void OnTabActivated() override;
    void RefreshAvailableList();
    void RefreshEnabledList();

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;
    const wchar_t* GetText(const ScreenLabel& label) const override;

    ScreenTextList& GetAvailableModNameList() { return m_AvailableModNameList; }
    ScreenTextList& GetEnabledModNameList() { return m_EnabledModNameList; }
    ScreenButton& GetEnableModButton() { return m_EnableModButton; }
    ScreenButton& GetDisableModButton() { return m_DisableModButton; }
    ScreenButton& GetIncreaseModPriorityButton() { return m_IncreaseModPriorityButton; }
    ScreenButton& GetDecreaseModPriorityButton() { return m_DecreaseModPriorityButton; }
    ScreenButton& GetShowModPathButton() { return m_ShowModPathButton; }
    ScreenButton& GetApplyModChangesButton() { return m_ApplyModChangesButton; }
    uint32_t GetEnabledModsChecksum() const { return m_EnabledModsChecksum; }

private:
    // Both references are borrowed: the game and the data file system have to outlive this window.
    Game& m_Game;
    DataFileSystem& m_DataFileSystem;
    ScreenTextList m_AvailableModNameList;
    ScreenTextList m_EnabledModNameList;
    FixedIconAndTextScreenButton m_EnableModButton;
    FixedIconAndTextScreenButton m_DisableModButton;
    FixedIconAndTextScreenButton m_IncreaseModPriorityButton;
    FixedIconAndTextScreenButton m_DecreaseModPriorityButton;
    FixedIconAndTextScreenButton m_ShowModPathButton;
    FixedIconAndTextScreenButton m_ApplyModChangesButton;
    FixedTextScreenLabel m_AvailableModNameListLabel;
    FixedTextScreenLabel m_EnabledModNameListLabel;
    FixedTextScreenLabel m_EnabledModChecksumHeaderLabel;
    ScreenLabel m_EnabledModChecksumValueLabel;
    FixedString<256> m_ShowModPathDialogTitleStringId;
    // Holds -1, which is no valid index, until a font id is stored.
    int m_ShowModPathDialogContentFontId = -1;
    uint32_t m_EnabledModsChecksum = 0;
    // Mutable so that a const method such as GetText can write the number here; as a member, the
    // buffer outlives the call that returns a pointer to it. A 32-bit checksum takes ten digits at
    // most, as in 4294967295, so 32 characters are enough.
    mutable FixedString<32> m_ChecksumText;
};

} // namespace Yarv
