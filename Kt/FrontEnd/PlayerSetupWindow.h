#pragma once

#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class EntitySystem;
class PlayerSetup;

// The lobby's seats, one row each: the player's name, then buttons for the seat's status (human,
// computer, closed), the computer's difficulty, the team, the colour and the race. A press steps the
// field forward, the second cursor button back. Only what the seat's edit rules allow can be
// changed; a seat the map does not hold is not shown.
class PlayerSetupWindow : public ScreenWindow, public ScreenButtonCallback
{
public:
    enum Column
    {
        COLUMN_STATUS,
        COLUMN_DIFFICULTY,
        COLUMN_TEAM,
        COLUMN_COLOR,
        COLUMN_RACE,
        COLUMN_COUNT,
    };

    PlayerSetupWindow(const wchar_t* name, PlayerSetup& playerSetup, const EntitySystem& entitySystem);
    ~PlayerSetupWindow() override;

    void Load(Archive& archive) override;
    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    // Shows the setup's seats again (after the setup was replaced).
    void Refresh();
    ScreenButton& GetButton(int slot, Column column);
    // The text a field shows; empty for a field the seat does not show.
    std::wstring GetFieldText(int slot, Column column) const;
    // One step of a field, as a press does; false when the rules do not allow it.
    bool StepField(int slot, Column column, int step);

private:
    class FieldButton;

    bool IsFieldShown(int slot, Column column) const;
    bool IsFieldEditable(int slot, Column column) const;
    Rectangle GetRowArea(int slot) const;

    PlayerSetup& m_PlayerSetup;
    const EntitySystem& m_EntitySystem;
    ScreenButtonInternals m_ButtonLook{false};
    int m_RowHeight = 32;
    int m_NameWidth = 200;
    int m_ColumnWidths[COLUMN_COUNT] = {};
    int m_NameFont = -1;
    std::vector<std::unique_ptr<FieldButton>> m_Buttons;
};

} // namespace Yarv
