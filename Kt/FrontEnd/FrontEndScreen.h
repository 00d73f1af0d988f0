#pragma once

#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDefs.h"

namespace Yarv
{

class FrontEnd;

// The base of every full screen: it lays itself out in a 1024 x 768 box of the main window, keeps
// the keyboard focus of its controls (Tab cycles) and, while no game runs, paints the version text.
// A screen starts its work in OnShown and stops it in OnHidden; a screen with a layout file
// registers it in RegisterDefs, which the front end calls at start-up.
class FrontEndScreen : public Window, public FocusWindow, public FocusWindowCallback, public WindowDef
{
public:
    static constexpr int LAYOUT_WIDTH = 1024;
    static constexpr int LAYOUT_HEIGHT = 768;
    static constexpr const wchar_t* VERSION_TEXT = L"Ostrel v1.01";

    FrontEndScreen(const wchar_t* name, FrontEnd& frontEnd);
    ~FrontEndScreen() override;

    virtual void PlayOpenSound();
    virtual void OnScreenChangeRequested() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual bool HasLayout() const { return false; }
    virtual void RegisterDefs(WindowDefs&) {}
    virtual void UnregisterDefs(WindowDefs&) {}

    void Show();
    void Hide();
    void SetLayoutMode(int mode) { m_LayoutMode = mode; }

    // Mode 0: a 1024 x 768 box centred in the parent (never left or above its corner); mode 1: centred
    // horizontally on the parent's middle at its top; mode 2: the parent's rectangle; any other mode:
    // the empty rectangle.
    static Rectangle LayoutRect(int mode, const Rectangle& parent);

    void OnParentRectChanged() override;
    bool OnCursorQuery(const CursorCoord&) override { return false; }
    void PostRender(const CursorCoord& position) override;
    void Load(Archive& archive) override;

protected:
    FrontEnd& GetFrontEnd() const { return m_FrontEnd; }

private:
    FrontEnd& m_FrontEnd;
    int m_LayoutMode = 0;
};

} // namespace Yarv
