#pragma once

namespace Yarv
{

class EffectWithReference;

// The weak handle that game code keeps to an effect it may refresh or stop. The effect may go at
// any time (evicted from a full pool, its entity removed, the game released); it then calls
// OnEffectReleased, and the holder nulls its pointer. A holder tests its pointer before each use.
class ReferenceToEffect
{
public:
    ReferenceToEffect() = default;
    virtual ~ReferenceToEffect() = default;
    ReferenceToEffect(const ReferenceToEffect&) = delete;
    ReferenceToEffect& operator=(const ReferenceToEffect&) = delete;

    virtual void OnEffectReleased(EffectWithReference* pEffect) = 0;
};

// The back link of an effect to the one handle that refers to it.
class EffectWithReference
{
public:
    EffectWithReference() = default;
    // Tells the holder that the effect is gone.
    virtual ~EffectWithReference() { ClearReference(m_pReference); }
    EffectWithReference(const EffectWithReference&) = delete;
    EffectWithReference& operator=(const EffectWithReference&) = delete;

    // Null does nothing; a second reference is a fault.
    void SetReference(ReferenceToEffect* pReference);
    // The holder lets go: it is told once more, then forgotten. Null does nothing.
    void ClearReference(ReferenceToEffect* pReference);
    ReferenceToEffect* GetReference() const { return m_pReference; }

private:
    ReferenceToEffect* m_pReference = nullptr;
};

} // namespace Yarv
