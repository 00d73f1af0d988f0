/*
 * Turns key presses into actions on the current page and draws that page as a text list. A typed
 * character becomes a position through the key table, and the entry there is selected; when the
 * entry is itself a page, its Select makes it the current one. Render uses the same table the
 * other way round to show each entry's key, so both directions stay in step.
 */
#include "Engine/Debug/DebugMenu2.h"

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/Window.h"
#include "Engine/String/String.h"
#include "Engine/Window/KeyboardEventInfo.h"

namespace Yarv
{

namespace
{

// The position in this table is the entry's index on the page: 'a' is 0, 'A' is 26, '0' is 52 and
// '9' is 61.
constexpr wchar_t KEY_TABLE[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The array also holds the terminating zero, hence one element more than there are keys.
static_assert(sizeof(KEY_TABLE) / sizeof(KEY_TABLE[0]) == DebugMenu2::KEY_COUNT + 1);

} // namespace

void DebugMenuItem2::GetTextColor(Color& color) const
{
    color = Color(NAMED_COLOR_WHITE);
}

void DebugMenuItem2::GetDynamicText(FixedString<256>& text) const
{
    // An entry without a name supplies its own text.
    ASSERT(false);
    // Render reuses one buffer for all entries, so without this the previous entry's text would
    // show again.
    text = L"";
}

void DebugMenuItem2::GetText(FixedString<256>& text) const
{
    if (m_Name != nullptr)
    {
        text = m_Name;
        return;
    }
    GetDynamicText(text);
}

void DebugMenuPage::Select(bool)
{
    m_pMenu->SelectPage(this);
}

void DebugMenuPage::GetDynamicTitle(FixedString<256>& title) const
{
    ASSERT(false);
    title = L"";
}

// Name and title come from the same constructor argument, so a page built without a name needs
// both GetDynamicText, for its line as an entry, and GetDynamicTitle, for its heading.
void DebugMenuPage::GetTitle(FixedString<256>& title) const
{
    if (m_Title != nullptr)
    {
        title = m_Title;
        return;
    }
    GetDynamicTitle(title);
}

void BoolDebugMenuItem::GetTextColor(Color& color) const
{
    color = Color(m_Value ? NAMED_COLOR_GREEN : NAMED_COLOR_LIGHT_GRAY);
}

void BoolDebugMenuItem::GetDynamicText(FixedString<256>& text) const
{
    String::Format(StringBuffer(text.GetText(), 256), L"%-*s %s", LABEL_WIDTH, m_Label, m_Value ? L"true" : L"false");
}

void DebugMenu2::SelectPage(DebugMenuPage* pPage)
{
    // A parent once set is kept, whichever page opens this one later. The last test stops a page
    // from becoming its own parent. The way back through ',' passes here too, so the rule also
    // applies to the page returned to.
    if (pPage->GetParent() == nullptr && pPage->TakesOpenerAsParent() && pPage != m_pCurrentPage)
    {
        pPage->SetParent(m_pCurrentPage);
    }
    m_pCurrentPage = pPage;
}

wchar_t DebugMenu2::GetKeyOfIndex(int index)
{
    return index >= 0 && index < KEY_COUNT ? KEY_TABLE[index] : L' ';
}

int DebugMenu2::GetIndexOfKey(wchar_t key)
{
    for (int i = 0; i < KEY_COUNT; ++i)
    {
        if (KEY_TABLE[i] == key)
        {
            return i;
        }
    }
    return -1;
}

bool DebugMenu2::OnKeyboardEvent(const KeyboardEventInfo& event)
{
    if (!m_IsOpen || m_pCurrentPage == nullptr)
    {
        return false;
    }
    // Keys that type no character do nothing here but are still taken, so they do not reach the
    // game.
    if (event.GetKey() != Key::CHARCODE)
    {
        return true;
    }
    const wchar_t character = event.GetCharCode();
    if (character == L',')
    {
        if (m_pCurrentPage->GetParent() != nullptr)
        {
            SelectPage(m_pCurrentPage->GetParent());
        }
        else
        {
            Close();
        }
        return true;
    }
    const int index = GetIndexOfKey(character);
    if (index >= 0 && index < m_pCurrentPage->GetItemCount())
    {
        m_pCurrentPage->GetItem(index)->Select(!Platform::IsKeyDown(Platform::VirtualKey::LEFT));
    }
    return true;
}

void DebugMenu2::Render()
{
    if (m_IsOpen)
    {
        DebugTextRender::StringInfoVector list;
        DebugTextRender::AddWhiteString(list, L"%40s", L"");
        if (m_pCurrentPage == nullptr)
        {
            DebugTextRender::AddColoredString(list, Color(NAMED_COLOR_RED), L"No Debug Menu Page Available");
        }
        else
        {
            FixedString<256> text;
            m_pCurrentPage->GetTitle(text);
            DebugTextRender::AddColoredString(list, Color(NAMED_COLOR_YELLOW), L"    %s", text.GetText());
            DebugTextRender::AddWhiteString(list, L"");
            for (int i = 0; i < m_pCurrentPage->GetItemCount(); ++i)
            {
                const DebugMenuItem2& item = *m_pCurrentPage->GetItem(i);
                Color color;
                item.GetTextColor(color);
                item.GetText(text);
                DebugTextRender::AddColoredString(list, color, L"[%c] %s", GetKeyOfIndex(i), text.GetText());
            }
            if (m_pCurrentPage->GetParent() != nullptr)
            {
                // The way back shows the parent's text as an entry, not its title.
                m_pCurrentPage->GetParent()->GetText(text);
                DebugTextRender::AddWhiteString(list, L"");
                DebugTextRender::AddWhiteString(list, L"[<] %s", text.GetText());
            }
        }
        DebugTextRender::AddWhiteString(list, L"");
        DebugTextRender::RenderList(5, 5, list, DebugTextRender::ALIGN_TOP_LEFT);
    }
    // Entries are updated while the menu is closed too, as long as a page is current.
    if (m_pCurrentPage != nullptr)
    {
        for (int i = 0; i < m_pCurrentPage->GetItemCount(); ++i)
        {
            m_pCurrentPage->GetItem(i)->Update();
        }
    }
}

} // namespace Yarv
