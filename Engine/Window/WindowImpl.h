#pragma once

#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Brush.h"

namespace Yarv
{

class Button;
class ScrollBar;
class TextEntry;
class TextList;
class TextListItem;
class WindowDef;
class WindowDefs;
struct TextFormat;

// The engine's widgets know nothing of the game's art: every default, brush and drawing decision
// that depends on the game's look goes through this one hook, which the game implements. Without
// an implementation of the game's (a tool, an engine test) a plain one stands in that draws nothing
// and answers zeros.
class WindowImpl
{
public:
    using Creator = WindowImpl* (*)();

    virtual ~WindowImpl() = default;

    // The program's implementation, made on first use by the creator the game installed.
    static WindowImpl& Get();
    static void SetCreator(Creator creator);
    // Destroys the implementation (program exit, tests).
    static void Destroy();

    virtual void LoadDefs(WindowDefs& defs) = 0;
    virtual void UnloadDefs(WindowDefs& defs) = 0;
    virtual const WindowDef* GetScreenButtonDef() const = 0;
    virtual void PaintButton(const Button& button) = 0;
    // Two operations of the interface nothing calls; kept so the slots stay where callers expect.
    virtual void ReservedOperation0() = 0;
    virtual void ReservedOperation1() = 0;
    // orientation: 0 horizontal, 1 vertical. Never null.
    virtual const Brush* GetScrollBarBackdropBrush(int orientation) const = 0;
    virtual const Brush* GetScrollBarThumbBrush(int orientation, bool isDragging) const = 0;
    // Never null when not dragging: its Normal picture's length is the shortest thumb.
    virtual const Brush* GetScrollBarThumbOverlayBrush(int orientation, bool isDragging) const = 0;
    virtual void PaintScrollBar(const ScrollBar& scrollBar, bool isDragging, const Rectangle& thumbArea,
                                const Rectangle& beginArrowArea, const Rectangle& endArrowArea) = 0;
    virtual void GetTextEntryContentArea(Rectangle& out, const Rectangle& area) const = 0;
    virtual float GetCaretBlinkRate() const = 0;
    virtual int GetCaretWidth() const = 0;
    virtual void PaintTextEntry(const TextEntry& textEntry) = 0;
    virtual const wchar_t* GetPasswordCharacter() const = 0;
    virtual void GetTextListItemTextFormat(TextFormat& out, const TextListItem& item) const = 0;
    virtual void PaintTextListItem(const TextList& list, int index, const Rectangle& area) = 0;
    virtual void PaintTextListBackdrop(const TextList& list, const Rectangle& area) = 0;
    virtual void ApplyTextListDefaults(TextList& list) = 0;
    virtual void GetTextListContentArea(Rectangle& area) const = 0;
    virtual Brush::Margins GetTextListBackdropContentMargins() const = 0;
    virtual int GetTextListItemTextOffsetFromLeft() const = 0;
};

} // namespace Yarv
