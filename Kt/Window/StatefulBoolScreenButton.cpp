/*
 * Draws a button from one of two icon and text pairs chosen by a flag, and flips that flag on a
 * press. The button registers itself as its own press callback, so a press comes back to
 * OnScreenButtonPressed, which changes the state before it tells the owner.
 */
#include "Kt/Window/StatefulBoolScreenButton.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"

namespace Yarv
{

StatefulBoolScreenButton::StatefulBoolScreenButton(const wchar_t* name, StatefulBoolScreenButtonCallback* pCallback)
    : ScreenButton(name, nullptr), m_pStateCallback(pCallback)
{
    SetCallback(this);
    if (m_pStateCallback != nullptr)
    {
        m_pStateCallback->OnStatefulBoolScreenButtonChanged(*this);
    }
}

const wchar_t* StatefulBoolScreenButton::GetText() const
{
    const wchar_t* const text = GetStateDef().text;
    // Until the string system has started up, the string id itself serves as the text.
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(text) : text;
}

const Brush* StatefulBoolScreenButton::GetIcon() const
{
    return GetStateDef().icon.GetBrush();
}

void StatefulBoolScreenButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadBlock(L"true", m_TrueDef);
    archive.ReadBlock(L"false", m_FalseDef);
}

void StatefulBoolScreenButton::OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum)
{
    ASSERT_TEXT(&button == this, L"screenButton == this");
    m_State = !m_State;
    if (m_pStateCallback != nullptr)
    {
        m_pStateCallback->OnStatefulBoolScreenButtonChanged(*this);
    }
}

} // namespace Yarv
