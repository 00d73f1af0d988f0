/*
 * Shows the game's actions by category with their bindings, and lets the player add, clear or
 * reset them. Rebuild flattens categories and actions into rows, a click stores a row index, and
 * the buttons act on the input id of that row. Binding text is fetched from the user input system
 * while a row is painted, so a changed binding shows without another Rebuild. The list holds no
 * copy of the bindings.
 */
#include "Kt/FrontEnd/Options/KeyBindingsTabContentWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/UserInput/UserInputSystem.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

namespace
{

// The number of rows here is passed by hand to AddCheckBoxes in the constructor, so the two must
// change together.
constexpr OptionTabContentWindow::SettingControlRow KEY_BINDING_CHECK_BOXES[] = {
    {L"showMappingsOnInfoCardsCheckBox", L"showMappingsOnInfoCardsCheckBox", SettingIndex::ShowUserInputOnInfoCards},
};

} // namespace

void UIMappingListDef::Load(Archive& archive)
{
    archive.ReadRect(L"area", area);
    WindowDefRead::ReadFontId(archive, L"fontId", fontId);
    archive.ReadInt(L"itemHeight", itemHeight);
    archive.ReadInt(L"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
    archive.ReadInt(L"nameWidth", nameWidth);
    archive.ReadInt(L"scrollBarWidth", scrollBarWidth);
    archive.ReadInt(L"scrollWheelDelta", scrollWheelDelta);
    archive.ReadInt(L"scrollBarDelta", scrollBarDelta);
    archive.ReadSingleLine(L"selectedItemBackdrop", selectedItemBackdrop);
}

void UIMappingListDef::Save(Archive&) const
{
    // The layout is only read, so reaching this is a programming error.
    ASSERT(false);
}

UIMappingList::UIMappingList() : ListWindow<UIMappingListItem>(L"uiMappingList", true, false) {}

void UIMappingList::Load(Archive& archive)
{
    archive.ReadBlock(L"uiMappingList", m_Def);
    // The area just read is relative to the parent, so the list's rectangle is worked out again
    // here. Without a parent this does nothing.
    OnParentRectChanged();
}

void UIMappingList::Save(Archive&) const
{
    ASSERT(false);
}

void UIMappingList::Rebuild()
{
    RemoveAllItems();
    for (int category = 0; category < UserInputIDCategory::COUNT; ++category)
    {
        AddItem(UIMappingListItem(category, -1));
        // Every id is scanned once per category, which keeps the actions in id order under their
        // heading. A category with two named actions takes four rows: heading, action, action,
        // blank.
        for (int id = 0; id < UserInputID::COUNT; ++id)
        {
            // An id without a display string gets no row, so OnItemRender can look up an action's
            // name without a null check.
            if (UserInputID::GetCategory(id) == category && UserInputID::GetDisplayStringID(id) != nullptr)
            {
                AddItem(UIMappingListItem(-1, id));
            }
        }
        AddItem(UIMappingListItem(-1, -1));
    }
    // An index from before the rebuild could now point at another row.
    m_SelectedIndex = -1;
}

bool UIMappingList::HasSelectedAction() const
{
    // The range tests come first, so GetItem is not asked for row -1. Headings and blank rows can
    // be selected too, but their input id of -1 makes them no action.
    return m_SelectedIndex >= 0 && m_SelectedIndex < GetNumItems() && GetItem(m_SelectedIndex).userInputId != -1;
}

int UIMappingList::GetSelectedInputId() const
{
    ASSERT(HasSelectedAction());
    // Where asserts are compiled out, a call without a selected action gives -1.
    return HasSelectedAction() ? GetItem(m_SelectedIndex).userInputId : -1;
}

// Expects a real input id: -1 would match the first heading, since headings and blank rows carry
// that value.
int UIMappingList::FindActionRow(int inputId) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        if (GetItem(i).userInputId == inputId)
        {
            return i;
        }
    }
    return -1;
}

void UIMappingList::OnParentRectChanged()
{
    if (HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        // With the parent's left edge at 100 and an area starting at 20, the list starts at 120.
        SetRect(OffsetArea(m_Def.area, parent.m_Left, parent.m_Top));
    }
}

void UIMappingList::OnRectChanged()
{
    // The scroll bar gets its layout values before the base class handles the new rectangle.
    GetScrollBar().SetWidth(m_Def.scrollBarWidth);
    GetScrollBar().SetWheelStep(m_Def.scrollWheelDelta);
    ListWindow<UIMappingListItem>::OnRectChanged();
}

int UIMappingList::GetItemHeight(int, int)
{
    const Font* pFont = g_FontSystem.GetFont(static_cast<FontID::Enum>(m_Def.fontId));
    // All rows share one height whatever their kind; 16 stands in when the font is not found.
    return pFont != nullptr ? pFont->GetLineHeight(TextFormat()) : 16;
}

