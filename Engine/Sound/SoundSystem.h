#pragma once

#include "Engine/Core/StartableSystem.h"

namespace Yarv
{

// The game's sounds: loaded by the start chain, updated once per update step, paused while the
// window is minimised (and, when the player asks for it, while it lacks the focus).
class SoundSystem : public StartableSystem
{
public:
    bool Setup();
    void ShutDown();
    void Update(float dt);

    void SetInterfaceSoundsEnabled(bool isEnabled) { m_AreInterfaceSoundsEnabled = isEnabled; }
    bool AreInterfaceSoundsEnabled() const { return m_AreInterfaceSoundsEnabled; }
    void SetMinimized(bool isMinimized) { m_IsMinimized = isMinimized; }
    bool IsMinimized() const { return m_IsMinimized; }
    void SetHasFocus(bool hasFocus) { m_HasFocus = hasFocus; }
    bool HasFocus() const { return m_HasFocus; }

private:
    bool m_AreInterfaceSoundsEnabled = true;
    bool m_IsMinimized = false;
    bool m_HasFocus = true;
};

extern SoundSystem g_SoundSystem;

} // namespace Yarv
