#pragma once

#include "Engine/Render/Color.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectChild.h"
#include "Kt/Render/Effect/EffectParent.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/EffectWithStartDelay.h"
#include "Kt/Sound/EntitySound.h"

namespace Yarv
{

class Entity;
class FileTexture;

// A beam weapon's shot as its weapon asks for it.
struct BeamEffectInfo
{
    const wchar_t* glowTextureName = L"";
    const wchar_t* coreTextureName = L"";
    Color glowColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    Color coreColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    // World units.
    float width = -1.0f;
    Entity* pSource = nullptr;
    // The weapon point, in the source's frame.
    GalaxyPositionOffset sourceOffset;
    Entity* pTarget = nullptr;
    // The hit point, in the target's frame.
    GalaxyPositionOffset targetOffset;
    // Seconds the beam shows.
    float duration = -1.0f;
    const wchar_t* soundName = L"";
    // Glow texture repeats scrolled along the beam per second.
    float tilingRate = 0.0f;
};

// A ribbon from a point on the firing entity to a point on its target for the shot's duration: a
// glow layer whose texture scrolls along the beam and a core that fades in over the first third
// and out over the last. Its children (the hit and the shield hit) start when it ends.
class BeamEffect : public EffectWithStartDelay, public EffectChild, public EffectParent, public EffectWithReference
{
public:
    BeamEffect() = default;
    ~BeamEffect() override;

    void Init(const BeamEffectInfo& info, float startDelay);
    void Update(float dt);
    bool IsFinished() const { return GetTimeSinceStart() > m_Info.duration; }
    bool UsesEntity(const Entity* pEntity) const { return m_Info.pSource == pEntity || m_Info.pTarget == pEntity; }
    void Stop() { RequestStop(); }
    void Render(int camera) const;

    const BeamEffectInfo& GetInfo() const { return m_Info; }
    float GetElapsed() const { return m_Elapsed; }

    // The core's strength at elapsed seconds into a beam of the duration: rising over the first
    // third, full over the second, falling over the last.
    static float GetCoreEnvelope(float elapsed, float duration);
    // How often a texture of the pixel size repeats along a beam of the length and width, its
    // width running once across the beam.
    static float GetTextureRepeats(float length, float width, int textureWidth, int textureHeight);

protected:
    void OnStart() override;

private:
    BeamEffectInfo m_Info;
    FileTexture* m_pGlowTexture = nullptr;
    FileTexture* m_pCoreTexture = nullptr;
    EntitySound m_Sound;
    bool m_IsSoundLooping = false;
    float m_Elapsed = 0.0f;
};

} // namespace Yarv
