/*
 * Places a text list from its layout block, at its area's offset inside the parent, until code
 * gives it an origin of its own.
 */
#include "Kt/Window/ScreenTextList.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

ScreenTextList::ScreenTextList(const wchar_t* name, Kind kind)
    : TextList(name, true, true, kind == Kind::CHAT ? FontID::ChatListItem : FontID::ListItem)
{
}

void ScreenTextList::Load(Archive& archive)
{
    archive.ReadRect(L"area", m_Area);
    // Starts from the current spacing, so a read that leaves the value alone changes nothing.
    int itemGap = GetLineSpacing();
    archive.ReadInt(L"itemGap", itemGap);
    SetLineSpacing(itemGap);
}

void ScreenTextList::Save(Archive&) const
{
    ASSERT(false);
}

void ScreenTextList::SetPosition(const Point& origin)
{
    SetRect(OffsetArea(m_Area, origin.x, origin.y));
    // One way: from here on, moves of the parent no longer move the list.
    m_FollowsParent = false;
}

void ScreenTextList::OnParentRectChanged()
{
    if (m_FollowsParent && HasParent())
    {
        const Rectangle& parent = GetParent()->GetRect();
        SetRect(OffsetArea(m_Area, parent.m_Left, parent.m_Top));
    }
}

} // namespace Yarv
