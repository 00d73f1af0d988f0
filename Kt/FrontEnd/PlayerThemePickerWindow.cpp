/*
 * Lets the player choose a theme and a colour from two grids of buttons in a dialog. Build makes
 * the buttons from the callback's current values, on opening and when the parent's rectangle
 * changes while open. A press just stores an index in m_SelectedThemeIndex or
 * m_SelectedColorIndex; the buttons of both grids read these as they draw, so a new choice shows
 * without a rebuild. The owner hears of it when OnAccept passes the two indexes to OnPicked. The
 * callback has to be set before opening, since without one no buttons are made.
 */
#include "Kt/FrontEnd/PlayerThemePickerWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/GamePadEvent.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Player/PlayerBrushGroup.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"

namespace Yarv
{

void PlayerThemeButtonDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"underlayOn", underlayOn);
    archive.ReadSingleLine(L"underlayOff", underlayOff);
    archive.ReadSingleLine(L"overlayOn", overlayOn);
    archive.ReadSingleLine(L"overlayOff", overlayOff);
    archive.ReadIntPair(L"themeOffset", themeOffset);
    archive.ReadIntPair(L"themeOffsetWhenButtonDown", themeOffsetWhenButtonDown);
}

PlayerThemeButton::PlayerThemeButton(const wchar_t* name, const PlayerThemeButtonDef& def,
                                     PlayerThemeButtonCallback& callback)
    : Button(name, nullptr), m_Def(def), m_Callback(callback)
{
    // The button is its own press callback and passes presses on to m_Callback. For the two
    // subclasses below that is the object still under construction, so it must not be called from
    // this constructor.
    SetButtonCallback(this);
}

bool PlayerThemeButton::OnCursorQuery(const CursorCoord&)
{
    g_SoundSystem.SetHoveredWindow(this);
    return false;
}

bool PlayerThemeButton::OnGamePadButton(const GamePadEvent& input)
{
    if (input.GetButton() == 0)
    {
        Press(ButtonPressType::GAMEPAD_ACCEPT);
    }
    return true;
}

// The kind of press is ignored, so a secondary press selects just as a primary one does.
void PlayerThemeButton::OnButtonPressed(Button&, ButtonPressType::Enum)
{
    m_Callback.OnPressed();
}

void PlayerThemeButton::Render(const CursorCoord& cursor)
{
    const bool isSelected = m_Callback.IsSelected();
    PaintLayers(IsEnabledInTree(), isSelected, HasFocus(), GetRect(), GetAlpha(), cursor, m_Def.underlayOn.GetBrush(),
                m_Def.underlayOff.GetBrush(), m_Def.overlayOn.GetBrush(), m_Def.overlayOff.GetBrush(),
                m_Callback.GetThemeBrush(), m_Callback.GetThemeColor(), m_Def.themeOffset.x, m_Def.themeOffset.y,
                m_Def.themeOffsetWhenButtonDown.x, m_Def.themeOffsetWhenButtonDown.y);
}

// Theme i of the default group, in the colour chosen so far.
class PlayerThemePickerWindow::CustomPlayerThemeButton : public PlayerThemeButton, public PlayerThemeButtonCallback
{
public:
    CustomPlayerThemeButton(PlayerThemePickerWindow& picker, int index)
        : PlayerThemeButton(L"themeButton", picker.m_ButtonDef, *this), m_Picker(picker), m_Index(index)
    {
    }

    const Brush* GetThemeBrush() const override
    {
        return PlayerLookBrushes::GetDefaultGroupThemeBrush(PlayerThemeType::PlanetIcon, m_Index);
    }
    Color GetThemeColor() const override
    {
        return g_HUDColor.GetPlayerColorByIndex(m_Picker.m_SelectedColorIndex, GetAlpha());
    }
    // A chosen index beyond the group shows the theme it wraps to.
    bool IsSelected() const override
    {
        // Without an active themes definition the count is 0; testing it first keeps WrapIndex
        // from being called with an empty group.
        const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
        const int count = pThemes != nullptr ? pThemes->GetDefaultGroupThemeCount() : 0;
        return count > 0 && m_Index == PlayerBrushFiles::WrapIndex(m_Picker.m_SelectedThemeIndex, count);
    }
    void OnPressed() override { m_Picker.m_SelectedThemeIndex = m_Index; }

private:
    PlayerThemePickerWindow& m_Picker;
    int m_Index;
};

// Colour c, showing the theme chosen so far; a colour the owner does not offer is greyed and
// cannot be pressed.
class PlayerThemePickerWindow::CustomPlayerColorButton : public PlayerThemeButton, public PlayerThemeButtonCallback
{
public:
    CustomPlayerColorButton(PlayerThemePickerWindow& picker, int index)
        : PlayerThemeButton(L"colorButton", picker.m_ButtonDef, *this), m_Picker(picker), m_Index(index)
    {
        // Makes the button answer for its own enabled state through IsWindowEnabled below. That
        // asks the owner on each call instead of keeping an answer from Build, so it follows
        // changes to the seats while the dialog is open.
        SetIsWindowEnabledCallback(this);
    }

    const Brush* GetThemeBrush() const override
    {
        return PlayerLookBrushes::GetDefaultGroupThemeBrush(PlayerThemeType::PlanetIcon, m_Picker.m_SelectedThemeIndex);
    }
    Color GetThemeColor() const override
    {
        return IsEnabled() ? g_HUDColor.GetPlayerColorByIndex(m_Index, GetAlpha())
                           : g_HUDColor.GetSubValueColor(GetAlpha());
    }
    bool IsSelected() const override { return m_Index == m_Picker.m_SelectedColorIndex; }
    void OnPressed() override { m_Picker.m_SelectedColorIndex = m_Index; }
    bool IsWindowEnabled(const Window* pWindow) const override
    {
        ASSERT_TEXT(this == pWindow, L"this == &window");
        return m_Picker.m_pCallback != nullptr && m_Picker.m_pCallback->IsColorAvailable(m_Index);
    }

private:
    PlayerThemePickerWindow& m_Picker;
    int m_Index;
};