void UIMappingList::OnItemRender(int index, const Rectangle& area)
{
    if (index == m_SelectedIndex)
    {
        // The backdrop goes down first so that the text lands on top of it. Without a brush the
        // selected row is painted like the others.
        if (const Brush* pBrush = m_Def.selectedItemBackdrop.GetBrush())
        {
            BrushInfo info;
            info.pBrush = pBrush;
            info.area = area;
            info.color = GetAlphaColor();
            info.drawType = BrushDrawType::NINE_PART;
            info.isEnabled = IsEnabledInTree();
            info.isFocused = HasFocus();
            g_WindowPainter.PaintBrush(info);
        }
    }
    Rectangle textArea = area;
    textArea.m_Left += m_Def.itemTextOffsetFromLeft;
    const UIMappingListItem& item = GetItem(index);
    // A blank row matches neither branch and paints no text.
    if (item.categoryIndex != -1)
    {
        PaintText(g_StringSystem.GetString(UserInputIDCategory::GetStringID(item.categoryIndex)), textArea,
                  TextFormat::H_LEFT, true, m_Def.fontId, GetAlphaColor());
    }
    else if (item.userInputId != -1)
    {
        Rectangle nameArea = textArea;
        // With a row starting at 0, a text offset of 10 and a name width of 200, the name takes 10
        // to 210 and the bindings run from 210 to the row's right edge.
        nameArea.m_Right = nameArea.m_Left + m_Def.nameWidth;
        PaintText(g_StringSystem.GetString(UserInputID::GetDisplayStringID(item.userInputId)), nameArea,
                  TextFormat::H_LEFT, true, m_Def.fontId, GetAlphaColor());
        wchar_t bindings[256];
        g_UserInputSystem.GetMappingText(item.userInputId, bindings, 256);
        Rectangle bindingArea = textArea;
        bindingArea.m_Left += m_Def.nameWidth;
        PaintText(bindings, bindingArea, TextFormat::H_LEFT, true, m_Def.fontId, GetAlphaColor());
    }
}

KeyBindingsTabContentWindow::KeyBindingsTabContentWindow(const OptionsScreenSharedDef& sharedDef)
    : OptionTabContentWindow(L"KeyBindingsTabContentWindow", LAYOUT_NAME, sharedDef),
      m_ResetAllMappingsButton(L"resetAllMappingsButton", this), m_AddMappingButton(L"addMappingButton", this),
      m_ClearMappingButton(L"clearMappingButton", this)
{
    AddControl(m_MappingList);
    AddControl(m_ResetAllMappingsButton);
    AddControl(m_AddMappingButton);
    AddControl(m_ClearMappingButton);
    AddCheckBoxes(KEY_BINDING_CHECK_BOXES, 1);
    // These two act on the selected row, so they ask IsWindowEnabled whether there is an action to
    // act on.
    m_AddMappingButton.SetIsWindowEnabledCallback(this);
    m_ClearMappingButton.SetIsWindowEnabledCallback(this);
}

KeyBindingsTabContentWindow::~KeyBindingsTabContentWindow()
{
    // The controls are members and are destroyed before the base class, so they are taken out
    // while they still exist.
    RemoveControls();
}

void KeyBindingsTabContentWindow::LoadOwnControls(Archive& archive)
{
    // The list opens its own named block, so it gets the archive directly, unlike the buttons.
    m_MappingList.Load(archive);
    archive.ReadBlock(L"resetAllMappingsButton", m_ResetAllMappingsButton);
    archive.ReadBlock(L"addMappingButton", m_AddMappingButton);
    archive.ReadBlock(L"clearMappingButton", m_ClearMappingButton);
}

bool KeyBindingsTabContentWindow::IsWindowEnabled(const Window* pChild) const
{
    if (pChild == &m_AddMappingButton || pChild == &m_ClearMappingButton)
    {
        return m_MappingList.HasSelectedAction();
    }
    return true;
}

void KeyBindingsTabContentWindow::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    if (&button == &m_AddMappingButton)
    {
        if (m_MappingList.HasSelectedAction())
        {
            // This only marks the action as waiting for a key or button. The binding is not known
            // yet, so nothing is saved here.
            g_UserInputSystem.SetIDAwaitingMapping(static_cast<UserInputID::Enum>(m_MappingList.GetSelectedInputId()));
        }
    }
    else if (&button == &m_ClearMappingButton)
    {
        if (m_MappingList.HasSelectedAction())
        {
            g_UserInputSystem.ClearMappings(m_MappingList.GetSelectedInputId());
            // Saving comes after the change so that the file receives the cleared state.
            g_UserInputSystem.SaveMappings();
        }
    }
    else if (&button == &m_ResetAllMappingsButton)
    {
        g_UserInputSystem.ResetToDefaults();
        g_UserInputSystem.SaveMappings();
    }
}

} // namespace Yarv
