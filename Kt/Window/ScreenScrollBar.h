#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/ScrollBar.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

class ScreenScrollBar;

// The look shared by labelled scroll bars: the label's font and width.
class ScreenScrollBarDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int labelFontId = -1;
    int labelWidth = 0;
};

class ScreenScrollBarCallback
{
public:
    virtual ~ScreenScrollBarCallback() = default;
    virtual void OnScreenScrollBarChanged(ScreenScrollBar& screenScrollBar) = 0;
};

// A label and a horizontal scroll bar holding a value in a range (the options' sliders).
class ScreenScrollBar : public ScreenWindow, public ScrollBarCallback
{
public:
    ScreenScrollBar(const wchar_t* name, const ScreenScrollBarDef& def);
    ~ScreenScrollBar() override;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetCallback(ScreenScrollBarCallback* pCallback) { m_pCallback = pCallback; }
    void SetRange(int minimum, int maximum, int value);
    int GetValue() const { return m_ScrollBar.GetPosition(); }
    ScrollBar& GetScrollBar() { return m_ScrollBar; }
    void SetTextId(const wchar_t* textId) { m_Text = textId; }

    void OnRectChanged() override;
    void OnScrollBarPositionChanged(ScrollBar& scrollBar) override;
    void Render(const CursorCoord& position) override;

private:
    const ScreenScrollBarDef& m_Def;
    FixedString<256> m_Text;
    ScrollBar m_ScrollBar;
    ScreenScrollBarCallback* m_pCallback = nullptr;
};

} // namespace Yarv
