#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/TextList.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"
#include "Kt/Window/DialogWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenLabel.h"
#include "Kt/Window/ScreenScrollBar.h"
#include "Kt/Window/ScreenTextEntry.h"
#include "Kt/Window/ScreenTextList.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/TabWindow.h"

#include <string>

namespace Yarv
{

class Game;
class GalaxyScenarioDef;
class WindowDefs;

// The editor of the player's random maps: the files of the player's own map folder whose maps the
// random generator makes when a game starts. It lists them, makes new ones from a built-in
// template, copies, renames, deletes and saves them, edits the stars a map places, the rings of
// planets around each star and the planet groups of each ring, and starts a preview game of the
// map being edited. Edits change the map in memory only, until it is saved.
class GalaxyRandomizerWindow : public ScreenWindow,
                               public ScreenButtonCallback,
                               public TextListCallback,
                               public TextEntryCallback,
                               public ScreenScrollBarCallback,
                               public ScreenLabelCallback
{
public:
    static constexpr const wchar_t* DEF_NAME = L"GalaxyRandomizer";
    static constexpr int KIND_STAR = 0;
    static constexpr int KIND_PLANET = 1;
    static constexpr int MAX_STAR_PLAYER_COUNT = 10;
    static constexpr int MAX_PLANET_MIN_COUNT = 99;
    static constexpr int MAX_PLANET_MAX_COUNT = 999;

    // A button that shows a star or planet type and opens the type dialog for it.
    class SelectEntityTypeButton : public ScreenButton
    {
    public:
        SelectEntityTypeButton(const wchar_t* name, GalaxyRandomizerWindow& editor, int kind);
        void Load(Archive& archive) override;
        const wchar_t* GetText() const override;
        const Brush* GetIcon() const override { return m_Icon.GetBrush(); }
        int GetKind() const { return m_Kind; }
        const wchar_t* GetCurrentType() const { return m_CurrentType.c_str(); }
        void SetCurrentType(const wchar_t* type) { m_CurrentType = type != nullptr ? type : L""; }

    private:
        int m_Kind;
        std::wstring m_CurrentType;
        BrushRef m_Icon;
        FixedString<256> m_Text;
    };

    // The list of the star or planet types of the map definition; accepting gives the chosen one to
    // the editor.
    class SelectEntityTypeDialogWindow : public FixedTitleDialogWindow
    {
    public:
        static constexpr const wchar_t* DEF_NAME = L"GalaxyRandomizerEntityTypeDialog";

        explicit SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& editor);
        ~SelectEntityTypeDialogWindow() override;

        // Fills the list with the types of the kind, selects the one named and opens.
        void OpenFor(int kind, const wchar_t* currentType);
        bool GetIsAcceptButtonEnabled() const override { return m_TypeList.GetSelectedItem() != -1; }
        bool OnAccept() override;
        void Load(Archive& archive) override;
        void OnParentRectChanged() override;
        int GetKind() const { return m_Kind; }
        ScreenTextList& GetTypeList() { return m_TypeList; }

    private:
        GalaxyRandomizerWindow& m_Editor;
        int m_Kind = -1;
        ScreenTextList m_TypeList;
    };

    // Asks for a file's new name; a name already taken cannot be accepted.
    class RenameFileDialogWindow : public FixedTitleDialogWindow
    {
    public:
        static constexpr const wchar_t* DEF_NAME = L"GalaxyRandomizerRenameFileDialog";
        static constexpr int MAX_NAME_LENGTH = 100;

        explicit RenameFileDialogWindow(GalaxyRandomizerWindow& editor);
        ~RenameFileDialogWindow() override;

        bool GetIsAcceptButtonEnabled() const override;
        bool OnAccept() override;
        void OnOpened() override;
        void Load(Archive& archive) override;
        void OnParentRectChanged() override;
        ScreenTextEntry& GetTextEntry() { return m_TextEntry; }

    private:
        GalaxyRandomizerWindow& m_Editor;
        ScreenTextEntryDef m_TextEntryDef;
        ScreenTextEntry m_TextEntry;
    };

    // The map definition names the star and planet types; the game's is read afresh at every set-up.
    GalaxyRandomizerWindow(Game& game, const GalaxyScenarioDef& scenarioDef);
    ~GalaxyRandomizerWindow() override;

    // The editor's layout ("GalaxyRandomizer") and its two dialogs'.
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    // The dialogs are children of the screen's top window, so that they cover the whole screen.
    void AddDialogsTo(Window& parent);
    void RemoveDialogsFrom(Window& parent);

