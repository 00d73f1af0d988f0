#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/ListWindow.h"
#include "Kt/FrontEnd/Options/OptionTabs.h"

namespace Yarv
{

// The look of the key-binding list, read from its layout block.
class UIMappingListDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Relative to the parent window's top-left corner.
    Rectangle area;
    int fontId = -1;
    // Read and kept; the rows take the font's line height.
    int itemHeight = 0;
    int itemTextOffsetFromLeft = 0;
    // The width of the action name column; the bindings stand after it.
    int nameWidth = 0;
    int scrollBarWidth = 0;
    // Pixels scrolled per unit of wheel value.
    int scrollWheelDelta = 0;
    // Handed to the scroll bar, which makes no use of it.
    int scrollBarDelta = 0;
    BrushRef selectedItemBackdrop;
};

// One row: a category heading (category set, input -1), an action (input set, category -1) or a
// blank row (both -1).
class UIMappingListItem : public ListWindowItem
{
public:
    UIMappingListItem() = default;
    UIMappingListItem(int category, int inputId) : categoryIndex(category), userInputId(inputId) {}

    int categoryIndex = -1;
    int userInputId = -1;
};

// Every bindable action by category with its bindings; a click selects a row of any kind.
class UIMappingList : public ListWindow<UIMappingListItem>, public Archivable
{
public:
    UIMappingList();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Each category's heading, its named actions in id order and a blank row; no selection.
    void Rebuild();
    int GetSelectedIndex() const { return m_SelectedIndex; }
    void SetSelectedIndex(int index) { m_SelectedIndex = index; }
    bool HasSelectedAction() const;
    int GetSelectedInputId() const;
    // The row of the action; -1 when it is not listed.
    int FindActionRow(int inputId) const;

    void OnParentRectChanged() override;
    void OnRectChanged() override;

protected:
    void OnItemCursorUp(int index) override { m_SelectedIndex = index; }
    void OnItemRender(int index, const Rectangle& area) override;
    void OnAllItemsRemoved() override { m_SelectedIndex = -1; }
    int GetItemHeight(int index, int width) override;

private:
    UIMappingListDef m_Def;
    int m_SelectedIndex = -1;
};

// The key bindings: pick an action, bind the next key or button to it, clear its bindings, or put
// every binding back to the defaults. Every change is written to the key-binding file at once, so
// the next start of the game uses it.
class KeyBindingsTabContentWindow : public OptionTabContentWindow
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"KeyBindingsTabContent";

    explicit KeyBindingsTabContentWindow(const OptionsScreenSharedDef& sharedDef);
    ~KeyBindingsTabContentWindow() override;

    void OnTabActivated() override { m_MappingList.Rebuild(); }
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    UIMappingList& GetMappingList() { return m_MappingList; }
    ScreenButton& GetResetAllMappingsButton() { return m_ResetAllMappingsButton; }
    ScreenButton& GetAddMappingButton() { return m_AddMappingButton; }
    ScreenButton& GetClearMappingButton() { return m_ClearMappingButton; }

protected:
    void LoadOwnControls(Archive& archive) override;

private:
    UIMappingList m_MappingList;
    FixedIconAndTextScreenButton m_ResetAllMappingsButton;
    FixedIconAndTextScreenButton m_AddMappingButton;
    FixedIconAndTextScreenButton m_ClearMappingButton;
};

} // namespace Yarv
