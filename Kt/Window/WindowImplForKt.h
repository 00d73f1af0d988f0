#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowImpl.h"

namespace Yarv
{

// The screen buttons' shared look: how far icon and text move while held, and the text colour of a
// disabled button.
class ScreenButtonDef : public WindowDef
{
public:
    void Load(Archive& archive) override;

    Point offsetWhenPressed;
    Color textColorWhenDisabled;
};

// The game's look of the engine's standard controls, read from the layout file "Common.window":
// text entries, text lists, screen buttons and the two kinds of scroll bar. Until the file is read
// every value is zero and every brush empty, and the controls draw without them.
class WindowImplForKt final : public WindowImpl
{
public:
    static constexpr const wchar_t* FILE_NAME = L"Common";

    struct TextEntryDef : public Archivable
    {
        int caretWidth = 0;
        int selectionAreaShrinkWidth = 0;
        BrushRef backdropBrush;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    struct TextListDef : public Archivable
    {
        int itemTextOffsetFromLeft = 0;
        int contentMarginTop = 0;
        int contentMarginBottom = 0;
        int contentMarginLeft = 0;
        int contentMarginRight = 0;
        int scrollBarWidth = 0;
        int scrollWheelPositionMovement = 0;
        BrushRef backdropBrush;
        BrushRef itemSelectedBackdropBrush;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    struct ScrollBarDef : public Archivable
    {
        BrushRef backdrop;
        BrushRef thumb;
        BrushRef thumbDragging;
        BrushRef thumbOverlay;
        BrushRef thumbOverlayDragging;
        BrushRef beginArrow;
        BrushRef endArrow;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    struct ImplDef : public WindowDef
    {
        TextEntryDef textEntryDef;
        TextListDef textListDef;
        ScreenButtonDef screenButtonDef;
        ScrollBarDef horizontalScrollBarDef;
        ScrollBarDef verticalScrollBarDef;
        void Load(Archive& archive) override;
    };

    static WindowImpl* Create() { return new WindowImplForKt(); }

    void LoadDefs(WindowDefs& defs) override;
    void UnloadDefs(WindowDefs& defs) override;
    const WindowDef* GetScreenButtonDef() const override { return &m_Def.screenButtonDef; }
    const ScreenButtonDef& GetScreenButtonLook() const { return m_Def.screenButtonDef; }
    void PaintButton(const Button& button) override;
    void ReservedOperation0() override;
    void ReservedOperation1() override;
    const Brush* GetScrollBarBackdropBrush(int orientation) const override;
    const Brush* GetScrollBarThumbBrush(int orientation, bool isDragging) const override;
    const Brush* GetScrollBarThumbOverlayBrush(int orientation, bool isDragging) const override;
    void PaintScrollBar(const ScrollBar& scrollBar, bool isDragging, const Rectangle& thumbArea,
                        const Rectangle& beginArrowArea, const Rectangle& endArrowArea) override;
    void GetTextEntryContentArea(Rectangle& out, const Rectangle& area) const override;
    float GetCaretBlinkRate() const override { return 1.0f; }
    int GetCaretWidth() const override { return m_Def.textEntryDef.caretWidth; }
    void PaintTextEntry(const TextEntry& textEntry) override;
    const wchar_t* GetPasswordCharacter() const override { return L"*"; }
    void GetTextListItemTextFormat(TextFormat& out, const TextListItem& item) const override;
    void PaintTextListItem(const TextList& list, int index, const Rectangle& area) override;
    void PaintTextListBackdrop(const TextList& list, const Rectangle& area) override;
    void ApplyTextListDefaults(TextList& list) override;
    void GetTextListContentArea(Rectangle& area) const override;
    Brush::Margins GetTextListBackdropContentMargins() const override;
    int GetTextListItemTextOffsetFromLeft() const override { return m_Def.textListDef.itemTextOffsetFromLeft; }
    const Brush* GetScrollBarBeginArrowBrush(int orientation) const;
    const Brush* GetScrollBarEndArrowBrush(int orientation) const;

    const ImplDef& GetDef() const { return m_Def; }

private:
    const ScrollBarDef& GetScrollBarDef(int orientation) const;

    ImplDef m_Def;
    // What a scroll bar measures itself by while Common.window names no backdrop.
    Brush m_EmptyBrush;
};

} // namespace Yarv
