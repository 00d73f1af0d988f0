/*
 * Declares a label split into a layout, a callback that supplies the text, and the window that
 * joins them. The layout may belong to the label or be shared, and the window reads it through
 * GetInternals in both cases. The pointers to callback and shared layout are not owned, so their
 * targets must outlive their use by the label.
 */
#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class ScreenLabel;

class ScreenLabelInternals : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Relative to the parent's top left corner, or to the origin passed to SetPosition.
    Rectangle area;
    int fontId = -1;
};

class ScreenLabelCallback
{
public:
    virtual ~ScreenLabelCallback() = default;
    // Null: nothing to draw.
    virtual const wchar_t* GetText(const ScreenLabel& label) const = 0;
    // Optional to override, unlike GetText.
    virtual Color GetTextColor(const ScreenLabel& label) const;
};

// A text in a rectangle, asked of its owner every time it draws.
class ScreenLabel : public Window, public Archivable
{
public:
    ScreenLabel(const wchar_t* name, ScreenLabelCallback* pCallback) : Window(name), m_pCallback(pCallback) {}

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Null returns the label to its own layout. The rectangle is not recomputed here; that waits
    // for SetPosition or a parent change.
    void SetSharedInternals(const ScreenLabelInternals* pInternals) { m_pSharedInternals = pInternals; }
    const ScreenLabelInternals& GetInternals() const
    {
        return m_pSharedInternals != nullptr ? *m_pSharedInternals : m_OwnInternals;
    }
    void SetPosition(const Point& origin);

    void OnParentRectChanged() override;
    void Render(const CursorCoord& position) override;

protected:
    void SetLabelCallback(ScreenLabelCallback* pCallback) { m_pCallback = pCallback; }

private:
    ScreenLabelCallback* m_pCallback;
    ScreenLabelInternals m_OwnInternals;
    const ScreenLabelInternals* m_pSharedInternals = nullptr;
    // True until SetPosition is called; while true, OnParentRectChanged recomputes the rectangle.
    bool m_FollowsParent = true;
};

// A label whose text is a string id of its own layout block ("text").
class FixedTextScreenLabel : public ScreenLabel, public ScreenLabelCallback
{
public:
    // The callback is set in the body because the ScreenLabelCallback base is constructed after
    // ScreenLabel.
    explicit FixedTextScreenLabel(const wchar_t* name) : ScreenLabel(name, nullptr) { SetLabelCallback(this); }

    void Load(Archive& archive) override;
    const wchar_t* GetText(const ScreenLabel& label) const override;
    void SetTextId(const wchar_t* textId) { m_Text = textId; }

private:
    // Holds the string id, not the shown text; the lookup happens in GetText, at each draw.
    FixedString<256> m_Text;
};

} // namespace Yarv
