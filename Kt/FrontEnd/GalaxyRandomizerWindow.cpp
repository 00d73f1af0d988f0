/*
 * Edits random map scenarios kept as user files, through a file list, a star list, the rings of
 * the selected star and the planet groups of the selected ring. Edits go into m_CurrentScenario in
 * memory and reach a file through WriteScenario. Control runs down the levels: a selection fills
 * the controls of its level, then refills the list below, and the chain ends in the planet counts.
 * While the code itself writes into a control, m_IsFilling is set so that the change callbacks do
 * not take the value for user input. Def and the two dialogs load their layout as separate
 * definitions.
 */
#include "Kt/FrontEnd/GalaxyRandomizerWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameSetup.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/GalaxyScenarioFileSystem.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Window/WindowDefRead.h"

#include <cwchar>
#include <cwctype>

namespace Yarv
{

namespace
{

// The add and remove buttons of the star, ring and planet group lists: appends a copy of the new
// item to the list of the selected star or ring, or, without a new item, erases the item at the
// index. False, after an assertion, when nothing is selected to change.
template <typename Items, typename Item>
bool EditParamsList(Items* pItems, const Item* pNewItem, int index)
{
    // The index matters only for an erase. An append ignores it, so an item can be added while no
    // row is selected and the index is -1.
    const bool isValid = pItems != nullptr && (pNewItem != nullptr || (index >= 0 && index < pItems->Size()));
    ASSERT_TEXT(isValid, L"params != 0 && index != -1");
    if (!isValid)
    {
        return false;
    }
    if (pNewItem != nullptr)
    {
        pItems->PushBack(*pNewItem);
    }
    else
    {
        pItems->Erase(pItems->Begin() + index);
    }
    return true;
}

constexpr int USER_MAPS = GalaxyScenarioFileLocation::UserGenerated;

// The lower bound is tested first, so it wins if the bounds are crossed: the value 5 with a
// minimum of 10 and a maximum of 3 gives 10.
int ClampToRange(int value, int minimum, int maximum)
{
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

// A number typed into an entry that takes digits only; 0 for an empty entry.
int ReadEntryNumber(const wchar_t* text)
{
    long value = 0;
    // The loop ends once the value has reached 1000000, which keeps it from overflowing: the
    // largest result is 9999999, from 999999 followed by one more 9. Other characters are skipped,
    // so "1a2" gives 12, and a null text gives 0.
    for (const wchar_t* p = text; p != nullptr && *p != 0 && value < 1000000; ++p)
    {
        if (iswdigit(*p))
        {
            value = value * 10 + (*p - L'0');
        }
    }
    return static_cast<int>(value);
}

// Falls back to index 0 while the settings are not set up, so a preview can still start without
// them.
int GetLocalLookSetting(int index)
{
    return Settings::IsSetup() ? Settings::GetInt(index) : 0;
}

} // namespace

// The editor is handed on as the receiver of the press, which arrives in its
// OnScreenButtonPressed. The kind stored here tells the type dialog whether to list star or planet
// types.
GalaxyRandomizerWindow::SelectEntityTypeButton::SelectEntityTypeButton(const wchar_t* name,
                                                                       GalaxyRandomizerWindow& editor, int kind)
    : ScreenButton(name, &editor), m_Kind(kind)
{
}

void GalaxyRandomizerWindow::SelectEntityTypeButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadSingleLine(L"icon", m_Icon);
    WindowDefRead::ReadStringId(archive, L"text", m_Text.GetText(), 256);
}

// m_Text holds a string id, not the text itself; the lookup runs at each call, and a button
// without an id shows an empty text.
const wchar_t* GalaxyRandomizerWindow::SelectEntityTypeButton::GetText() const
{
    return m_Text.IsEmpty() ? L"" : g_StringSystem.GetString(m_Text);
}

GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::SelectEntityTypeDialogWindow(GalaxyRandomizerWindow& editor)
    : FixedTitleDialogWindow(L"SelectEntityTypeDialogWindow", BUTTONS_BOTH), m_Editor(editor), m_TypeList(L"typeList")
{
    AddChild(&m_TypeList);
}

GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::~SelectEntityTypeDialogWindow()
{
    RemoveChild(&m_TypeList);
}

// Fills the list anew for each opening, because one dialog serves both kinds. Every row shows the
// display name and carries the index of its type in the definition, which OnAccept uses to get
// back to the design name. The current type is then preselected by its display name.
void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OpenFor(int kind, const wchar_t* currentType)
{
    m_Kind = kind;
    m_TypeList.RemoveAllItems();
    const GalaxyScenarioDef* pDef = m_Editor.GetScenarioDef();
    const GalaxyScenarioDef::TypeDesigns* pTypes =
        pDef == nullptr ? nullptr : (kind == KIND_STAR ? &pDef->starTypes : &pDef->planetTypes);
    ASSERT_TEXT(kind == KIND_STAR || kind == KIND_PLANET, L"typeInfo != 0");
    // The conditional above takes the planet types for every kind that is not a star, so the kind
    // is tested again here. With an unknown kind the list stays empty.
    if (pTypes != nullptr && (kind == KIND_STAR || kind == KIND_PLANET))
    {
        for (int i = 0; i < pTypes->Size(); ++i)
        {
            m_TypeList.AddItem(TextListItem(m_Editor.GetTypeDisplayName(kind, (*pTypes)[i].designName).c_str(), i));
        }
    }
    m_TypeList.SelectItemByText(m_Editor.GetTypeDisplayName(kind, currentType).c_str());
    Open();
}

// Passes the design name to the editor rather than the text shown in the row, since the scenario
// stores design names. Without a selected row it returns false and the scenario stays as it is.
bool GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnAccept()
{
    const int row = m_TypeList.GetSelectedItem();
    ASSERT_TEXT(row != -1, L"index != -1");
    const GalaxyScenarioDef* pDef = m_Editor.GetScenarioDef();
    if (row == -1 || pDef == nullptr)
    {
        return row != -1;
    }
    const GalaxyScenarioDef::TypeDesigns& types = m_Kind == KIND_STAR ? pDef->starTypes : pDef->planetTypes;
    // The user value was set in OpenFor as an index into the list of the same kind, so m_Kind has
    // to be the one the list was filled for. The range is checked before the index is used.
    const int index = m_TypeList.GetItem(row).m_UserValue0;
    if (index >= 0 && index < types.Size())
    {
        m_Editor.OnEntityTypeSelected(m_Kind, types[index].designName);
    }
    return true;
}

void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::Load(Archive& archive)
{
    FixedTitleDialogWindow::Load(archive);
    archive.ReadBlock(L"typeList", m_TypeList);
    // The list is placed last, after both blocks are read, because its position is taken from the
    // dialog's content area.
    OnParentRectChanged();
}

void GalaxyRandomizerWindow::SelectEntityTypeDialogWindow::OnParentRectChanged()
{
    FixedTitleDialogWindow::OnParentRectChanged();
    const Rectangle content = GetContentArea();
    m_TypeList.SetPosition(Point{content.m_Left, content.m_Top});
}

GalaxyRandomizerWindow::RenameFileDialogWindow::RenameFileDialogWindow(GalaxyRandomizerWindow& editor)
    : FixedTitleDialogWindow(L"RenameFileDialogWindow", BUTTONS_BOTH), m_Editor(editor),
      m_TextEntry(L"textEntry", m_TextEntryDef, MAX_NAME_LENGTH)
{
    m_TextEntry.SetIsFileNameOnly();
    AddChild(&m_TextEntry);
}

GalaxyRandomizerWindow::RenameFileDialogWindow::~RenameFileDialogWindow()
{
    RemoveChild(&m_TextEntry);
}

// A name is accepted if it is not empty, is a valid scenario name and has no user map yet. The
// dialog opens with the name of the selected file, which fails the last test as long as that file
// exists, so the button stays disabled until the text is changed.
bool GalaxyRandomizerWindow::RenameFileDialogWindow::GetIsAcceptButtonEnabled() const
{
    const wchar_t* const name = m_TextEntry.GetText();
    return name[0] != 0 && GalaxyScenarioFileSystem::IsScenarioName(name) &&
           !GalaxyScenarioFileSystem::DoesScenarioFileExist(name, USER_MAPS);
}

bool GalaxyRandomizerWindow::RenameFileDialogWindow::OnAccept()
{
    // The same test guards the rename itself: an accept that arrives while the button is disabled
    // changes nothing.
    if (!GetIsAcceptButtonEnabled())
    {
        return false;
    }
    m_Editor.RenameSelectedFile(m_TextEntry.GetText());
    return true;
}

// The editor puts the old name into the entry before it opens the dialog. With all of it selected
// and the focus set, typing replaces the name at once.
void GalaxyRandomizerWindow::RenameFileDialogWindow::OnOpened()
{
    m_TextEntry.SelectAll();
    m_TextEntry.SetFocus();
}

void GalaxyRandomizerWindow::RenameFileDialogWindow::Load(Archive& archive)
{
    FixedTitleDialogWindow::Load(archive);
    // The entry was constructed with this definition, so the definition is filled before the
    // entry's own block is read.
    archive.ReadBlock(L"textEntryDef", m_TextEntryDef);
    archive.ReadBlock(L"textEntry", m_TextEntry);
    OnParentRectChanged();
}

void GalaxyRandomizerWindow::RenameFileDialogWindow::OnParentRectChanged()
{
    FixedTitleDialogWindow::OnParentRectChanged();
    const Rectangle content = GetContentArea();
    m_TextEntry.SetPosition(Point{content.m_Left, content.m_Top});
}

// Writes straight into the members of the editor it belongs to; Def holds no layout values itself.
// Besides the controls it reads the limits, the row formats and the templates that the editor
// works with later, so a control or setting added to the window needs its line here.
void GalaxyRandomizerWindow::Def::Load(Archive& archive)
{
    GalaxyRandomizerWindow& e = m_Editor;
    archive.ReadBlock(L"textEntryDef", e.m_TextEntryDef);
    archive.ReadBlock(L"scrollBarDef", e.m_ScrollBarDef);
    archive.ReadBlock(L"fileListLabel", e.m_FileListLabel);
    archive.ReadBlock(L"fileList", e.m_FileList);
    archive.ReadBlock(L"previewButton", e.m_PreviewButton);
    archive.ReadBlock(L"createScenarioButton", e.m_CreateScenarioButton);
    archive.ReadBlock(L"deleteScenarioButton", e.m_DeleteScenarioButton);
    archive.ReadBlock(L"copyScenarioButton", e.m_CopyScenarioButton);
    archive.ReadBlock(L"renameScenarioButton", e.m_RenameScenarioButton);
    archive.ReadBlock(L"saveScenarioButton", e.m_SaveScenarioButton);
    archive.ReadBlock(L"galaxyScaleScrollBarDef", e.m_GalaxyScaleScrollBarDef);
    archive.ReadBlock(L"galaxyScaleScrollBar", e.m_GalaxyScaleScrollBar);
    archive.ReadBlock(L"galaxyPlayerCountLabel", e.m_GalaxyPlayerCountLabel);
    archive.ReadBlock(L"galaxyPlanetCountLabel", e.m_GalaxyPlanetCountLabel);
    archive.ReadBlock(L"galaxyPlayerCount", e.m_GalaxyPlayerCount);
    archive.ReadBlock(L"galaxyPlanetCount", e.m_GalaxyPlanetCount);
    archive.ReadBlock(L"starListLabel", e.m_StarListLabel);
    archive.ReadBlock(L"starList", e.m_StarList);
    archive.ReadBlock(L"addStarButton", e.m_AddStarButton);
    archive.ReadBlock(L"removeStarButton", e.m_RemoveStarButton);
    archive.ReadBlock(L"selectStarTypeButton", e.m_SelectStarTypeButton);
    archive.ReadBlock(L"starPlayerCountTextEntry", e.m_StarPlayerCountTextEntry);
    archive.ReadBlock(L"starRadiusScrollBar", e.m_StarRadiusScrollBar);
    archive.ReadBlock(L"starConnectionsRangeScrollBar", e.m_StarConnectionsRangeScrollBar);
    archive.ReadBlock(L"starConnectionsChanceScrollBar", e.m_StarConnectionsChanceScrollBar);
    archive.ReadBlock(L"ringListLabel", e.m_RingListLabel);
    archive.ReadBlock(L"ringList", e.m_RingList);
    archive.ReadBlock(L"addRingButton", e.m_AddRingButton);
    archive.ReadBlock(L"removeRingButton", e.m_RemoveRingButton);
    archive.ReadBlock(L"ringMinRangeScrollBar", e.m_RingMinRangeScrollBar);
    archive.ReadBlock(L"ringMaxRangeScrollBar", e.m_RingMaxRangeScrollBar);
    archive.ReadBlock(L"militiaColonizationPercScrollBar", e.m_MilitiaColonizationPercScrollBar);
    archive.ReadBlock(L"planetListLabel", e.m_PlanetListLabel);
    archive.ReadBlock(L"planetList", e.m_PlanetList);
    archive.ReadBlock(L"addPlanetButton", e.m_AddPlanetButton);
    archive.ReadBlock(L"removePlanetButton", e.m_RemovePlanetButton);
    archive.ReadBlock(L"selectPlanetTypeButton", e.m_SelectPlanetTypeButton);
    archive.ReadBlock(L"planetMinCountTextEntry", e.m_PlanetMinCountTextEntry);
    archive.ReadBlock(L"planetMaxCountTextEntry", e.m_PlanetMaxCountTextEntry);
    // The four limits become the ranges of the galaxy scale and star radius bars. The scale limits
    // also clamp the scale that RefreshEverything shows.
    archive.ReadInt(L"minGalaxyScale", e.m_MinGalaxyScale);
    archive.ReadInt(L"maxGalaxyScale", e.m_MaxGalaxyScale);
    archive.ReadInt(L"minStarRadius", e.m_MinStarRadius);
    archive.ReadInt(L"maxStarRadius", e.m_MaxStarRadius);
    WindowDefRead::ReadStringId(archive, L"starListItemStringId", e.m_StarListItemStringId.GetText(), 256);
    WindowDefRead::ReadStringId(archive, L"ringListItemStringId", e.m_RingListItemStringId.GetText(), 256);
    archive.ReadString(L"newScenarioTemplateName", e.m_NewScenarioTemplateName.GetText(), 256);
    // The add buttons append copies of these three templates, so a new star arrives with whatever
    // rings and groups its template holds.
    archive.ReadBlock(L"newStarTemplate", e.m_NewStarTemplate);
    archive.ReadBlock(L"newRingTemplate", e.m_NewRingTemplate);
    archive.ReadBlock(L"newPlanetTemplate", e.m_NewPlanetTemplate);
    // The refresh in the constructor ran before the limits and row formats were read. This one
    // sets the bars' ranges and the rows' texts again from the loaded values.
    e.RefreshEverything();
}

// Buttons and count labels receive this window as their callback in the initializer list; lists,
// entries and scroll bars receive it in the body. The two dialogs are members too but do not
// become children here, since AddDialogsTo attaches them to a parent of the caller's choice.
GalaxyRandomizerWindow::GalaxyRandomizerWindow(Game& game, const GalaxyScenarioDef& scenarioDef)
    : ScreenWindow(L"galaxyRandomizerWindow"), m_Game(game), m_ScenarioDef(scenarioDef), m_Def(*this),
      m_FileListLabel(L"fileListLabel"), m_FileList(L"fileList"), m_PreviewButton(L"previewButton", this),
      m_CreateScenarioButton(L"createScenarioButton", this), m_DeleteScenarioButton(L"deleteScenarioButton", this),
      m_CopyScenarioButton(L"copyScenarioButton", this), m_RenameScenarioButton(L"renameScenarioButton", this),
      m_SaveScenarioButton(L"saveScenarioButton", this),
      m_GalaxyScaleScrollBar(L"galaxyScaleScrollBar", m_GalaxyScaleScrollBarDef),
      m_GalaxyPlayerCountLabel(L"galaxyPlayerCountLabel"), m_GalaxyPlanetCountLabel(L"galaxyPlanetCountLabel"),
      m_GalaxyPlayerCount(L"galaxyPlayerCount", this), m_GalaxyPlanetCount(L"galaxyPlanetCount", this),
      m_StarListLabel(L"starListLabel"), m_StarList(L"starList"), m_AddStarButton(L"addStarButton", this),
      m_RemoveStarButton(L"removeStarButton", this), m_SelectStarTypeButton(L"selectStarTypeButton", *this, KIND_STAR),
      m_StarPlayerCountTextEntry(L"starPlayerCountTextEntry", m_TextEntryDef, 2),
      m_StarRadiusScrollBar(L"starRadiusScrollBar", m_ScrollBarDef),
      m_StarConnectionsRangeScrollBar(L"starConnectionsRangeScrollBar", m_ScrollBarDef),
      m_StarConnectionsChanceScrollBar(L"starConnectionsChanceScrollBar", m_ScrollBarDef),
      m_RingListLabel(L"ringListLabel"), m_RingList(L"ringList"), m_AddRingButton(L"addRingButton", this),
      m_RemoveRingButton(L"removeRingButton", this), m_RingMinRangeScrollBar(L"ringMinRangeScrollBar", m_ScrollBarDef),
      m_RingMaxRangeScrollBar(L"ringMaxRangeScrollBar", m_ScrollBarDef),
      m_MilitiaColonizationPercScrollBar(L"militiaColonizationPercScrollBar", m_ScrollBarDef),
      m_PlanetListLabel(L"planetListLabel"), m_PlanetList(L"planetList"), m_AddPlanetButton(L"addPlanetButton", this),
      m_RemovePlanetButton(L"removePlanetButton", this),
      m_SelectPlanetTypeButton(L"selectPlanetTypeButton", *this, KIND_PLANET),
      m_PlanetMinCountTextEntry(L"planetMinCountTextEntry", m_TextEntryDef, 2),
      m_PlanetMaxCountTextEntry(L"planetMaxCountTextEntry", m_TextEntryDef, 2), m_RenameDialog(*this),
      m_TypeDialog(*this)
{
    SetConsumesCursorInput(false);
    for (ScreenTextList* pList : {&m_FileList, &m_StarList, &m_RingList, &m_PlanetList})
    {
        pList->SetCallback(this);
    }
    for (ScreenTextEntry* pEntry :
         {&m_StarPlayerCountTextEntry, &m_PlanetMinCountTextEntry, &m_PlanetMaxCountTextEntry})
    {
        pEntry->SetIsNumericOnly();
        pEntry->SetCallback(this);
    }
    for (ScreenScrollBar* pBar : {&m_GalaxyScaleScrollBar, &m_StarRadiusScrollBar, &m_StarConnectionsRangeScrollBar,
                                  &m_StarConnectionsChanceScrollBar, &m_RingMinRangeScrollBar, &m_RingMaxRangeScrollBar,
                                  &m_MilitiaColonizationPercScrollBar})
    {
        pBar->SetCallback(this);
    }
    // A control that is not in this array gets no parent. A new one has to be listed here as well
    // as read in Def::Load.
    Window* const children[] = {&m_FileListLabel,
                                &m_FileList,
                                &m_PreviewButton,
                                &m_CreateScenarioButton,
                                &m_DeleteScenarioButton,
                                &m_CopyScenarioButton,
                                &m_RenameScenarioButton,
                                &m_SaveScenarioButton,
                                &m_GalaxyScaleScrollBar,
                                &m_GalaxyPlayerCountLabel,
                                &m_GalaxyPlanetCountLabel,
                                &m_GalaxyPlayerCount,
                                &m_GalaxyPlanetCount,
                                &m_StarListLabel,
                                &m_StarList,
                                &m_AddStarButton,
                                &m_RemoveStarButton,
                                &m_SelectStarTypeButton,
                                &m_StarPlayerCountTextEntry,
                                &m_StarRadiusScrollBar,
                                &m_StarConnectionsRangeScrollBar,
                                &m_StarConnectionsChanceScrollBar,
                                &m_RingListLabel,
                                &m_RingList,
                                &m_AddRingButton,
                                &m_RemoveRingButton,
                                &m_RingMinRangeScrollBar,
                                &m_RingMaxRangeScrollBar,
                                &m_MilitiaColonizationPercScrollBar,
                                &m_PlanetListLabel,
                                &m_PlanetList,
                                &m_AddPlanetButton,
                                &m_RemovePlanetButton,
                                &m_SelectPlanetTypeButton,
                                &m_PlanetMinCountTextEntry,
                                &m_PlanetMaxCountTextEntry};
    for (Window* pChild : children)
    {
        AddChild(pChild);
    }
    // The default-constructed scenario is given the definition here; the scenarios that replace it
    // later receive it through their constructor.
    m_CurrentScenario.SetDef(GetScenarioDef());
    RefreshEverything();
}

GalaxyRandomizerWindow::~GalaxyRandomizerWindow()
{
    // The children are members of this object, so they are detached before the members are
    // destroyed.
    RemoveAllChildren();
}

// The window's own layout is registered through m_Def, while each dialog is its own definition and
// its own window. UnregisterDefs takes the three out in reverse order.
void GalaxyRandomizerWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_Def, this, DEF_NAME);
    windowDefs.Register(m_RenameDialog, &m_RenameDialog, RenameFileDialogWindow::DEF_NAME);
    windowDefs.Register(m_TypeDialog, &m_TypeDialog, SelectEntityTypeDialogWindow::DEF_NAME);
}

void GalaxyRandomizerWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(m_TypeDialog);
    windowDefs.Unregister(m_RenameDialog);
    windowDefs.Unregister(m_Def);
}

// The dialogs belong to the editor although they hang from another window. The same parent has to
// be passed to RemoveDialogsFrom before the editor goes away, or it would be left with pointers to
// destroyed children.
void GalaxyRandomizerWindow::AddDialogsTo(Window& parent)
{
    parent.AddChild(&m_RenameDialog);
    parent.AddChild(&m_TypeDialog);
}

void GalaxyRandomizerWindow::RemoveDialogsFrom(Window& parent)
{
    parent.RemoveChild(&m_TypeDialog);
    parent.RemoveChild(&m_RenameDialog);
}

const GalaxyScenarioDef* GalaxyRandomizerWindow::GetScenarioDef() const
{
    return &m_ScenarioDef;
}

// Looks the design name up in the types of the given kind and returns the text of its string id. A
// null name, another kind or a name the definition does not list gives "unknown". The result is a
// temporary string, so a caller may use its c_str() only within the same expression.
std::wstring GalaxyRandomizerWindow::GetTypeDisplayName(int kind, const wchar_t* typeName) const
{
    const GalaxyScenarioDef* pDef = GetScenarioDef();
    if (pDef != nullptr && typeName != nullptr && (kind == KIND_STAR || kind == KIND_PLANET))
    {
        const GalaxyScenarioDef::TypeDesigns& types = kind == KIND_STAR ? pDef->starTypes : pDef->planetTypes;
        for (int i = 0; i < types.Size(); ++i)
        {
            if (String::IsEqual(types[i].designName, typeName))
            {
                return g_StringSystem.GetString(types[i].designStringId);
            }
        }
    }
    return L"unknown";
}

