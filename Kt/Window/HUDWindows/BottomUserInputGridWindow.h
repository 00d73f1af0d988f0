#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/Support/UserInputGrid.h"

namespace Yarv
{

class UserActionSystem;

// The action grid of the bottom bar: which actions the current selection offers, in which slot.
// Rebuilt on request (selection changes, performed actions, entity changes that alter what the
// selection can do); between rebuilds the slots keep their entries.
class BottomUserInputGridWindow : public ScreenWindow
{
public:
    explicit BottomUserInputGridWindow(UserActionSystem& actions);

    // "area", then the grid's keys.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Clears every slot and fills it again from the selection.
    void Rebuild();
    // The slot's left or right action performed as a key binding; the action, or -1 when the slot
    // holds none.
    int PerformSlotAction(int column, int row, bool isLeft);
    // The screen area of the first slot (by columns, then rows) that holds the action; all zero
    // when none does.
    Rectangle GetActionSlotArea(int action) const;

    const UserInputGrid& GetGrid() const { return m_Grid; }

    void OnRectChanged() override;
    void Render(const CursorCoord& cursor) override;
    bool OnCursorUp(const CursorCoord& cursor, int button) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;

private:
    UserActionSystem& m_Actions;
    UserInputGridDef m_GridDef;
    UserInputGrid m_Grid;
};

} // namespace Yarv
