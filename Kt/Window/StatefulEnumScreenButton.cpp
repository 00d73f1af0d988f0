/*
 * Keeps a button on one of N values and draws the icon and text stored for it. Load fills the
 * entries in value order; a press then moves the index by one through Wrap, which keeps it valid
 * for GetText and GetIcon, before the owner is told.
 */
#include "Kt/Window/StatefulEnumScreenButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Window/WindowDefRead.h"

namespace Yarv
{

void StatefulScreenButtonStateDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"icon", icon);
    WindowDefRead::ReadStringId(archive, L"text", text.GetText(), 256);
}

void StatefulScreenButtonStateDef::Save(Archive&) const
{
    ASSERT(false);
}

// At least one entry is made even for a count of 0 or less, so that Wrap's loops end and state 0
// has an entry.
StatefulEnumScreenButton::StatefulEnumScreenButton(const wchar_t* name, const wchar_t* const* valueNames,
                                                   int valueCount, StatefulScreenButtonCallback* pCallback)
    : ScreenButton(name, nullptr), m_ValueNames(valueNames),
      m_StateDefs(static_cast<size_t>(valueCount > 0 ? valueCount : 1)), m_pStateCallback(pCallback)
{
    SetCallback(this);
    if (m_pStateCallback != nullptr)
    {
        m_pStateCallback->OnStateChanged(*this);
    }
}

// With 3 values, -1 becomes 2 and 3 becomes 0; 7 goes through 4 to 1.
int StatefulEnumScreenButton::Wrap(int state) const
{
    const int count = GetValueCount();
    while (state < 0)
    {
        state += count;
    }
    while (state >= count)
    {
        state -= count;
    }
    return state;
}

const wchar_t* StatefulEnumScreenButton::GetText() const
{
    // An empty id still asks the string table, which answers for an unknown id.
    return g_StringSystem.GetString(m_StateDefs[static_cast<size_t>(m_State)].text);
}

const Brush* StatefulEnumScreenButton::GetIcon() const
{
    return m_StateDefs[static_cast<size_t>(m_State)].icon.GetBrush();
}

void StatefulEnumScreenButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    for (size_t i = 0; i < m_StateDefs.size(); ++i)
    {
        archive.ReadBlock(m_ValueNames[i], m_StateDefs[i]);
    }
}

void StatefulEnumScreenButton::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType)
{
    ASSERT_TEXT(&button == this, L"screenButton == this");
    m_State = Wrap(m_State + (ButtonPressType::IsPrimary(pressType) ? 1 : -1));
    if (m_pStateCallback != nullptr)
    {
        m_pStateCallback->OnStateChanged(*this);
    }
}

} // namespace Yarv