const wchar_t* GalaxyRandomizerWindow::GetSelectedFileName() const
{
    return HasSelectedFile() ? m_FileList.GetSelectedItemText() : L"";
}

// Star rows and stars match one to one, so the row is the index. The pointer leads into the vector
// and is good only until stars are added, removed or loaded anew.
GalaxyRandomizerWindow::StarParams* GalaxyRandomizerWindow::GetSelectedStar()
{
    const int row = m_StarList.GetSelectedItem();
    DynamicVector<StarParams, 1>& stars = m_CurrentScenario.randomizerParams.stars;
    return row >= 0 && row < stars.Size() ? &stars[row] : nullptr;
}

// No selected ring is a normal state and gives null quietly. A ring row without a selected star
// breaks the nesting of the lists, which is asserted.
GalaxyRandomizerWindow::StarRingParams* GalaxyRandomizerWindow::GetSelectedRing()
{
    const int row = m_RingList.GetSelectedItem();
    if (row == -1)
    {
        return nullptr;
    }
    StarParams* pStar = GetSelectedStar();
    ASSERT_TEXT(pStar != nullptr, L"starParams != 0");
    return pStar != nullptr && row < pStar->rings.Size() ? &pStar->rings[row] : nullptr;
}

GalaxyRandomizerWindow::PlanetGroup* GalaxyRandomizerWindow::GetSelectedPlanetGroup()
{
    const int row = m_PlanetList.GetSelectedItem();
    if (row == -1)
    {
        return nullptr;
    }
    StarRingParams* pRing = GetSelectedRing();
    ASSERT_TEXT(pRing != nullptr, L"ringParams != 0");
    if (pRing == nullptr)
    {
        return nullptr;
    }
    // The rows are the groups that name a planet type, in order.
    int shown = -1;
    for (int i = 0; i < pRing->planetGroups.Size(); ++i)
    {
        // The size test comes first so that a group without a type is not counted. With groups
        // typed, untyped, typed, row 1 is group 2: shown becomes 0 at group 0, stays 0 at group 1
        // and reaches 1 at group 2.
        if (pRing->planetGroups[i].planetTypeNames.Size() > 0 && ++shown == row)
        {
            return &pRing->planetGroups[i];
        }
    }
    return nullptr;
}

