/*
 * Holds the rows shared by the video option lists and keeps them in step with the text list that
 * shows them. A derived Fill calls ClearRows, then AddRow for each option, then FinishSelection.
 * The selection reaches m_SelectedRow by two ways: from code through SelectRow, and from the
 * player through the text list's callback.
 */
#include "Engine/DirectX/Window/VideoOptionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"

namespace Yarv
{

FixedString<64> VideoOptionList::MakeTextListName(const wchar_t* windowName)
{
    FixedString<64> name;
    String::Format(name.GetStringBuffer(), L"%s_TextList", windowName);
    return name;
}

VideoOptionList::VideoOptionList(const wchar_t* windowName)
    : Window(windowName), m_TextListName(MakeTextListName(windowName)),
      m_TextList(m_TextListName, true, true, FontID::ListItem)
{
    m_TextList.SetCallback(this);
    AddChild(&m_TextList);
}

VideoOptionList::~VideoOptionList()
{
    // The text list is a member and is destroyed before the Window base, so it is taken out of the
    // children while it still exists.
    RemoveAllChildren();
}

void VideoOptionList::OnRectChanged()
{
    m_TextList.SetRect(GetRect());
}

void VideoOptionList::OnTextListSelectionChanged(TextList& list)
{
    // No row or several rows both count as no choice, so the getters of the derived lists have
    // nothing to return then.
    m_SelectedRow = list.GetNumSelectedItems() == 1 ? list.GetSelectedItem() : -1;
}

void VideoOptionList::SelectRow(int index)
{
    ASSERT_TEXT(index >= 0, L"iItem >= 0");
    ASSERT(index < m_Rows.Size());
    if (index >= 0 && index < m_Rows.Size())
    {
        m_TextList.SetSelectedItem(index);
        // Set here directly, so the choice is right whether or not the text list reports a change
        // made by code.
        m_SelectedRow = index;
        m_TextList.EnsureItemVisible(index);
    }
}

// The settings hold signed integers, while display modes are unsigned; converting here lets the
// lists compare them directly.
VideoOptionList::ModeSettings VideoOptionList::ReadModeSettings()
{
    return ModeSettings{static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenWidth)),
                        static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoFullScreenHeight)),
                        static_cast<uint32_t>(Settings::GetInt(SettingIndex::VideoRefreshRate))};
}

DynamicVector<Platform::GfxDisplayMode, 1> VideoOptionList::GetAppliedModes(const D3D9& d3d9)
{
    DynamicVector<Platform::GfxDisplayMode, 1> modes;
    const D3D9DeviceSettings& applied = d3d9.GetDeviceSettings();
    const D3D9AdapterInfo* pAdapter = d3d9.GetEnum().FindAdapterInfo(applied.adapterOrdinal);
    if (pAdapter == nullptr)
    {
        return modes;
    }
    for (const Platform::GfxDisplayMode* pMode = pAdapter->displayModes.Begin(); pMode != pAdapter->displayModes.End();
         ++pMode)
    {
        if (pMode->format == applied.adapterFormat)
        {
            modes.PushBack(*pMode);
        }
    }
    return modes;
}

void VideoOptionList::ClearRows()
{
    m_Rows.Clear();
    m_TextList.RemoveAllItems();
    // Last, so that a selection change reported while the items go cannot leave an old index
    // behind.
    m_SelectedRow = -1;
}

void VideoOptionList::AddRow(const wchar_t* text, int value0, int value1)
{
    Row row;
    row.text = text;
    row.value0 = value0;
    row.value1 = value1;
    // Rows and text list items are added in pairs, so one index serves both; an item added to only
    // one of them would shift every later choice.
    m_Rows.PushBack(row);
    m_TextList.AddItem(TextListItem(text, value0, value1));
}

void VideoOptionList::FinishSelection(int matchingRow)
{
    if (matchingRow < 0)
    {
        // With 5 rows and no match this gives row 4; with no rows it gives -1 and nothing is
        // selected.
        matchingRow = m_Rows.Size() - 1;
    }
    if (matchingRow >= 0)
    {
        // Selected and scrolled into view.
        SelectRow(matchingRow);
    }
}

} // namespace Yarv