    // The files listed anew, the one selected before kept selected (the first when it is gone).
    void RefillFileList();

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    void OnTextListSelectionChanged(TextList& list) override;
    bool IsCharacterAllowed(const TextEntry& entry, wchar_t character) override;
    void OnTextChanged(TextEntry& entry) override;
    void OnScreenScrollBarChanged(ScreenScrollBar& scrollBar) override;
    const wchar_t* GetText(const ScreenLabel& label) const override;
    bool IsWindowEnabled(const Window* pChild) const override;

    // What the type dialog's accept gives: the chosen type for the selected star or planet group.
    void OnEntityTypeSelected(int kind, const wchar_t* typeName);
    // What the rename dialog's accept does; false when the name is taken.
    bool RenameSelectedFile(const wchar_t* newName);
    // The localised name of a star or planet type; "unknown" when the map definition lacks it.
    std::wstring GetTypeDisplayName(int kind, const wchar_t* typeName) const;

    const std::wstring& GetCurrentFileName() const { return m_CurrentFileName; }
    const GalaxyScenario& GetCurrentScenario() const { return m_CurrentScenario; }
    GalaxyScenario& GetCurrentScenario() { return m_CurrentScenario; }
    int GetTotalPlayerCount() const { return m_TotalPlayerCount; }
    int GetMinPlanetCount() const { return m_MinPlanetCount; }
    int GetMaxPlanetCount() const { return m_MaxPlanetCount; }

    ScreenTextList& GetFileList() { return m_FileList; }
    ScreenTextList& GetStarList() { return m_StarList; }
    ScreenTextList& GetRingList() { return m_RingList; }
    ScreenTextList& GetPlanetList() { return m_PlanetList; }
    ScreenButton& GetPreviewButton() { return m_PreviewButton; }
    ScreenButton& GetCreateButton() { return m_CreateScenarioButton; }
    ScreenButton& GetDeleteButton() { return m_DeleteScenarioButton; }
    ScreenButton& GetCopyButton() { return m_CopyScenarioButton; }
    ScreenButton& GetRenameButton() { return m_RenameScenarioButton; }
    ScreenButton& GetSaveButton() { return m_SaveScenarioButton; }
    ScreenButton& GetAddStarButton() { return m_AddStarButton; }
    ScreenButton& GetRemoveStarButton() { return m_RemoveStarButton; }
    ScreenButton& GetAddRingButton() { return m_AddRingButton; }
    ScreenButton& GetRemoveRingButton() { return m_RemoveRingButton; }
    ScreenButton& GetAddPlanetButton() { return m_AddPlanetButton; }
    ScreenButton& GetRemovePlanetButton() { return m_RemovePlanetButton; }
    SelectEntityTypeButton& GetStarTypeButton() { return m_SelectStarTypeButton; }
    SelectEntityTypeButton& GetPlanetTypeButton() { return m_SelectPlanetTypeButton; }
    ScreenTextEntry& GetStarPlayerCountEntry() { return m_StarPlayerCountTextEntry; }
    ScreenTextEntry& GetPlanetMinCountEntry() { return m_PlanetMinCountTextEntry; }
    ScreenTextEntry& GetPlanetMaxCountEntry() { return m_PlanetMaxCountTextEntry; }
    ScreenScrollBar& GetGalaxyScaleScrollBar() { return m_GalaxyScaleScrollBar; }
    ScreenScrollBar& GetStarRadiusScrollBar() { return m_StarRadiusScrollBar; }
    ScreenScrollBar& GetRingMinRangeScrollBar() { return m_RingMinRangeScrollBar; }
    ScreenScrollBar& GetRingMaxRangeScrollBar() { return m_RingMaxRangeScrollBar; }
    ScreenLabel& GetPlayerCountLabel() { return m_GalaxyPlayerCount; }
    ScreenLabel& GetPlanetCountLabel() { return m_GalaxyPlanetCount; }
    SelectEntityTypeDialogWindow& GetTypeDialog() { return m_TypeDialog; }
    RenameFileDialogWindow& GetRenameDialog() { return m_RenameDialog; }

private:
    using StarParams = GalaxyScenarioRandomizer::StarParams;
    using StarRingParams = GalaxyScenarioRandomizer::StarRingParams;
    using PlanetGroup = GalaxyScenarioRandomizer::PlanetGroup;

    class Def : public WindowDef
    {
    public:
        explicit Def(GalaxyRandomizerWindow& editor) : m_Editor(editor) {}
        void Load(Archive& archive) override;

    private:
        GalaxyRandomizerWindow& m_Editor;
    };

    StarParams* GetSelectedStar();
    StarRingParams* GetSelectedRing();
    PlanetGroup* GetSelectedPlanetGroup();
    const wchar_t* GetSelectedFileName() const;
    bool HasSelectedFile() const { return m_FileList.GetSelectedItem() != -1; }
    const GalaxyScenarioDef* GetScenarioDef() const;

