#include "Kt/Core/Cursor.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

Cursor g_Cursor;

void Cursor::SetPosition(int x, int y)
{
    m_X = x;
    m_Y = y;
}

void Cursor::SetInputState(int button, InputState state)
{
    ASSERT(button >= 0 && button < BUTTON_COUNT);
    if (button >= 0 && button < BUTTON_COUNT)
    {
        m_Buttons[button] = state;
    }
}

Cursor::InputState Cursor::GetInputState(int button) const
{
    ASSERT(button >= 0 && button < BUTTON_COUNT);
    return button >= 0 && button < BUTTON_COUNT ? m_Buttons[button] : InputState::Up;
}

void Cursor::SetKind(int kind)
{
    if (kind == m_Kind)
    {
        return;
    }
    m_Kind = kind;
    // Placeholder: the window system's cursor shows the kind's picture (GetPictureFileName) with its
    // hot spot here, or hides for kind 0, once the platform layer loads cursor pictures.
}

const wchar_t* Cursor::GetPictureFileName(int kind)
{
    static const wchar_t* const PICTURES[KIND_COUNT] = {
        nullptr,
        L"Cursor.tga",
        L"Cursor_Attack.tga",
        L"Cursor_CapitalShip_Move.tga",
        L"Cursor_CapitalShip_UseAbility.tga",
        L"Cursor_ModulePlacement.tga",
        L"Cursor_RightClickAttack.tga",
        L"Cursor_RightClickMove.tga",
        L"Cursor_Focus.tga",
        L"Cursor_SetRallyPoint.tga",
        L"Cursor_Ping.tga",
        L"Cursor_AllyPingAttack.tga",
        L"Cursor_AllyPingDefend.tga",
        L"Cursor_InvalidAction.tga",
    };
    return kind >= 0 && kind < KIND_COUNT ? PICTURES[kind] : nullptr;
}

void Cursor::Reset()
{
    *this = Cursor();
}

} // namespace Yarv