// Keeps the remembered row if it still exists and falls back to row 0 otherwise. After the last of
// three rows is removed, index 2 is out of range and row 0 is selected; an empty list is left
// without a selection.
void GalaxyRandomizerWindow::Reselect(ScreenTextList& list, int index)
{
    if (list.GetNumItems() == 0)
    {
        return;
    }
    list.SetSelectedItem(index >= 0 && index < list.GetNumItems() ? index : 0);
}

void GalaxyRandomizerWindow::SetEntryNumber(ScreenTextEntry& entry, int value)
{
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes eleven and the
    // terminator.
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    // The flag makes OnTextChanged ignore this text. Otherwise writing a number would count as
    // typing, and OnTextChanged would select the level again and come back here. The old state is
    // restored rather than cleared, so that a call made inside another filling step does not end
    // that step early.
    const bool wasFilling = m_IsFilling;
    m_IsFilling = true;
    entry.SetText(text);
    m_IsFilling = wasFilling;
}

void GalaxyRandomizerWindow::RefillFileList()
{
    // The name is copied before the list is emptied, because it is read from the selected item.
    const std::wstring remembered = GetSelectedFileName();
    m_FileList.RemoveAllItems();
    DynamicVector<GalaxyScenarioFileSystem::Name, 1> names;
    GalaxyScenarioFileSystem::GetScenarioFileNames(GetScenarioDef(), names, USER_MAPS);
    for (int i = 0; i < names.Size(); ++i)
    {
        m_FileList.AddItem(TextListItem(names[i].GetText(), false));
    }
    if (m_FileList.GetNumItems() > 0)
    {
        // A file that has been deleted or renamed is no longer found by its name, and the first
        // file is selected instead. An empty list keeps no selection.
        m_FileList.SelectItemByText(remembered.c_str());
        if (m_FileList.GetSelectedItem() == -1)
        {
            m_FileList.SetSelectedItem(0);
        }
    }
    RefreshEverything();
}

// Brings all controls in line with m_CurrentScenario. Refilling the star list comes first and
// carries on through rings, planet groups and counts; the scale bar and the visibility of the
// random-only controls follow.
void GalaxyRandomizerWindow::RefreshEverything()
{
    RefillStarList();
    const bool wasFilling = m_IsFilling;
    m_IsFilling = true;
    // The clamp concerns the bar only. A scenario whose scale lies outside the limits keeps its
    // own value until the user moves the bar.
    const int scale =
        ClampToRange(static_cast<int>(m_CurrentScenario.metersPerGalaxyUnit), m_MinGalaxyScale, m_MaxGalaxyScale);
    m_GalaxyScaleScrollBar.SetRange(m_MinGalaxyScale, m_MaxGalaxyScale, scale);
    m_IsFilling = wasFilling;
    const bool isRandom = m_CurrentScenario.useRandomGenerator;
    // The file list and the create and delete buttons are left out of this array, so they stay
    // visible for a scenario that does not use the random generator.
    Window* const randomOnly[] = {
        &m_StarListLabel,          &m_StarList,           &m_AddStarButton,        &m_RemoveStarButton,
        &m_GalaxyScaleScrollBar,   &m_GalaxyPlayerCount,  &m_GalaxyPlanetCount,    &m_GalaxyPlayerCountLabel,
        &m_GalaxyPlanetCountLabel, &m_CopyScenarioButton, &m_RenameScenarioButton, &m_PreviewButton,
        &m_SaveScenarioButton};
    for (Window* pWindow : randomOnly)
    {
        pWindow->SetIsVisible(isRandom);
    }
}

