/*
 * Draws a quad between a point on the source and a point on the target, turned towards the camera,
 * in a glow layer and a core layer, and plays the shot's sound at the source. Init decides whether
 * the sound loops, OnStart begins it, and Update keeps a loop going and advances the clock for the
 * core's fade. Render works out both ends anew on each call, so the beam follows its entities, and
 * both must still exist then.
 */
#include "Kt/Render/Effect/BeamEffect.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

BeamEffect::~BeamEffect()
{
    if (m_IsSoundLooping && m_Sound.HasChannel())
    {
        GameSound::StopEntitySound(m_Sound);
    }
}

void BeamEffect::Init(const BeamEffectInfo& info, float startDelay)
{
    SetStartDelay(startDelay);
    m_Info = info;
    m_Sound.SetName(info.soundName);
    // Without a name or sound data the sound counts as not looping, and OnStart takes the one-shot
    // path.
    const SoundData* const pData =
        m_Sound.HasName() ? g_SoundSystem.FindSoundData(m_Sound.GetName()) : static_cast<const SoundData*>(nullptr);
    m_IsSoundLooping = pData != nullptr && pData->IsLooping();
    m_Elapsed = 0.0f;
}

void BeamEffect::OnStart()
{
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pSource, m_Sound);
    }
    else
    {
        g_EffectSystem.PlaySoundAtEntity(*m_Info.pSource, m_Info.soundName, m_Info.sourceOffset);
    }
}

void BeamEffect::Update(float dt)
{
    m_Elapsed += dt;
    if (m_IsSoundLooping)
    {
        GameSound::UpdateEntitySound(*m_Info.pSource, m_Sound);
    }
}

float BeamEffect::GetCoreEnvelope(float elapsed, float duration)
{
    // Rejecting a duration of zero or less here keeps the divisions by a third below valid.
    if (duration <= 0.0f || elapsed <= 0.0f || elapsed >= duration)
    {
        return 0.0f;
    }
    // For a duration of 3, a third is 1: the result is 0.5 at 0.5 seconds, 1 at 1.5 and 0.25 at
    // 2.75.
    const float third = duration / 3.0f;
    if (elapsed < third)
    {
        return elapsed / third;
    }
    if (elapsed <= 2.0f * third)
    {
        return 1.0f;
    }
    return (duration - elapsed) / third;
}

float BeamEffect::GetTextureRepeats(float length, float width, int textureWidth, int textureHeight)
{
    // A missing texture arrives as size 0 and is stretched once along the beam; a width of 0 would
    // make the tile length 0.
    if (textureWidth <= 0 || textureHeight <= 0 || width <= 0.0f)
    {
        return 1.0f;
    }
    // A texture 64 wide and 256 high on a beam of width 10 gives tiles 40 long, so a length of 100
    // holds 2.5 repeats.
    const float tileLength = static_cast<float>(textureHeight) / static_cast<float>(textureWidth) * width;
    return length / tileLength;
}

void BeamEffect::Render(int camera) const
{
    const EffectView& view = g_EffectSystem.GetView();
    const GalaxyBasis sourceBasis = view.GetRenderBasis(*m_Info.pSource, camera);
    const GalaxyBasis targetBasis = view.GetRenderBasis(*m_Info.pTarget, camera);
    const GalaxyPosition from = sourceBasis.position.ApplyOffset(m_Info.sourceOffset, sourceBasis.rotation);
    const GalaxyPosition to = targetBasis.position.ApplyOffset(m_Info.targetOffset, targetBasis.rotation);
    const GalaxyCamera& galaxyCamera = g_CameraSystem.GetGalaxyCamera(static_cast<CameraID>(camera));
    const Vector3 beam = GalaxyPosition::Difference(from, to);
    const float length = beam.GetLength();
    // Coinciding ends give no direction, and the division below would be by zero.
    if (length <= 0.0f)
    {
        return;
    }
    const Vector3 axis = beam * (1.0f / length);
    // The beam's middle relative to the camera, which also serves as the line of sight for the
    // cross product.
    const Vector3 centre = GalaxyPosition::Difference(galaxyCamera.GetPosition(), from) + beam * 0.5f;
    const Vector3 across = Vector3::GetCross(centre, axis);
    // Zero when the camera looks straight along the beam: the quad then has no sideways direction
    // to span.
    if (across.GetLength() <= 0.0f)
    {
        return;
    }
    const Billboard::Axes axes{across.GetNormalized(), axis};
    const Billboard::AnchorOffsets offsets = Billboard::GetAnchorOffsets(Billboard::ANCHOR_CENTER);

    FileTexture* const pGlow = g_EffectSystem.GetTexture(m_Info.glowTextureName);
    FileTexture* const pCore = g_EffectSystem.GetTexture(m_Info.coreTextureName);
    // The repeats come from the glow texture's size, and the core layer uses the same coordinates.
    const float repeats = GetTextureRepeats(length, m_Info.width, pGlow != nullptr ? pGlow->GetWidth() : 0,
                                            pGlow != nullptr ? pGlow->GetHeight() : 0);
    const Prim3D::TextureCoord coords[4] = {{0.0f, repeats}, {1.0f, repeats}, {1.0f, 0.0f}, {0.0f, 0.0f}};

    const float scroll = GetTimeSinceStart() * m_Info.tilingRate;
    // Only the fraction is kept, 7.3 becoming 0.3, since whole repeats look alike on a tiled
    // texture.
    const Matrix44 glowTransform =
        Matrix44::GetTranslation(0.0f, scroll - static_cast<float>(Math::Floor(scroll)), 0.0f);
    g_Prim3D.StartBeam(galaxyCamera.GetViewProjection(), pGlow, glowTransform);
    Billboard::Render(centre, axes, offsets, m_Info.width, length, m_Info.glowColor, m_Info.glowColor, coords);
    g_Prim3D.Stop();

    const float envelope = GetCoreEnvelope(m_Elapsed, m_Info.duration);
    // The envelope scales the core's alpha alone; the glow keeps its strength throughout.
    if (envelope > 0.0f)
    {
        Color core = m_Info.coreColor;
        core.a *= envelope;
        g_Prim3D.StartBeam(galaxyCamera.GetViewProjection(), pCore, Matrix44());
        Billboard::Render(centre, axes, offsets, m_Info.width, length, core, core, coords);
        g_Prim3D.Stop();
    }
}

} // namespace Yarv
