#pragma once

#include "Engine/Sound/Sound.h"

namespace Yarv
{

// A looping sound that plays at an entity: the sound data name its definition gives (text the
// definition owns) and the instance that plays it. The entry is looked up each time the sound
// starts, so that reloaded sound data is picked up. Going away stops the sound and takes it off the
// sound system's list, so an entity that goes never leaves a sound behind.
class EntitySound
{
public:
    explicit EntitySound(const wchar_t* name = L"") : m_pName(name != nullptr ? name : L"") {}
    ~EntitySound();
    EntitySound(const EntitySound&) = delete;
    EntitySound& operator=(const EntitySound&) = delete;

    void SetName(const wchar_t* name) { m_pName = name != nullptr ? name : L""; }
    const wchar_t* GetName() const { return m_pName; }
    bool HasName() const { return m_pName[0] != 0; }
    Sound3D& GetSound() { return m_Sound; }
    const Sound3D& GetSound() const { return m_Sound; }
    // Holds a channel (playing, or fading in).
    bool HasChannel() const { return m_Sound.GetChannel() != -1; }

private:
    const wchar_t* m_pName;
    Sound3D m_Sound;
};

} // namespace Yarv