    void RefreshEverything();
    void RefillStarList();
    void RefillRingList();
    void RefillPlanetList();
    void OnStarSelected();
    void OnRingSelected();
    void OnPlanetGroupSelected();
    void RecomputePlanetCounts();
    // Reselects the row of the index, or the first row when it is gone or none was selected.
    static void Reselect(ScreenTextList& list, int index);
    void SetEntryNumber(ScreenTextEntry& entry, int value);

    void CreateScenario();
    void DeleteScenario();
    void CopyScenario();
    // Min and max of every planet group in order, then the map written under the selected name.
    bool SaveScenario();
    void PreviewScenario();
    // The map written to the player's folder; a failure is shown to the player.
    bool WriteScenario(const wchar_t* name, const GalaxyScenario& scenario);

    Game& m_Game;
    const GalaxyScenarioDef& m_ScenarioDef;
    Def m_Def;
    std::wstring m_CurrentFileName;
    GalaxyScenario m_CurrentScenario;
    int m_NewFileCounter = 0;
    int m_TotalPlayerCount = 0;
    int m_MinPlanetCount = 0;
    int m_MaxPlanetCount = 0;
    // Set while the editor fills its own controls, so that their change reports edit nothing.
    bool m_IsFilling = false;

    ScreenTextEntryDef m_TextEntryDef;
    ScreenScrollBarDef m_ScrollBarDef;
    ScreenScrollBarDef m_GalaxyScaleScrollBarDef;
    FixedTextScreenLabel m_FileListLabel;
    ScreenTextList m_FileList;
    FixedIconAndTextScreenButton m_PreviewButton;
    FixedIconAndTextScreenButton m_CreateScenarioButton;
    FixedIconAndTextScreenButton m_DeleteScenarioButton;
    FixedIconAndTextScreenButton m_CopyScenarioButton;
    FixedIconAndTextScreenButton m_RenameScenarioButton;
    FixedIconAndTextScreenButton m_SaveScenarioButton;
    ScreenScrollBar m_GalaxyScaleScrollBar;
    FixedTextScreenLabel m_GalaxyPlayerCountLabel;
    FixedTextScreenLabel m_GalaxyPlanetCountLabel;
    ScreenLabel m_GalaxyPlayerCount;
    ScreenLabel m_GalaxyPlanetCount;
    FixedTextScreenLabel m_StarListLabel;
    ScreenTextList m_StarList;
    FixedIconAndTextScreenButton m_AddStarButton;
    FixedIconAndTextScreenButton m_RemoveStarButton;
    SelectEntityTypeButton m_SelectStarTypeButton;
    ScreenTextEntry m_StarPlayerCountTextEntry;
    ScreenScrollBar m_StarRadiusScrollBar;
    ScreenScrollBar m_StarConnectionsRangeScrollBar;
    ScreenScrollBar m_StarConnectionsChanceScrollBar;
    FixedTextScreenLabel m_RingListLabel;
    ScreenTextList m_RingList;
    FixedIconAndTextScreenButton m_AddRingButton;
    FixedIconAndTextScreenButton m_RemoveRingButton;
    ScreenScrollBar m_RingMinRangeScrollBar;
    ScreenScrollBar m_RingMaxRangeScrollBar;
    ScreenScrollBar m_MilitiaColonizationPercScrollBar;
    FixedTextScreenLabel m_PlanetListLabel;
    ScreenTextList m_PlanetList;
    FixedIconAndTextScreenButton m_AddPlanetButton;
    FixedIconAndTextScreenButton m_RemovePlanetButton;
    SelectEntityTypeButton m_SelectPlanetTypeButton;
    ScreenTextEntry m_PlanetMinCountTextEntry;
    ScreenTextEntry m_PlanetMaxCountTextEntry;
    int m_MinGalaxyScale = 0;
    int m_MaxGalaxyScale = 100;
    int m_MinStarRadius = 0;
    int m_MaxStarRadius = 100;
    FixedString<256> m_StarListItemStringId;
    FixedString<256> m_RingListItemStringId;
    FixedString<256> m_NewScenarioTemplateName;
    StarParams m_NewStarTemplate;
    StarRingParams m_NewRingTemplate;
    PlanetGroup m_NewPlanetTemplate;
    mutable std::wstring m_LabelText;

    RenameFileDialogWindow m_RenameDialog;
    SelectEntityTypeDialogWindow m_TypeDialog;
};

// The random map editor as a tab of the setup screens.
class GalaxyRandomizerTabContentWindow : public FixedIconAndTextTabContentWindow
{
public:
    explicit GalaxyRandomizerTabContentWindow(Game& game);
    ~GalaxyRandomizerTabContentWindow() override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void OnTabActivated() override;

    GalaxyRandomizerWindow& GetEditor() { return m_Editor; }

private:
    GalaxyRandomizerWindow m_Editor;
};

} // namespace Yarv
