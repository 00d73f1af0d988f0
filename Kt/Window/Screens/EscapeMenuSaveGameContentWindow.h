#pragma once

#include "Engine/Window/TextEntry.h"
#include "Kt/FrontEnd/GalaxySetupWindow.h"
#include "Kt/FrontEnd/SinglePlayerSetupScreen.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenCheckBox.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/TabWindow.h"

#include <string>

namespace Yarv
{

class EscapeMenuScreen;
class EscapeMenuSaveGameContentWindow;
class Game;
class WindowDefs;

// Asks whether a saved file of the typed name is to be replaced; accepting saves over it.
class AskToOverwriteFileDialogWindow : public DialogWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"AskToOverwriteFileDialog";

    explicit AskToOverwriteFileDialogWindow(EscapeMenuSaveGameContentWindow& saveTab);
    ~AskToOverwriteFileDialogWindow() override;

    const wchar_t* GetTitle() const override;
    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override;
    void Load(Archive& archive) override;
    void OnRectChanged() override;

private:
    EscapeMenuSaveGameContentWindow& m_SaveTab;
    FixedString<256> m_TitleText;
    FixedTextScreenLabel m_Label;
};

// The save tab and the record tab of the escape menu: a name typed or taken from the files of the
// kind, and the button that writes the game (or its record so far) under it.
class EscapeMenuSaveGameContentWindow : public FixedIconAndTextTabContentWindow,
                                        public ScreenButtonCallback,
                                        public TextListCallback,
                                        public TextEntryCallback
{
public:
    enum Kind
    {
        KIND_SAVE = 0,
        KIND_RECORD = 1,
    };

    EscapeMenuSaveGameContentWindow(Game& game, EscapeMenuScreen& owner, int kind, const ScreenTextEntryDef& entryDef);
    ~EscapeMenuSaveGameContentWindow() override;

    // A typed name as a bare file name: separators, colons, control characters, a leading dot and
    // the dots of ".." become "_", spaces at either end go, and the name is cut to the longest a
    // save may have. Empty when nothing is left.
    static std::wstring MakeSafeFileName(const wchar_t* typedName);

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    void Load(Archive& archive) override;
    bool IsTabAvailable() const override;
    void OnTabActivated() override;
    bool IsWindowEnabled(const Window* pChild) const override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    void OnTextListSelectionChanged(TextList& list) override;
    void OnTextChanged(TextEntry& entry) override;

    // The save type of the tab's kind, single or multiplayer, and its files.
    void RefreshFileList();
    // Saves under the entry's name; an existing file is replaced only when forced (the overwrite
    // dialog asks first). After a save the entry is empty and the escape menu closed.
    void SaveGame(bool force);

    ScreenTextEntry& GetFileNameEntry() { return m_FileNameEntry; }
    FileNameListWindow& GetFileNameList() { return m_FileNameList; }
    ScreenButton& GetSaveButton() { return m_SaveButton; }
    AskToOverwriteFileDialogWindow& GetOverwriteDialog() { return m_OverwriteDialog; }

private:
    Game& m_Game;
    EscapeMenuScreen& m_Owner;
    int m_Kind;
    ScreenTextEntry m_FileNameEntry;
    FixedTextScreenLabel m_FileNameListLabel;
    FileNameListWindow m_FileNameList;
    FixedIconAndTextScreenButton m_SaveButton;
    ScreenCheckBoxDef m_CheckBoxDef;
    BoolSettingCheckBox m_AutoCheckBox;
    AskToOverwriteFileDialogWindow m_OverwriteDialog;
    GalaxyInfoWindow m_GalaxyInfoWindow;
    // The list selection fills the entry: that text change keeps the selection.
    bool m_IsFillingEntry = false;
};

} // namespace Yarv
