#pragma once

#include "Engine/Debug/Report.h"

namespace Yarv
{

// One game-pad event for the windows: a button (0 is accept) or the pad's stick state. The window
// tree routes it completely; nothing in the game raises one yet, the pads being read as key
// bindings.
class GamePadEvent
{
public:
    enum class Type : int
    {
        PAD = 0,
        BUTTON = 1,
    };

    struct PadState
    {
        float leftX = 0.0f;
        float leftY = 0.0f;
        float rightX = 0.0f;
        float rightY = 0.0f;
    };

    static GamePadEvent MakeButton(int button, bool flag)
    {
        GamePadEvent event;
        event.m_Type = Type::BUTTON;
        event.m_Button = button;
        event.m_ButtonFlag = flag;
        return event;
    }

    static GamePadEvent MakePad(const PadState& state)
    {
        GamePadEvent event;
        event.m_Type = Type::PAD;
        event.m_PadState = state;
        return event;
    }

    Type GetType() const { return m_Type; }

    int GetButton() const
    {
        ASSERT(GetType() == Type::BUTTON);
        return m_Button;
    }

    bool GetButtonFlag() const
    {
        ASSERT(GetType() == Type::BUTTON);
        return m_ButtonFlag;
    }

    const PadState& GetPadState() const
    {
        ASSERT(GetType() == Type::PAD);
        return m_PadState;
    }

private:
    Type m_Type = Type::PAD;
    int m_Button = -1;
    bool m_ButtonFlag = false;
    PadState m_PadState;
};

} // namespace Yarv
