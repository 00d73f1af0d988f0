#include "Kt/Window/HUDWindows/BottomWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Window/Support/HUDSkinBrush.h"

namespace Yarv
{

namespace
{

void PaintSkinBrush(int slot, const Rectangle& area, const Color& color)
{
    g_WindowPainter.PaintBrush(HUDSkinBrush::GetBrush(slot), area, color);
}

} // namespace

namespace
{

// The layout's block of each action button, in the order the buttons are held.
const wchar_t* const ACTION_BUTTON_KEYS[] = {
    L"openEntityDetailsButton", L"toggleScuttleButton",     L"pingButton",
    L"increaseGameSpeedButton", L"decreaseGameSpeedButton", L"toggleIsAutoPlaceModuleActiveButton"};

} // namespace

BottomWindow::BottomWindow()
    : Window(L"BottomWindow"), m_UserInputGridWindow(g_UserActionSystem),
      m_ActionButtons{UserInputActionButton(UserInputID::ActionOpenRenameWindow),
                      UserInputActionButton(UserInputID::ActionToggleScuttle),
                      UserInputActionButton(UserInputID::ActionPing),
                      UserInputActionButton(UserInputID::ActionIncreaseGameSpeed),
                      UserInputActionButton(UserInputID::ActionDecreaseGameSpeed),
                      UserInputActionButton(UserInputID::ActionToggleIsAutoPlaceModuleActive,
                                            SettingIndex::IsAutoPlaceModuleActive)}
{
    m_ActionButtons[1].SetKind(UserInputActionButtonKind::Scuttle);
    m_ActionButtons[3].SetKind(UserInputActionButtonKind::GameSpeed);
    m_ActionButtons[4].SetKind(UserInputActionButtonKind::GameSpeed);
    AddChild(&m_UserInputGridWindow);
    // Placeholder: the picture window joins here, with the bottom bar's picture.
    for (UserInputActionButton& button : m_ActionButtons)
    {
        AddChild(&button);
    }
    // Placeholder: the four game event category buttons join here, with the game event window.
    AddChild(&m_EntityInfoWindow);
}

BottomWindow::~BottomWindow()
{
    RemoveChild(&m_EntityInfoWindow);
    for (UserInputActionButton& button : m_ActionButtons)
    {
        RemoveChild(&button);
    }
    RemoveChild(&m_UserInputGridWindow);
}

const UserInputActionButton* BottomWindow::FindActionButton(UserInputID::Enum action) const
{
    for (const UserInputActionButton& button : m_ActionButtons)
    {
        if (button.GetAction() == action)
        {
            return &button;
        }
    }
    return nullptr;
}

void BottomWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void BottomWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

void BottomWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadBlock(L"userInputGridWindow", m_UserInputGridWindow);
    for (int i = 0; i < ACTION_BUTTON_COUNT; ++i)
    {
        archive.ReadBlock(ACTION_BUTTON_KEYS[i], m_ActionButtons[i]);
    }
    archive.ReadBlock(L"entityInfoWindow", m_EntityInfoWindow);
    OnParentRectChanged();
}

void BottomWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

void BottomWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    const int left = parent.m_Left + (parent.m_Right - parent.m_Left) / 2 - m_Size.width / 2;
    SetRect(Rectangle(left, parent.m_Bottom - m_Size.height, left + m_Size.width, parent.m_Bottom));
}

void BottomWindow::Render(const CursorCoord&)
{
    PaintSkinBrush(HUDSkinBrushType::BottomWindowBackdrop, GetRect(), GetAlphaColor());
}

void BottomWindow::PostRender(const CursorCoord&)
{
    PaintSkinBrush(HUDSkinBrushType::BottomWindowOverlay, GetRect(), GetAlphaColor());
}

void BottomWindow::RebuildActionGrid()
{
    m_UserInputGridWindow.Rebuild();
}

void BottomWindow::ClickActionGridButton(int column, int row, bool isLeft)
{
    m_UserInputGridWindow.PerformSlotAction(column, row, isLeft);
}

} // namespace Yarv