void GalaxyRandomizerWindow::RefillStarList()
{
    // The row is remembered by index and not by text, since several stars can have the same type
    // and the text changes when a type is replaced.
    const int remembered = m_StarList.GetSelectedItem();
    m_StarList.RemoveAllItems();
    const DynamicVector<StarParams, 1>& stars = m_CurrentScenario.randomizerParams.stars;
    for (int i = 0; i < stars.Size(); ++i)
    {
        m_StarList.AddItem(TextListItem(GetTypeDisplayName(KIND_STAR, stars[i].type).c_str(), false));
    }
    Reselect(m_StarList, remembered);
    // Called directly, so the ring level is rebuilt even if the selected row is the same as before
    // or the list is empty.
    OnStarSelected();
}

// Shows the selected star in its controls, refills the ring list and sums the players. It also
// runs after a typed player count, which is how the total follows the edit.
void GalaxyRandomizerWindow::OnStarSelected()
{
    StarParams* pStar = GetSelectedStar();
    if (pStar != nullptr)
    {
        SetEntryNumber(m_StarPlayerCountTextEntry, pStar->maxPlayerCount);
        m_SelectStarTypeButton.SetCurrentType(pStar->type);
        const bool wasFilling = m_IsFilling;
        m_IsFilling = true;
        m_StarRadiusScrollBar.SetRange(m_MinStarRadius, m_MaxStarRadius, static_cast<int>(pStar->radius));
        // Fractions appear as whole percentages with the rest cut off: 0.25 becomes 25.
        // OnScreenScrollBarChanged divides by 100 on the way back.
        m_StarConnectionsRangeScrollBar.SetRange(0, 100, static_cast<int>(pStar->connectionStarRadiusRange * 100.0f));
        m_StarConnectionsChanceScrollBar.SetRange(0, 100, static_cast<int>(pStar->connectionChance * 100.0f));
        m_IsFilling = wasFilling;
    }
    RefillRingList();
    // The sum covers all stars, not just the selected one: stars for 2, 0 and 3 players give 5. It
    // starts from 0 each time, so repeated calls do not add up.
    m_TotalPlayerCount = 0;
    const DynamicVector<StarParams, 1>& stars = m_CurrentScenario.randomizerParams.stars;
    for (int i = 0; i < stars.Size(); ++i)
    {
        m_TotalPlayerCount += stars[i].maxPlayerCount;
    }
    const bool isShown = pStar != nullptr;
    // Only the controls that need a star are listed. Those of a ring are hidden by OnRingSelected,
    // which RefillRingList has already called with an empty list if there is no star.
    Window* const starOnly[] = {&m_SelectStarTypeButton,
                                &m_StarPlayerCountTextEntry,
                                &m_StarRadiusScrollBar,
                                &m_StarConnectionsRangeScrollBar,
                                &m_StarConnectionsChanceScrollBar,
                                &m_RingListLabel,
                                &m_RingList,
                                &m_AddRingButton,
                                &m_RemoveRingButton};
    for (Window* pWindow : starOnly)
    {
        pWindow->SetIsVisible(isShown);
    }
}

void GalaxyRandomizerWindow::RefillRingList()
{
    const int remembered = m_RingList.GetSelectedItem();
    m_RingList.RemoveAllItems();
    if (StarParams* pStar = GetSelectedStar())
    {
        for (int i = 0; i < pStar->rings.Size(); ++i)
        {
            // Rings have no names, so their rows are numbered from 0. The loaded format has to
            // take exactly one int; without a string id the bare number is shown.
            const wchar_t* format =
                m_RingListItemStringId.IsEmpty() ? L"%d" : g_StringSystem.GetString(m_RingListItemStringId);
            m_RingList.AddItem(TextListItem(String::FormatStatic(format, i), false));
        }
    }
    Reselect(m_RingList, remembered);
    OnRingSelected();
}

// Fills the ring's bars and then the planet list. The refill also runs without a ring, which
// empties the list and hides the planet controls.
void GalaxyRandomizerWindow::OnRingSelected()
{
    StarRingParams* pRing = GetSelectedRing();
    if (pRing != nullptr)
    {
        const bool wasFilling = m_IsFilling;
        m_IsFilling = true;
        // Both range bars start at 10, so a ring's ends cannot be set below 10 percent with them,
        // while the militia share can go down to 0.
        m_RingMinRangeScrollBar.SetRange(10, 100, static_cast<int>(pRing->starRadiusRange.minPercentage * 100.0f));
        m_RingMaxRangeScrollBar.SetRange(10, 100, static_cast<int>(pRing->starRadiusRange.maxPercentage * 100.0f));
        m_MilitiaColonizationPercScrollBar.SetRange(0, 100, static_cast<int>(pRing->militiaColonizationPerc * 100.0f));
        m_IsFilling = wasFilling;
    }
    RefillPlanetList();
    const bool isShown = pRing != nullptr;
    Window* const ringOnly[] = {&m_RingMinRangeScrollBar,
                                &m_RingMaxRangeScrollBar,
                                &m_MilitiaColonizationPercScrollBar,
                                &m_PlanetListLabel,
                                &m_PlanetList,
                                &m_AddPlanetButton,
                                &m_RemovePlanetButton};
    for (Window* pWindow : ringOnly)
    {
        pWindow->SetIsVisible(isShown);
    }
}

void GalaxyRandomizerWindow::RefillPlanetList()
{
    const int remembered = m_PlanetList.GetSelectedItem();
    m_PlanetList.RemoveAllItems();
    StarRingParams* pRing = m_RingList.GetSelectedItem() != -1 ? GetSelectedRing() : nullptr;
    if (pRing != nullptr)
    {
        for (int i = 0; i < pRing->planetGroups.Size(); ++i)
        {
            const PlanetGroup& group = pRing->planetGroups[i];
            // A group without a type has no name to show and gets no row, though
            // RecomputePlanetCounts still counts it. GetSelectedPlanetGroup has to apply the same
            // test, or rows and groups would no longer match. Only the first type name of a group
            // is shown.
            if (group.planetTypeNames.Size() > 0)
            {
                m_PlanetList.AddItem(
                    TextListItem(GetTypeDisplayName(KIND_PLANET, group.planetTypeNames[0]).c_str(), false));
            }
        }
    }
    Reselect(m_PlanetList, remembered);
    OnPlanetGroupSelected();
}

