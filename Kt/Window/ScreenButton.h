#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Button.h"

namespace Yarv
{

class ScreenButton;

// A screen button's layout: its area (unless the look is shared by several buttons), font,
// where icon and text start, and the brushes under and over it.
class ScreenButtonInternals : public Archivable
{
public:
    explicit ScreenButtonInternals(bool readsArea) : readsArea(readsArea) {}
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool readsArea;
    Rectangle area;
    int fontId = -1;
    int iconOffsetFromLeft = 0;
    int textOffsetFromLeft = 0;
    BrushRef underlay;
    BrushRef overlay;
};

class ScreenButtonCallback
{
public:
    virtual ~ScreenButtonCallback() = default;
    virtual void OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum pressType) = 0;
};

// The game's push button: the engine button with a layout, an underlay and an overlay drawn in the
// button's state, an optional icon and text that shift while the button is held, and a disabled
// text colour. Every brush of the button takes its state from the whole button, so the icon looks
// hovered while the cursor is anywhere on the button. Presses go to the owner's callback.
class ScreenButton : public Button, public ButtonCallback, public Archivable
{
public:
    ScreenButton(const wchar_t* name, ScreenButtonCallback* pCallback);

    virtual const wchar_t* GetText() const = 0;
    virtual const Brush* GetIcon() const = 0;
    virtual Color GetTextColor() const { return GetAlphaColor(); }
    virtual Color GetIconColor() const { return GetAlphaColor(); }

    void SetCallback(ScreenButtonCallback* pCallback) { m_pCallback = pCallback; }
    void SetSharedInternals(const ScreenButtonInternals* pInternals) { m_pSharedInternals = pInternals; }
    const ScreenButtonInternals& GetInternals() const
    {
        return m_pSharedInternals != nullptr ? *m_pSharedInternals : m_OwnInternals;
    }
    void SetButtonRect(const Rectangle& rect);
    void SetPosition(const Point& origin);
    bool FollowsParent() const { return m_FollowsParent; }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void OnParentRectChanged() override;
    bool OnCursorQuery(const CursorCoord& position) override;
    void Render(const CursorCoord& position) override;
    void AddToFocusWindow() override;
    void OnButtonPressed(Button& button, ButtonPressType::Enum pressType) override;

private:
    ScreenButtonCallback* m_pCallback;
    ScreenButtonInternals m_OwnInternals{true};
    const ScreenButtonInternals* m_pSharedInternals = nullptr;
    bool m_FollowsParent = true;
};

// A button whose icon and text come from its own layout block ("icon", "text").
class FixedIconAndTextScreenButton : public ScreenButton
{
public:
    FixedIconAndTextScreenButton(const wchar_t* name, ScreenButtonCallback* pCallback) : ScreenButton(name, pCallback)
    {
    }

    void Load(Archive& archive) override;
    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override { return m_Icon.GetBrush(); }
    void SetIconName(const wchar_t* name) { m_Icon.SetName(name); }
    void SetTextId(const wchar_t* textId) { m_Text = textId; }

private:
    BrushRef m_Icon;
    FixedString<256> m_Text;
};

} // namespace Yarv