// Fills rows from left to right; maxRowCount is the number of buttons in a row, not the number of
// rows. With 5 per row, index 7 lands in column 2 of row 1; an origin x of 100, an offset of 10
// and a stride of 40 then give x = 100 + 10 + 80 = 190. A count of zero or less becomes 1, which
// avoids a division by zero and stacks the buttons in one column.
Rectangle PlayerThemePickerWindow::Grid::GetButtonArea(const Point& origin, int index) const
{
    const int perRow = maxRowCount > 0 ? maxRowCount : 1;
    const int x = origin.x + topLeftOffset.x + (index % perRow) * stride.x;
    const int y = origin.y + topLeftOffset.y + (index / perRow) * stride.y;
    return Rectangle(x, y, x + size.x, y + size.y);
}

PlayerThemePickerWindow::PlayerThemePickerWindow() : FixedTitleDialogWindow(L"PlayerThemePickerWindow", BUTTONS_BOTH) {}

PlayerThemePickerWindow::~PlayerThemePickerWindow()
{
    DestroyButtons();
}

void PlayerThemePickerWindow::RegisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Register(m_ButtonDef, nullptr, PlayerThemeButtonDef::DEF_NAME);
    windowDefs.Register(*this, this, DEF_NAME);
}

void PlayerThemePickerWindow::UnregisterDefs(WindowDefs& windowDefs)
{
    windowDefs.Unregister(*this);
    windowDefs.Unregister(m_ButtonDef);
}

void PlayerThemePickerWindow::Load(Archive& archive)
{
    FixedTitleDialogWindow::Load(archive);
    archive.ReadIntPair(L"themeButtonSize", m_ThemeGrid.size);
    archive.ReadIntPair(L"themeButtonStride", m_ThemeGrid.stride);
    archive.ReadIntPair(L"themeButtonTopLeftOffset", m_ThemeGrid.topLeftOffset);
    archive.ReadInt(L"themeButtonMaxRowCount", m_ThemeGrid.maxRowCount);
    archive.ReadIntPair(L"colorButtonSize", m_ColorGrid.size);
    archive.ReadIntPair(L"colorButtonStride", m_ColorGrid.stride);
    archive.ReadIntPair(L"colorButtonTopLeftOffset", m_ColorGrid.topLeftOffset);
    archive.ReadInt(L"colorButtonMaxRowCount", m_ColorGrid.maxRowCount);
    // Applies the grids just read: if the dialog is open, this rebuilds the buttons with them.
    OnParentRectChanged();
}

void PlayerThemePickerWindow::OnOpened()
{
    Build();
}

void PlayerThemePickerWindow::OnParentRectChanged()
{
    FixedTitleDialogWindow::OnParentRectChanged();
    if (IsOpen())
    {
        Build();
    }
}

bool PlayerThemePickerWindow::OnAccept()
{
    if (m_pCallback != nullptr)
    {
        // The indexes go out as they stand, so accepting without a press hands back the values
        // GetCurrent gave.
        m_pCallback->OnPicked(m_SelectedThemeIndex, m_SelectedColorIndex);
    }
    return true;
}

// Children are removed first and the vectors cleared second: the child list holds bare pointers,
// which must not outlast the buttons the vectors own.
void PlayerThemePickerWindow::DestroyButtons()
{
    for (std::unique_ptr<PlayerThemeButton>& pButton : m_ThemeButtons)
    {
        RemoveChild(pButton.get());
    }
    for (std::unique_ptr<PlayerThemeButton>& pButton : m_ColorButtons)
    {
        RemoveChild(pButton.get());
    }
    m_ThemeButtons.clear();
    m_ColorButtons.clear();
}

void PlayerThemePickerWindow::Build()
{
    // Comes before the callback test, so a picker without an owner is left empty and not with the
    // buttons of an earlier seat.
    DestroyButtons();
    if (m_pCallback == nullptr)
    {
        return;
    }
    // The choice starts from the owner's values, on opening and again on a rebuild while open.
    m_pCallback->GetCurrent(m_SelectedThemeIndex, m_SelectedColorIndex);
    const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
    const int themeCount = pThemes != nullptr ? pThemes->GetDefaultGroupThemeCount() : 0;
    const Rectangle contentArea = GetContentArea();
    const Point origin{contentArea.m_Left, contentArea.m_Top};
    for (int i = 0; i < themeCount; ++i)
    {
        // The vector owns the button and the child list gets the bare pointer. Growing the vector
        // moves the unique_ptr and not the button, so pointers added earlier stay valid.
        m_ThemeButtons.push_back(std::make_unique<CustomPlayerThemeButton>(*this, i));
        AddChild(m_ThemeButtons.back().get());
        m_ThemeButtons.back()->SetRect(m_ThemeGrid.GetButtonArea(origin, i));
    }
    for (int c = 0; c < COLOR_COUNT; ++c)
    {
        m_ColorButtons.push_back(std::make_unique<CustomPlayerColorButton>(*this, c));
        AddChild(m_ColorButtons.back().get());
        m_ColorButtons.back()->SetRect(m_ColorGrid.GetButtonArea(origin, c));
    }
}

} // namespace Yarv
