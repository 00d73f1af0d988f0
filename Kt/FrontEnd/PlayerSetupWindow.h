#pragma once

#include "Kt/FrontEnd/PlayerThemePickerWindow.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{

class Brush;
class EntitySystem;
class PlayerSetup;
class WindowDefs;
struct PlayerSetupSlot;

// A network lobby's say over the seats: whose they are and who decides a change.
class PlayerSetupWindowCallback
{
public:
    // The network player id of this machine's player; 0 while it has none.
    virtual int32_t GetConnectedNetworkPlayerId() const = 0;
    // A changed copy of a seat, for the host to decide on; the window changes nothing itself.
    virtual void RequestSlotChange(int slot, const PlayerSetupSlot& changed) = 0;

protected:
    ~PlayerSetupWindowCallback() = default;
};

// The lobby's seats, one row each: the player's name, then buttons for the seat's status (human,
// computer, closed), the computer's difficulty, the team, the theme and colour, the race and, in a
// network lobby, whether a human is ready to start. A press steps the field forward, the second
// cursor button back; the theme button instead opens the theme picker the ten rows share, in which a
// colour another human shows is greyed. Only what the seat's edit rules allow can be changed; a seat
// the map does not hold is not shown. Alone the window changes the setup itself; in a network lobby
// every change goes to the host as a request through the callback, and the rows show what the host
// decided.
class PlayerSetupWindow : public ScreenWindow, public ScreenButtonCallback
{
public:
    enum Column
    {
        COLUMN_STATUS,
        COLUMN_DIFFICULTY,
        COLUMN_TEAM,
        COLUMN_THEME,
        COLUMN_RACE,
        COLUMN_READY,
        COLUMN_COUNT,
    };

    PlayerSetupWindow(const wchar_t* name, PlayerSetup& playerSetup, const EntitySystem& entitySystem);
    ~PlayerSetupWindow() override;

    void Load(Archive& archive) override;
    void OnRectChanged() override;
    void Render(const CursorCoord& position) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;
    bool IsWindowEnabled(const Window* pChild) const override;

    // A network lobby's callback; null for a game on this machine alone.
    void SetCallback(PlayerSetupWindowCallback* pCallback) { m_pCallback = pCallback; }
    // The theme picker's layout goes with the window's owner; the picker is shown as a child of the
    // owning screen, above everything else.
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);
    void AddDialogsTo(Window& parent);
    void RemoveDialogsFrom(Window& parent);
    PlayerThemePickerWindow& GetThemePicker() { return m_ThemePicker; }

    // Shows the setup's seats again (after the setup was replaced).
    void Refresh();
    ScreenButton& GetButton(int slot, Column column);
    // The text a field shows; empty for a field the seat does not show.
    std::wstring GetFieldText(int slot, Column column) const;
    // One step of a field, as a press does; false when the rules do not allow it. The theme
    // column's press opens the theme picker for the seat and changes nothing yet.
    bool StepField(int slot, Column column, int step);
    // What the theme picker's accept does for a seat: the theme and the colour are asked for (or,
    // alone, taken; the seat holding the colour gets this seat's in exchange). False when the rules
    // do not allow it.
    bool PickTheme(int slot, int themeIndex, int colorIndex);
    // Whether the picker offers a colour to a seat: a colour no seat holds, or the first seat
    // holding it is not a human's (a computer's colour is swapped), or is the seat itself.
    bool IsColorAvailable(int slot, int colorIndex) const;
    // The theme button's picture: the seat's theme in its race's theme group (the default group for
    // a random race); null when the group does not exist.
    const Brush* GetThemeIcon(int slot) const;

private:
    class FieldButton;
    // One seat as the shared theme picker's owner.
    class ThemeRow : public PlayerThemePickerWindowCallback
    {
    public:
        ThemeRow(PlayerSetupWindow& owner, int slot) : m_Owner(owner), m_Slot(slot) {}
        void GetCurrent(int& themeIndex, int& colorIndex) const override;
        void OnPicked(int themeIndex, int colorIndex) override;
        bool IsColorAvailable(int colorIndex) const override { return m_Owner.IsColorAvailable(m_Slot, colorIndex); }

    private:
        PlayerSetupWindow& m_Owner;
        int m_Slot;
    };

    bool IsFieldShown(int slot, Column column) const;
    bool IsFieldEditable(int slot, Column column) const;
    Rectangle GetRowArea(int slot) const;
    int32_t GetConnectedNetworkPlayerId() const;
    bool ApplyStep(int slot, Column column, int step);

    PlayerSetup& m_PlayerSetup;
    const EntitySystem& m_EntitySystem;
    PlayerSetupWindowCallback* m_pCallback = nullptr;
    ScreenButtonInternals m_ButtonLook{false};
    int m_RowHeight = 32;
    int m_NameWidth = 200;
    int m_ColumnWidths[COLUMN_COUNT] = {};
    int m_NameFont = -1;
    std::vector<std::unique_ptr<FieldButton>> m_Buttons;
    std::vector<std::unique_ptr<ThemeRow>> m_ThemeRows;
    PlayerThemePickerWindow m_ThemePicker;
};

} // namespace Yarv