void GalaxyRandomizerWindow::OnPlanetGroupSelected()
{
    PlanetGroup* pGroup = GetSelectedPlanetGroup();
    if (pGroup != nullptr)
    {
        // The first name exists, because GetSelectedPlanetGroup returns only groups with at least
        // one type.
        m_SelectPlanetTypeButton.SetCurrentType(pGroup->planetTypeNames[0]);
        SetEntryNumber(m_PlanetMinCountTextEntry, pGroup->minCount);
        SetEntryNumber(m_PlanetMaxCountTextEntry, pGroup->maxCount);
    }
    // Typed minimum and maximum counts end up in this method, so the totals are renewed here even
    // if no group is selected.
    RecomputePlanetCounts();
    const bool isShown = pGroup != nullptr;
    m_SelectPlanetTypeButton.SetIsVisible(isShown);
    m_PlanetMinCountTextEntry.SetIsVisible(isShown);
    m_PlanetMaxCountTextEntry.SetIsVisible(isShown);
}

void GalaxyRandomizerWindow::RecomputePlanetCounts()
{
    const GalaxyScenarioRandomizer::Params& params = m_CurrentScenario.randomizerParams;
    // Every player has a home planet besides its extra planets.
    int perPlayerMin = 1;
    int perPlayerMax = 1;
    for (int i = 0; i < params.playerParams.extraPlanetGroups.Size(); ++i)
    {
        perPlayerMin += params.playerParams.extraPlanetGroups[i].minCount;
        perPlayerMax += params.playerParams.extraPlanetGroups[i].maxCount;
    }
    m_MinPlanetCount = 0;
    m_MaxPlanetCount = 0;
    for (int s = 0; s < params.stars.Size(); ++s)
    {
        const StarParams& star = params.stars[s];
        // With one extra group of 1 to 3 planets, each player brings 2 to 4. A star for 2 players
        // whose only ring group holds 5 to 8 planets then adds 2 * 2 + 5 = 9 to the minimum and 2
        // * 4 + 8 = 16 to the maximum.
        m_MinPlanetCount += star.maxPlayerCount * perPlayerMin;
        m_MaxPlanetCount += star.maxPlayerCount * perPlayerMax;
        for (int r = 0; r < star.rings.Size(); ++r)
        {
            for (int g = 0; g < star.rings[r].planetGroups.Size(); ++g)
            {
                m_MinPlanetCount += star.rings[r].planetGroups[g].minCount;
                m_MaxPlanetCount += star.rings[r].planetGroups[g].maxCount;
            }
        }
    }
}

// The text is kept in m_LabelText so that the returned pointer outlives the call. Both count
// labels share that member: the pointer is good only until the next call for either of them. Other
// labels get null.
const wchar_t* GalaxyRandomizerWindow::GetText(const ScreenLabel& label) const
{
    if (&label == &m_GalaxyPlayerCount)
    {
        m_LabelText = String::FormatStatic(L"%d", m_TotalPlayerCount);
    }
    else if (&label == &m_GalaxyPlanetCount)
    {
        m_LabelText = String::FormatStatic(L"%d - %d", m_MinPlanetCount, m_MaxPlanetCount);
    }
    else
    {
        return nullptr;
    }
    return m_LabelText.c_str();
}

void GalaxyRandomizerWindow::OnTextListSelectionChanged(TextList& list)
{
    if (&list == &m_FileList)
    {
        const wchar_t* const name = GetSelectedFileName();
        // Comparing with the loaded name keeps a second selection of the same file from reading it
        // again and dropping unsaved edits. Selecting another file does replace them.
        if (HasSelectedFile() && m_CurrentFileName != name)
        {
            m_CurrentFileName = name;
            // Loading starts from a fresh scenario, so no star or setting of the previous file is
            // left over.
            m_CurrentScenario = GalaxyScenario(GetScenarioDef());
            GalaxyScenarioFileSystem::LoadScenario(m_CurrentScenario, USER_MAPS, name);
            RefreshEverything();
        }
    }
    else if (&list == &m_StarList)
    {
        OnStarSelected();
    }
    else if (&list == &m_RingList)
    {
        OnRingSelected();
    }
    else if (&list == &m_PlanetList)
    {
        OnPlanetGroupSelected();
    }
}

bool GalaxyRandomizerWindow::IsCharacterAllowed(const TextEntry&, wchar_t character)
{
    return iswdigit(character) != 0;
}

// Stores a typed number, clamped, and then selects the same level again, which writes the stored
// number back into the entry. An emptied entry therefore turns into 0, and a number above the
// limit into the limit.
void GalaxyRandomizerWindow::OnTextChanged(TextEntry& entry)
{
    // Without this test the numbers written by SetEntryNumber would be stored as edits.
    if (m_IsFilling)
    {
        return;
    }
    if (&entry == &m_StarPlayerCountTextEntry.GetTextEntry())
    {
        StarParams* pStar = GetSelectedStar();
        ASSERT_TEXT(pStar != nullptr, L"starParams != 0");
        if (pStar != nullptr)
        {
            pStar->maxPlayerCount = ClampToRange(ReadEntryNumber(entry.GetText()), 0, MAX_STAR_PLAYER_COUNT);
            OnStarSelected();
        }
        return;
    }
    const bool isMin = &entry == &m_PlanetMinCountTextEntry.GetTextEntry();
    const bool isMax = &entry == &m_PlanetMaxCountTextEntry.GetTextEntry();
    if (!isMin && !isMax)
    {
        return;
    }
    PlanetGroup* pGroup = GetSelectedPlanetGroup();
    ASSERT_TEXT(pGroup != nullptr, L"planetGroup != 0");
    if (pGroup == nullptr)
    {
        return;
    }
    if (isMin)
    {
        // The minimum is not compared with the maximum while the user types, since a number passes
        // through smaller ones on its way: 12 is 1 after the first digit. SaveScenario puts the
        // pair in order.
        pGroup->minCount = ClampToRange(ReadEntryNumber(entry.GetText()), 0, MAX_PLANET_MIN_COUNT);
    }
    else
    {
        pGroup->maxCount = ClampToRange(ReadEntryNumber(entry.GetText()), 0, MAX_PLANET_MAX_COUNT);
    }
    OnPlanetGroupSelected();
}

void GalaxyRandomizerWindow::OnScreenScrollBarChanged(ScreenScrollBar& scrollBar)
{
    if (m_IsFilling)
    {
        return;
    }
    const int value = scrollBar.GetValue();
    // Used by the percentage bars only, for example 35 becomes 0.35. The scale and radius bars
    // store the plain value.
    const float fraction = static_cast<float>(value) / 100.0f;
    // The scale belongs to the whole scenario, so it is handled before any star or ring is looked
    // up.
    if (&scrollBar == &m_GalaxyScaleScrollBar)
    {
        m_CurrentScenario.metersPerGalaxyUnit = static_cast<float>(value);
        return;
    }
    const bool isStarBar = &scrollBar == &m_StarRadiusScrollBar || &scrollBar == &m_StarConnectionsRangeScrollBar ||
                           &scrollBar == &m_StarConnectionsChanceScrollBar;
    if (isStarBar)
    {
        StarParams* pStar = GetSelectedStar();
        ASSERT_TEXT(pStar != nullptr, L"starParams != 0");
        if (pStar == nullptr)
        {
            return;
        }
        if (&scrollBar == &m_StarRadiusScrollBar)
        {
            pStar->radius = static_cast<float>(value);
        }
        else if (&scrollBar == &m_StarConnectionsRangeScrollBar)
        {
            pStar->connectionStarRadiusRange = fraction;
        }
        else
        {
            pStar->connectionChance = fraction;
        }
        // The moved bar already shows the new value and no other control depends on it, so nothing
        // is refreshed.
        return;
    }
    StarRingParams* pRing = GetSelectedRing();
    if (pRing == nullptr)
    {
        ASSERT_TEXT(false, L"false");
        return;
    }
    GalaxyScenarioRandomizer::RadiusRange& range = pRing->starRadiusRange;
    if (&scrollBar == &m_RingMinRangeScrollBar)
    {
        range.minPercentage = fraction;
        // The ends of the range push each other along. If a ring reaches from 0.2 to 0.5 and the
        // minimum moves to 0.6, the maximum becomes 0.6 too, and OnRingSelected shows this in the
        // other bar. The maximum does the same to the minimum below.
        if (range.maxPercentage < range.minPercentage)
        {
            range.maxPercentage = range.minPercentage;
            OnRingSelected();
        }
    }
    else if (&scrollBar == &m_RingMaxRangeScrollBar)
    {
        range.maxPercentage = fraction;
        if (range.minPercentage > range.maxPercentage)
        {
            range.minPercentage = range.maxPercentage;
            OnRingSelected();
        }
    }
    else if (&scrollBar == &m_MilitiaColonizationPercScrollBar)
    {
        pRing->militiaColonizationPerc = fraction;
    }
    else
    {
        ASSERT_TEXT(false, L"false");
    }
}

