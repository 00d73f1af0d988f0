#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class ScreenCheckBox;

// The look shared by many check boxes: the box's width, the text's font and offset, and the box's
// three brushes.
class ScreenCheckBoxDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int boxWidth = 0;
    int textFontId = -1;
    int textLeftOffset = 0;
    BrushRef boxBackdrop;
    BrushRef boxOverlayWhenOn;
    BrushRef boxOverlayWhenOff;
};

class ScreenCheckBoxCallback
{
public:
    virtual ~ScreenCheckBoxCallback() = default;
    virtual bool GetIsChecked(const ScreenCheckBox& checkBox) const = 0;
    virtual void Toggle(ScreenCheckBox& checkBox) = 0;
};

// A box and a text; the owner keeps the value. A release over it, or Enter or Space while it has
// the focus, toggles it. It always follows its parent.
class ScreenCheckBox : public Window, public Archivable
{
public:
    ScreenCheckBox(const wchar_t* name, const ScreenCheckBoxDef& def, ScreenCheckBoxCallback* pCallback)
        : Window(name), m_Def(def), m_pCallback(pCallback)
    {
    }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetIsChecked(bool value);
    bool GetIsChecked() const { return m_pCallback != nullptr && m_pCallback->GetIsChecked(*this); }
    void SetTextId(const wchar_t* textId) { m_Text = textId; }
    const Rectangle& GetArea() const { return m_Area; }
    void SetArea(const Rectangle& area) { m_Area = area; }

    void OnParentRectChanged() override;
    bool OnCursorUp(const CursorCoord& position, int button) override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    void AddToFocusWindow() override;
    void Render(const CursorCoord& position) override;

protected:
    void SetCheckBoxCallback(ScreenCheckBoxCallback* pCallback) { m_pCallback = pCallback; }

private:
    const ScreenCheckBoxDef& m_Def;
    ScreenCheckBoxCallback* m_pCallback;
    Rectangle m_Area;
    FixedString<256> m_Text;
};

// A check box bound to a bool setting; a toggle writes the settings file at once.
class BoolSettingCheckBox : public ScreenCheckBox, public ScreenCheckBoxCallback
{
public:
    BoolSettingCheckBox(const wchar_t* name, const ScreenCheckBoxDef& def, int settingIndex)
        : ScreenCheckBox(name, def, nullptr), m_SettingIndex(settingIndex)
    {
        SetCheckBoxCallback(this);
    }

    bool GetIsChecked(const ScreenCheckBox& checkBox) const override;
    void Toggle(ScreenCheckBox& checkBox) override;
    int GetSettingIndex() const { return m_SettingIndex; }

private:
    int m_SettingIndex;
};

} // namespace Yarv
