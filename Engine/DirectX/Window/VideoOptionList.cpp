#include "Engine/DirectX/Window/VideoOptionList.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

VideoOptionList::VideoOptionList(const wchar_t* windowName) : m_WindowName(windowName)
{
    String::Format(m_TextListName.GetStringBuffer(), L"%s_TextList", windowName);
}

void VideoOptionList::SelectRow(int index)
{
    ASSERT_TEXT(index >= 0, L"iItem >= 0");
    ASSERT(index < m_Rows.Size());
    if (index >= 0 && index < m_Rows.Size())
    {
        m_SelectedRow = index;
    }
}

void VideoOptionList::ClearRows()
{
    m_Rows.Clear();
    m_SelectedRow = -1;
}

void VideoOptionList::AddRow(const wchar_t* text, int value0, int value1)
{
    Row row;
    row.text = text;
    row.value0 = value0;
    row.value1 = value1;
    m_Rows.PushBack(row);
}

void VideoOptionList::FinishSelection(int matchingRow)
{
    if (matchingRow < 0)
    {
        matchingRow = m_Rows.Size() - 1;
    }
    if (matchingRow >= 0)
    {
        // Selected and scrolled into view.
        SelectRow(matchingRow);
    }
}

} // namespace Yarv
