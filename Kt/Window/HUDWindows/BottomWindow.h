#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Window/Window.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/Support/UserInputActionButton.h"

namespace Yarv
{

class WindowDefs;

// The bar along the bottom edge of the screen during a game, centred, of the size its layout
// "BottomBar.window" gives: the race's bottom backdrop and overlay around the value lines of the
// sub-selected entity. It holds no game state; every frame it reads the selection.
class BottomWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"BottomBar";

    BottomWindow();
    ~BottomWindow() override;
    BottomWindow(const BottomWindow&) = delete;
    BottomWindow& operator=(const BottomWindow&) = delete;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void OnParentRectChanged() override;
    void Render(const CursorCoord& cursor) override;
    void PostRender(const CursorCoord& cursor) override;

    void RebuildActionGrid();
    // The hot keys of the grid's slots: the slot's left or right action, as a key binding.
    void ClickActionGridButton(int column, int row, bool isLeft);

    BottomUserInputGridWindow& GetUserInputGridWindow() { return m_UserInputGridWindow; }
    // The button of the action; null when the bar has none.
    const UserInputActionButton* FindActionButton(UserInputID::Enum action) const;

    const IntSize& GetSize() const { return m_Size; }
    const BottomEntityInfoWindow& GetEntityInfoWindow() const { return m_EntityInfoWindow; }

private:
    IntSize m_Size;
    BottomUserInputGridWindow m_UserInputGridWindow;
    // Rename, scuttle, ping, faster, slower and automatic module placement, in layout order.
    static constexpr int ACTION_BUTTON_COUNT = 6;
    UserInputActionButton m_ActionButtons[ACTION_BUTTON_COUNT];
    BottomEntityInfoWindow m_EntityInfoWindow;
};

} // namespace Yarv
