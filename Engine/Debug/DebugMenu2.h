#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class DebugMenu2;
class KeyboardEventInfo;

// One entry of a page of the developer menu: it performs something when its key is pressed, or
// opens another page. A named entry shows its name; an unnamed one supplies its text each frame.
class DebugMenuItem2
{
public:
    // The width of the label column of "%-*s" entry texts.
    static constexpr int LABEL_WIDTH = 30;

    explicit DebugMenuItem2(const wchar_t* name) : m_Name(name) {}
    virtual ~DebugMenuItem2() = default;
    DebugMenuItem2(const DebugMenuItem2&) = delete;
    DebugMenuItem2& operator=(const DebugMenuItem2&) = delete;

    virtual void GetTextColor(Color& color) const;
    // forward is false while the Left arrow key is held.
    virtual void Select(bool forward) = 0;
    // Every frame while the entry's page is current.
    virtual void Update() {}
    virtual void GetDynamicText(FixedString<256>& text) const;

    void GetText(FixedString<256>& text) const;
    const wchar_t* GetName() const { return m_Name; }

private:
    const wchar_t* m_Name;
};

// An entry that opens a page of entries. The page does not own its entries.
class DebugMenuPage : public DebugMenuItem2
{
public:
    DebugMenuPage(DebugMenu2& menu, const wchar_t* name) : DebugMenuItem2(name), m_pMenu(&menu), m_Title(name) {}

    void Select(bool forward) override;
    virtual void GetDynamicTitle(FixedString<256>& title) const;
    void GetTitle(FixedString<256>& title) const;

    void AddItem(DebugMenuItem2* pItem) { m_Items.PushBack(pItem); }
    DebugMenuItem2* GetItem(int index) const { return m_Items[index]; }
    int GetItemCount() const { return m_Items.Size(); }
    void RemoveAllItems() { m_Items.Clear(); }

    // A page opened the first time remembers the page it was opened from, unless told not to.
    void SetTakesOpenerAsParent(bool takesOpener) { m_TakesOpenerAsParent = takesOpener; }
    bool TakesOpenerAsParent() const { return m_TakesOpenerAsParent; }
    DebugMenuPage* GetParent() const { return m_pParent; }
    void SetParent(DebugMenuPage* pParent) { m_pParent = pParent; }

private:
    DebugMenu2* m_pMenu;
    const wchar_t* m_Title;
    bool m_TakesOpenerAsParent = true;
    DebugMenuPage* m_pParent = nullptr;
    DynamicVector<DebugMenuItem2*, 1> m_Items;
};

// A developer switch: "label  true/false", green while on.
class BoolDebugMenuItem : public DebugMenuItem2
{
public:
    explicit BoolDebugMenuItem(const wchar_t* label) : DebugMenuItem2(nullptr), m_Label(label) {}

    void GetTextColor(Color& color) const override;
    void Select(bool) override { m_Value = !m_Value; }
    void GetDynamicText(FixedString<256>& text) const override;

    bool GetValue() const { return m_Value; }
    void SetValue(bool value) { m_Value = value; }
    void Toggle() { m_Value = !m_Value; }
    const wchar_t* GetLabel() const { return m_Label; }

private:
    const wchar_t* m_Label;
    bool m_Value = false;
};

// The developer menu: a current page of up to 62 entries, each chosen by one character ('a' to
// 'z', 'A' to 'Z', '0' to '9'); ',' goes back to the page it was opened from, or closes the menu
// on a page without one. While open it takes every keyboard event before the game.
class DebugMenu2
{
public:
    static constexpr int KEY_COUNT = 62;

    DebugMenu2() = default;
    virtual ~DebugMenu2() = default;
    DebugMenu2(const DebugMenu2&) = delete;
    DebugMenu2& operator=(const DebugMenu2&) = delete;

    bool IsOpen() const { return m_IsOpen; }
    void Toggle() { m_IsOpen = !m_IsOpen; }
    void Close() { m_IsOpen = false; }
    void SelectPage(DebugMenuPage* pPage);
    DebugMenuPage* GetCurrentPage() const { return m_pCurrentPage; }

    // Draws the current page while open (only while a frame is drawn), then updates its entries.
    void Render();
    bool OnKeyboardEvent(const KeyboardEventInfo& event);

    // The character of an entry's position; a blank beyond the table.
    static wchar_t GetKeyOfIndex(int index);
    // The position a character chooses; -1 for a character outside the table.
    static int GetIndexOfKey(wchar_t key);

private:
    bool m_IsOpen = false;
    DebugMenuPage* m_pCurrentPage = nullptr;
};

} // namespace Yarv
