#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Button.h"
#include "Kt/Window/DialogWindow.h"

#include <memory>
#include <vector>

namespace Yarv
{

class GamePadEvent;
class WindowDefs;

// The look every theme button of one owner shares: the brushes under and over the picture when the
// button is the chosen one and when it is not, and how far the picture is moved (and moved again
// while the button is chosen or held down).
class PlayerThemeButtonDef : public WindowDef
{
public:
    static constexpr const wchar_t* DEF_NAME = L"PlayerThemeButton";

    void Load(Archive& archive) override;

    BrushRef underlayOn;
    BrushRef underlayOff;
    BrushRef overlayOn;
    BrushRef overlayOff;
    Point themeOffset;
    Point themeOffsetWhenButtonDown;
};

class PlayerThemeButtonCallback
{
public:
    virtual ~PlayerThemeButtonCallback() = default;
    // The picture to draw; null draws none.
    virtual const Brush* GetThemeBrush() const = 0;
    virtual Color GetThemeColor() const = 0;
    virtual bool IsSelected() const = 0;
    virtual void OnPressed() = 0;
};

// One theme picture tinted in one colour, between an underlay and an overlay that show whether it is
// the chosen one. A click on it (or the pad's first button) presses it.
class PlayerThemeButton : public Button, public ButtonCallback
{
public:
    PlayerThemeButton(const wchar_t* name, const PlayerThemeButtonDef& def, PlayerThemeButtonCallback& callback);

    bool OnCursorQuery(const CursorCoord& position) override;
    bool OnGamePadButton(const GamePadEvent& input) override;
    void Render(const CursorCoord& position) override;
    void OnButtonPressed(Button& button, ButtonPressType::Enum pressType) override;

    const PlayerThemeButtonCallback& GetCallback() const { return m_Callback; }

private:
    const PlayerThemeButtonDef& m_Def;
    PlayerThemeButtonCallback& m_Callback;
};

class PlayerThemePickerWindowCallback
{
public:
    virtual ~PlayerThemePickerWindowCallback() = default;
    virtual void GetCurrent(int& themeIndex, int& colorIndex) const = 0;
    virtual void OnPicked(int themeIndex, int colorIndex) = 0;
    virtual bool IsColorAvailable(int colorIndex) const = 0;
};

// The dialog in which a player picks a theme of the default group and one of the ten player colours:
// a grid of theme buttons and a grid of colour buttons. The choice is the dialog's own until it is
// accepted; only then does its owner hear of it.
class PlayerThemePickerWindow : public FixedTitleDialogWindow
{
public:
    static constexpr const wchar_t* DEF_NAME = L"PlayerThemePickerDialog";
    static constexpr int COLOR_COUNT = 10;

    PlayerThemePickerWindow();
    ~PlayerThemePickerWindow() override;

    // The owner that is asked and told; set before opening.
    void SetCallback(PlayerThemePickerWindowCallback* pCallback) { m_pCallback = pCallback; }
    PlayerThemePickerWindowCallback* GetCallback() const { return m_pCallback; }
    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);

    bool GetIsAcceptButtonEnabled() const override { return true; }
    bool OnAccept() override;
    void OnOpened() override;
    void Load(Archive& archive) override;
    void OnParentRectChanged() override;
    int GetSelectedThemeIndex() const { return m_SelectedThemeIndex; }
    int GetSelectedColorIndex() const { return m_SelectedColorIndex; }
    int GetThemeButtonCount() const { return static_cast<int>(m_ThemeButtons.size()); }
    int GetColorButtonCount() const { return static_cast<int>(m_ColorButtons.size()); }
    PlayerThemeButton& GetThemeButton(int index) { return *m_ThemeButtons[static_cast<size_t>(index)]; }
    PlayerThemeButton& GetColorButton(int index) { return *m_ColorButtons[static_cast<size_t>(index)]; }

    // A grid's places: count buttons of the size from the origin, maxRowCount to a row.
    struct Grid
    {
        Point size;
        Point stride;
        Point topLeftOffset;
        int maxRowCount = 1;

        Rectangle GetButtonArea(const Point& origin, int index) const;
    };

private:
    class CustomPlayerThemeButton;
    class CustomPlayerColorButton;

    // Drops the buttons, then makes them again from the owner's current choice, placed in the box.
    void Build();
    void DestroyButtons();

    PlayerThemePickerWindowCallback* m_pCallback = nullptr;
    std::vector<std::unique_ptr<PlayerThemeButton>> m_ThemeButtons;
    std::vector<std::unique_ptr<PlayerThemeButton>> m_ColorButtons;
    int m_SelectedThemeIndex = 0;
    int m_SelectedColorIndex = 0;
    PlayerThemeButtonDef m_ButtonDef;
    Grid m_ThemeGrid;
    Grid m_ColorGrid;
};

} // namespace Yarv
