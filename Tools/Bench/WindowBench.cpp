/*
 * Measures painting a fixed grid of buttons, check boxes and scroll bars through the global window
 * painter. A BenchScreen, built before the timed loop, registers brushes, lays the controls out
 * under a root window and gives the painter its own device. Each iteration then renders from the
 * root between BeginRender and EndRender. The brush system and painter are global, so the screen's
 * destructor resets both.
 */
#include "Engine/Core/Core.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenCheckBox.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

// A screen of 200 controls painted once per iteration: the windows' walk, the painter's queue and
// tables, the layered runs and the brushes' parts, on a device that only counts what reaches it
// (the painter's own work, without the graphics driver's). Target: under 1 ms a frame.

namespace
{

constexpr int CONTROL_COUNT = 200;

class BenchButton : public ScreenButton
{
public:
    BenchButton(const ScreenButtonInternals& look) : ScreenButton(L"button", nullptr) { SetSharedInternals(&look); }
    const wchar_t* GetText() const override { return L"Launch"; }
    const Brush* GetIcon() const override { return nullptr; }
};

class BenchToggles : public ScreenCheckBoxCallback
{
public:
    // Every box reads as checked, and Toggle changes nothing, so each iteration paints the same
    // state.
    bool GetIsChecked(const ScreenCheckBox&) const override { return true; }
    void Toggle(ScreenCheckBox&) override {}
};

Brush MakeBenchBrush(const wchar_t* name, int margin)
{
    Brush brush;
    brush.SetName(name);
    Brush::Margins margins;
    margins.left = margin;
    margins.right = margin;
    margins.top = margin;
    margins.bottom = margin;
    brush.SetStretchMargins(margins);
    for (int state = 0; state < BrushState::COUNT; ++state)
    {
        // Each state gets the same box, so a brush has one whichever state a control paints in.
        brush.SetStatePixelBox(state, Rectangle(0, 0, 24, 24));
    }
    return brush;
}

struct BenchScreen
{
    BenchScreen()
    {
        std::vector<Brush> brushes;
        brushes.push_back(MakeBenchBrush(L"BenchUnderlay", 0));
        brushes.push_back(MakeBenchBrush(L"BenchOverlay", 0));
        brushes.push_back(MakeBenchBrush(L"BenchBox", 0));
        g_Core.GetBrushSystem().AddBrushSet(L"Bench.brushes", std::move(brushes));
        buttonLook.fontId = FontID::ButtonLabel;
        buttonLook.underlay.SetName(L"BenchUnderlay");
        buttonLook.overlay.SetName(L"BenchOverlay");
        checkBoxLook.boxWidth = 18;
        checkBoxLook.boxBackdrop.SetName(L"BenchBox");
        checkBoxLook.boxOverlayWhenOn.SetName(L"BenchBox");
        root.SetRect(Rectangle(0, 0, 1024, 768));
        focus.SetFocusParent(&root);
        for (int i = 0; i < CONTROL_COUNT; ++i)
        {
            // Five columns and 40 rows: control 7 lands at x 400, y 19. The last row ends at 741 +
            // 18 = 759, just inside the root's 768, so a 41st row would overrun it.
            const int x = (i % 5) * 200;
            const int y = (i / 5) * 19;
            std::unique_ptr<Window> pControl;
            // Of every four controls two are buttons, one a check box and one a scroll bar: 100,
            // 50 and 50 in all.
            switch (i % 4)
            {
                case 0:
                case 1:
                    pControl = std::make_unique<BenchButton>(buttonLook);
                    break;
                case 2:
                    pControl = std::make_unique<ScreenCheckBox>(L"check", checkBoxLook, &toggles);
                    break;
                default:
                {
                    auto pBar = std::make_unique<ScrollBar>(L"bar", ScrollBar::HORIZONTAL);
                    pBar->SetRange(0, 100);
                    pBar->SetThumbRange(10);
                    pControl = std::move(pBar);
                    break;
                }
            }
            // The root gets a raw pointer; ownership stays with the controls vector.
            root.AddChild(pControl.get());
            pControl->SetRect(Rectangle(x, y, x + 180, y + 18));
            controls.push_back(std::move(pControl));
        }
        g_WindowPainter.SetDevice(&device);
        device.SetIsRecording(false);
    }

    ~BenchScreen()
    {
        g_WindowPainter.SetDevice(nullptr);
        // The root is destroyed after the controls vector, so it must drop its pointers while the
        // controls still exist.
        root.RemoveAllChildren();
        g_Core.GetBrushSystem().ShutDown();
    }

    // The looks and toggles stay declared above the controls, which are built from them: members
    // are destroyed in reverse order, so the controls go first.
    ScreenButtonInternals buttonLook{false};
    ScreenCheckBoxDef checkBoxLook;
    BenchToggles toggles;
    Window root{L"BenchScreen"};
    FocusWindow focus;
    std::vector<std::unique_ptr<Window>> controls;
    WindowPainterRecording device;
};

void BM_WindowPaintTwoHundredControls(benchmark::State& state)
{
    BenchScreen screen;
    // Taken as x and y, this lies over control 11, a scroll bar spanning 200 to 380 across and 38
    // to 56 down.
    const CursorCoord cursor{310, 40};
    for (auto _ : state)
    {
        g_WindowPainter.BeginRender(cursor, false);
        Window::Render(&screen.root, cursor);
        g_WindowPainter.EndRender();
    }
    state.counters["controls"] = CONTROL_COUNT;
}
BENCHMARK(BM_WindowPaintTwoHundredControls)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace Yarv