// Decides from the current state at each call whether a control can be used, so no code has to
// switch buttons on or off after an edit.
bool GalaxyRandomizerWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_PreviewButton)
    {
        return m_CurrentScenario.useRandomGenerator;
    }
    // These act on the selected file or on the scenario being edited. Adding a star belongs here
    // as well, because without a file there would be no name to save it under.
    if (pChild == &m_DeleteScenarioButton || pChild == &m_CopyScenarioButton || pChild == &m_RenameScenarioButton ||
        pChild == &m_SaveScenarioButton || pChild == &m_AddStarButton)
    {
        return HasSelectedFile();
    }
    if (pChild == &m_RemoveStarButton)
    {
        return m_StarList.GetSelectedItem() != -1;
    }
    if (pChild == &m_RemoveRingButton)
    {
        return m_RingList.GetSelectedItem() != -1;
    }
    if (pChild == &m_RemovePlanetButton)
    {
        return m_PlanetList.GetSelectedItem() != -1;
    }
    // The two counts are computed and cannot be edited, so they are reported as disabled in every
    // state.
    if (pChild == &m_GalaxyPlayerCount || pChild == &m_GalaxyPlanetCount)
    {
        return false;
    }
    return true;
}

// Reports a failed save to the user itself, so callers show no message of their own. CopyScenario
// and RenameSelectedFile look at the result before they switch to the new name.
bool GalaxyRandomizerWindow::WriteScenario(const wchar_t* name, const GalaxyScenario& scenario)
{
    if (GalaxyScenarioFileSystem::SaveUserScenario(name, scenario))
    {
        return true;
    }
    m_Game.ShowMessage(L"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", L"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE");
    return false;
}

void GalaxyRandomizerWindow::CreateScenario()
{
    FixedString<64> name;
    // The counter is a member and moves on after each try. If it stands at 0 and New-0 exists, the
    // file becomes New-1 and the counter is left at 2 for the next call.
    do
    {
        name = String::FormatStatic(L"New-%d", m_NewFileCounter);
        ++m_NewFileCounter;
    } while (GalaxyScenarioFileSystem::DoesScenarioFileExist(name, USER_MAPS));
    GalaxyScenario created(GetScenarioDef());
    GalaxyScenarioFileSystem::LoadScenario(created, GalaxyScenarioFileLocation::BuiltInSmall,
                                           m_NewScenarioTemplateName);
    // Set after the load, which may bring another value from the template.
    created.isBrowsable = true;
    WriteScenario(name, created);
    RefreshEverything();
    // The refill keeps the file that was selected before, so a new scenario appears in the list
    // without replacing the one being edited. In a list that was empty the first row is selected.
    RefillFileList();
}

void GalaxyRandomizerWindow::DeleteScenario()
{
    GalaxyScenarioFileSystem::DeleteUserScenario(GetSelectedFileName());
    m_CurrentScenario = GalaxyScenario(GetScenarioDef());
    // With no loaded name, the file selected next counts as a different one and
    // OnTextListSelectionChanged loads it.
    m_CurrentFileName.clear();
    RefreshEverything();
    RefillFileList();
}

void GalaxyRandomizerWindow::CopyScenario()
{
    const std::wstring original = GetSelectedFileName();
    FixedString<260> name;
    // Takes the first free number: if Map-Copy-0 exists, the copy of Map becomes Map-Copy-1.
    for (int i = 0;; ++i)
    {
        name = String::FormatStatic(L"%s-Copy-%d", original.c_str(), i);
        if (!GalaxyScenarioFileSystem::DoesScenarioFileExist(name, USER_MAPS))
        {
            break;
        }
    }
    // Writes the scenario in memory, unsaved edits included; the original file keeps what was last
    // saved. If the write fails, the original stays the edited file.
    if (!WriteScenario(name, m_CurrentScenario))
    {
        return;
    }
    // The copy holds what is being edited: it is the one edited from now on.
    m_CurrentFileName = name.GetText();
    RefillFileList();
    // The refill has kept the original selected, so the copy is selected explicitly.
    m_FileList.SelectItemByText(name);
}

bool GalaxyRandomizerWindow::RenameSelectedFile(const wchar_t* newName)
{
    // Repeats the dialog's tests, so that a direct call cannot overwrite another map either.
    if (newName == nullptr || !GalaxyScenarioFileSystem::IsScenarioName(newName) ||
        GalaxyScenarioFileSystem::DoesScenarioFileExist(newName, USER_MAPS))
    {
        return false;
    }
    // The new file is written before the old one is deleted. If the write fails, the old file is
    // still there and nothing has changed. The new file also takes in edits that had not been
    // saved.
    if (!WriteScenario(newName, m_CurrentScenario))
    {
        return false;
    }
    // The list has not been refilled yet, so its selected text is still the old name. Deleting
    // after the refill would hit another file.
    GalaxyScenarioFileSystem::DeleteUserScenario(GetSelectedFileName());
    m_CurrentFileName = newName;
    RefillFileList();
    m_FileList.SelectItemByText(newName);
    return true;
}

// Puts the counts of every planet group in order and then writes the scenario under the selected
// name. False means that the write failed; the reordered counts stay in memory even so.
bool GalaxyRandomizerWindow::SaveScenario()
{
    DynamicVector<StarParams, 1>& stars = m_CurrentScenario.randomizerParams.stars;
    for (int s = 0; s < stars.Size(); ++s)
    {
        for (int r = 0; r < stars[s].rings.Size(); ++r)
        {
            DynamicVector<PlanetGroup, 1>& groups = stars[s].rings[r].planetGroups;
            for (int g = 0; g < groups.Size(); ++g)
            {
                // A group typed as 5 to 2 is saved as 2 to 5. Groups without a type are covered
                // too, although they have no row.
                if (groups[g].minCount > groups[g].maxCount)
                {
                    const int minCount = groups[g].minCount;
                    groups[g].minCount = groups[g].maxCount;
                    groups[g].maxCount = minCount;
                }
            }
        }
    }
    // Shows the selected group's counts again, since they may have been swapped, and renews the
    // totals.
    OnPlanetGroupSelected();
    return WriteScenario(GetSelectedFileName(), m_CurrentScenario);
}

