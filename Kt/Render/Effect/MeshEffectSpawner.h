#pragma once

#include "Engine/String/FixedString.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

// Shows what changing meshes and ship factories ask for: looping flair effects at "Flair" points, a
// one-shot effect when a mesh changes, and the build effects of a factory at its "Build" points.
// Each running effect is named by a handle; the effect behind it may be evicted or lose its entity
// at any time, and a kept-alive effect whose entity still asks for it is then made again.
class MeshEffectSpawner : public MeshEffectPresenter
{
public:
    static constexpr int MAX_HANDLES = 2048;

    MeshEffectSpawner() = default;
    ~MeshEffectSpawner() override;

    int StartFlairEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex, float startOffset) override;
    void AdvanceFlairEffect(int effect) override { KeepAlive(effect); }
    void StopFlairEffect(int effect) override { Stop(effect); }
    void PlayAttachedEffect(Entity& entity, const wchar_t* effectName) override;
    int StartBuildEffect(Entity& entity, const wchar_t* particleName, int meshPointIndex) override;
    void KeepBuildEffectAlive(int effect) override { KeepAlive(effect); }
    void StopBuildEffect(int effect) override { Stop(effect); }

    // The effect behind a handle, null when it went; for tests and the developer tools.
    AttachedEffect* GetEffect(int effect) const;
    int GetNumHandles() const;
    void StopAll();

private:
    class Slot : public ReferenceToEffect
    {
    public:
        void OnEffectReleased(EffectWithReference*) override { pEffect = nullptr; }

        bool isUsed = false;
        Entity* pEntity = nullptr;
        FixedString<256> particleName;
        int meshPointIndex = -1;
        AttachedEffectType::Enum type = AttachedEffectType::Buff;
        AttachedEffect* pEffect = nullptr;
    };

    int Start(Entity& entity, const wchar_t* particleName, int meshPointIndex, AttachedEffectType::Enum type,
              float startDelay);
    // Makes the slot's effect at its mesh point; false when none could be made.
    bool Create(Slot& slot, float startDelay);
    void KeepAlive(int effect);
    void Stop(int effect);
    Slot* GetSlot(int effect);

    Slot m_Slots[MAX_HANDLES];
    int m_NextFree = 0;
};

} // namespace Yarv
