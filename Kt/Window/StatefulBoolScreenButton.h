#pragma once

#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/StatefulEnumScreenButton.h"

namespace Yarv
{

class StatefulBoolScreenButton;

// Told of every press of a bool button, after the state flipped, and once at construction so that
// the owner can set the first state.
class StatefulBoolScreenButtonCallback
{
public:
    virtual ~StatefulBoolScreenButtonCallback() = default;
    virtual void OnStatefulBoolScreenButtonChanged(StatefulBoolScreenButton& button) = 0;
};

// A yes/no button: each press flips its state, and each state shows its own icon and text, read from
// the layout blocks "true" and "false" after the button's own keys. A new button is false.
class StatefulBoolScreenButton : public ScreenButton, public ScreenButtonCallback
{
public:
    StatefulBoolScreenButton(const wchar_t* name, StatefulBoolScreenButtonCallback* pCallback);

    bool GetState() const { return m_State; }
    void SetState(bool state) { m_State = state; }

    const wchar_t* GetText() const override;
    const Brush* GetIcon() const override;
    void Load(Archive& archive) override;
    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

private:
    const StatefulScreenButtonStateDef& GetStateDef() const { return m_State ? m_TrueDef : m_FalseDef; }

    StatefulScreenButtonStateDef m_TrueDef;
    StatefulScreenButtonStateDef m_FalseDef;
    bool m_State = false;
    StatefulBoolScreenButtonCallback* m_pStateCallback;
};

} // namespace Yarv
