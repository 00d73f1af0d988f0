/*
 * Keeps the program's single source of widget looks, with a plain fallback for programs that
 * install none. The first Get makes the object, from the installed creator or else the fallback,
 * and later calls return that same object until Destroy. The creator is read only at that moment,
 * so it has to be installed before anything calls Get.
 */
#include "Engine/Window/WindowImpl.h"

#include "Engine/Render/Font/Font.h"

namespace Yarv
{

namespace
{

// Stands in where no game installed its implementation: no brushes, no drawing, zeros.
class PlainWindowImpl final : public WindowImpl
{
public:
    PlainWindowImpl()
    {
        // A 1-pixel-long picture keeps the scroll bar's shortest thumb meaningful.
        m_Brush.SetStatePixelBox(BrushState::NORMAL, Rectangle(0, 0, 1, 1));
    }

    void LoadDefs(WindowDefs&) override {}
    void UnloadDefs(WindowDefs&) override {}
    const WindowDef* GetScreenButtonDef() const override { return nullptr; }
    void PaintButton(const Button&) override {}
    void ReservedOperation0() override {}
    void ReservedOperation1() override {}
    const Brush* GetScrollBarBackdropBrush(int) const override { return &m_Brush; }
    const Brush* GetScrollBarThumbBrush(int, bool) const override { return &m_Brush; }
    const Brush* GetScrollBarThumbOverlayBrush(int, bool) const override { return &m_Brush; }
    void PaintScrollBar(const ScrollBar&, bool, const Rectangle&, const Rectangle&, const Rectangle&) override {}
    // No border is taken off: the content area is the whole widget.
    void GetTextEntryContentArea(Rectangle& out, const Rectangle& area) const override { out = area; }
    float GetCaretBlinkRate() const override { return 1.0f; }
    int GetCaretWidth() const override { return 1; }
    void PaintTextEntry(const TextEntry&) override {}
    const wchar_t* GetPasswordCharacter() const override { return L"*"; }
    void GetTextListItemTextFormat(TextFormat& out, const TextListItem&) const override { out = TextFormat(); }
    void PaintTextListItem(const TextList&, int, const Rectangle&) override {}
    void PaintTextListBackdrop(const TextList&, const Rectangle&) override {}
    void ApplyTextListDefaults(TextList&) override {}
    // The rectangle is both input and output, so leaving it alone makes the whole list its content
    // area.
    void GetTextListContentArea(Rectangle&) const override {}
    Brush::Margins GetTextListBackdropContentMargins() const override { return Brush::Margins(); }
    int GetTextListItemTextOffsetFromLeft() const override { return 0; }

private:
    Brush m_Brush;
};

WindowImpl::Creator s_Creator = nullptr;
WindowImpl* s_pImpl = nullptr;

} // namespace

WindowImpl& WindowImpl::Get()
{
    if (s_pImpl == nullptr)
    {
        s_pImpl = s_Creator != nullptr ? s_Creator() : new PlainWindowImpl();
    }
    return *s_pImpl;
}

void WindowImpl::SetCreator(Creator creator)
{
    // An object already made stays in use; the new creator counts from the next Get after Destroy.
    // Null brings the plain one back.
    s_Creator = creator;
}

void WindowImpl::Destroy()
{
    // Deleting null does nothing, so this may run before any Get. References handed out earlier
    // end here.
    delete s_pImpl;
    s_pImpl = nullptr;
}

} // namespace Yarv