void GalaxyRandomizerWindow::PreviewScenario()
{
    // Saving comes before the copy below because it also orders the planet counts. The preview
    // then runs on the scenario in memory, not on one read back from the file.
    SaveScenario();
    GalaxySetup galaxySetup;
    galaxySetup.isPreview = true;
    galaxySetup.useRandomScenario = true;
    galaxySetup.randomScenario = m_CurrentScenario;
    // The scenario is given its file name on the setup's copy only; m_CurrentScenario is left
    // alone.
    galaxySetup.randomScenario.SetFileName(m_CurrentFileName.c_str());
    PlayerSetup playerSetup;
    playerSetup.SetUpGalaxyTest(GameSetup::GetLocalPlayerName(), GetLocalLookSetting(SettingIndex::PlayerThemeIndex),
                                GetLocalLookSetting(SettingIndex::PlayerPictureIndex),
                                GetLocalLookSetting(SettingIndex::PlayerColorIndex),
                                g_Core.GetNonDeterministicRandomStream());
    LOG(L"FrontEnd: a preview of the random map '%s' starts.\n", m_CurrentFileName.c_str());
    m_Game.GetGameSetup().StartGameWithSetups(galaxySetup, playerSetup);
}

void GalaxyRandomizerWindow::OnEntityTypeSelected(int kind, const wchar_t* typeName)
{
    if (kind == KIND_STAR)
    {
        StarParams* pStar = GetSelectedStar();
        ASSERT_TEXT(pStar != nullptr, L"starParams != 0");
        if (pStar != nullptr)
        {
            pStar->type = typeName;
            // The row's text is the type's display name, so the rows are rebuilt. The star stays
            // selected because RefillStarList remembers the row.
            RefillStarList();
        }
    }
    else if (kind == KIND_PLANET)
    {
        PlanetGroup* pGroup = GetSelectedPlanetGroup();
        ASSERT_TEXT(pGroup != nullptr && pGroup->planetTypeNames.Size() > 0,
                    L"planetGroup != 0 && planetGroup->planetTypeNames.Size() > 0");
        if (pGroup != nullptr && pGroup->planetTypeNames.Size() > 0)
        {
            // Only the first type name is replaced, the one the row shows. A group with several
            // types keeps the others.
            pGroup->planetTypeNames[0] = typeName;
            RefillPlanetList();
        }
    }
    else
    {
        ASSERT_TEXT(false, L"false");
    }
}

// Finds the pressed control by its address and runs its action. The add and remove buttons of each
// level share a branch: EditParamsList gets the template for an add and null for a remove, and the
// list is refilled only if something changed.
void GalaxyRandomizerWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    DynamicVector<StarParams, 1>& stars = m_CurrentScenario.randomizerParams.stars;
    if (&button == &m_CreateScenarioButton)
    {
        CreateScenario();
    }
    else if (&button == &m_DeleteScenarioButton)
    {
        DeleteScenario();
    }
    else if (&button == &m_CopyScenarioButton)
    {
        CopyScenario();
    }
    else if (&button == &m_RenameScenarioButton)
    {
        // The name is set before the dialog opens, so that OnOpened can select it.
        m_RenameDialog.GetTextEntry().SetText(GetSelectedFileName());
        m_RenameDialog.Open();
    }
    else if (&button == &m_SaveScenarioButton)
    {
        SaveScenario();
    }
    else if (&button == &m_PreviewButton)
    {
        PreviewScenario();
    }
    else if (&button == &m_AddStarButton || &button == &m_RemoveStarButton)
    {
        // The star vector exists even when it is empty, so the first star can be added with no row
        // selected.
        if (EditParamsList(&stars, &button == &m_AddStarButton ? &m_NewStarTemplate : nullptr,
                           m_StarList.GetSelectedItem()))
        {
            RefillStarList();
        }
    }
    else if (&button == &m_AddRingButton || &button == &m_RemoveRingButton)
    {
        StarParams* const pStar = GetSelectedStar();
        // Without a star there is no ring vector. The null makes EditParamsList assert and return
        // false, and the list is left as it is.
        if (EditParamsList(pStar != nullptr ? &pStar->rings : nullptr,
                           &button == &m_AddRingButton ? &m_NewRingTemplate : nullptr, m_RingList.GetSelectedItem()))
        {
            RefillRingList();
        }
    }
    else if (&button == &m_AddPlanetButton || &button == &m_RemovePlanetButton)
    {
        // The planet list leaves out groups without a type: its rows are not the groups' indices.
        StarRingParams* const pRing = GetSelectedRing();
        const PlanetGroup* const pGroup = GetSelectedPlanetGroup();
        // The distance from the start of the vector is the group's real index. With groups typed,
        // untyped, typed, row 1 gives 2; erasing by row would remove the untyped group instead.
        const int index =
            pRing != nullptr && pGroup != nullptr ? static_cast<int>(pGroup - pRing->planetGroups.Begin()) : -1;
        if (EditParamsList(pRing != nullptr ? &pRing->planetGroups : nullptr,
                           &button == &m_AddPlanetButton ? &m_NewPlanetTemplate : nullptr, index))
        {
            RefillPlanetList();
        }
    }
    else if (&button == &m_SelectStarTypeButton || &button == &m_SelectPlanetTypeButton)
    {
        // The cast holds because the address was just compared with two members of exactly this
        // type.
        const SelectEntityTypeButton& typeButton = static_cast<const SelectEntityTypeButton&>(button);
        // Opening the dialog changes nothing in the scenario; the choice comes back later through
        // OnEntityTypeSelected.
        m_TypeDialog.OpenFor(typeButton.GetKind(), typeButton.GetCurrentType());
    }
    else
    {
        ASSERT_TEXT(false, L"false");
    }
}

GalaxyRandomizerTabContentWindow::GalaxyRandomizerTabContentWindow(Game& game)
    : FixedIconAndTextTabContentWindow(L"galaxyRandomizer"), m_Editor(game, game.GetGalaxyScenarioDef())
{
    AddChild(&m_Editor);
}

GalaxyRandomizerTabContentWindow::~GalaxyRandomizerTabContentWindow()
{
    // The editor is a member, so it is detached before it is destroyed.
    RemoveAllChildren();
}

void GalaxyRandomizerTabContentWindow::Load(Archive& archive)
{
    FixedIconAndTextTabContentWindow::Load(archive);
    archive.ReadBlock(L"galaxyRandomizerWindow", m_Editor);
}

void GalaxyRandomizerTabContentWindow::Save(Archive& archive) const
{
    FixedIconAndTextTabContentWindow::Save(archive);
    // Written under the same block name that Load reads.
    archive.WriteBlock(L"galaxyRandomizerWindow", m_Editor);
}

// The editor's constructor does not read the file list; it is filled here. Reading it at each
// activation also picks up maps added or removed in the meantime, while the selection is kept by
// name.
void GalaxyRandomizerTabContentWindow::OnTabActivated()
{
    m_Editor.RefillFileList();
}

} // namespace Yarv
