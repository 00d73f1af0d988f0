/*
 * Draws the glow on a shield where a shot hits it and plays the sound of the impact. Init stores
 * the hit and may hang the effect on a parent; OnStart plays the sound once, and Render draws the
 * entity's shield mesh for one camera with the impact shader. Two helpers supply the shader's
 * numbers: GetShieldPercent the strength, which also fades the glow out, and GetHitRadii the size
 * of the hit. The time since the start drives both the fade and the shader's clock.
 */
#include "Kt/Render/Effect/ShieldEffect.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectParent.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/SkyboxRenderer.h"

namespace Yarv
{

void ShieldEffect::Init(const ShieldEffectInfo& info, EffectParent* pParent, float startDelay)
{
    SetStartDelay(startDelay);
    // The parent is optional; with one, the impact is tied to the shot that causes it.
    if (pParent != nullptr)
    {
        pParent->AddChild(this);
    }
    m_Info = info;
}

void ShieldEffect::OnStart()
{
    g_EffectSystem.PlaySoundAtEntity(*m_Info.pEntity, m_Info.soundName,
                                     GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, m_Info.impactPoint));
}

// Strength follows the share of shield points left, but not below 0.5, so a hit on a nearly empty
// shield still shows. After two seconds it falls in a straight line to zero at three: 90 of 120
// points give 0.75, and 0.375 at 2.5 seconds. The floor comes before the fade, as otherwise the
// glow would never go out.
float ShieldEffect::GetShieldPercent(bool takesDamage, float shieldPoints, float maxShieldPoints, float timeSinceStart)
{
    float percent = 1.0f;
    if (takesDamage)
    {
        percent = maxShieldPoints > 0.0f ? Math::Clamp(shieldPoints / maxShieldPoints, 0.0f, 1.0f) : 0.0f;
    }
    percent = Math::Max(percent, 0.5f);
    if (timeSinceStart > 2.0f)
    {
        percent *= Math::Max(1.0f - (timeSinceStart - 2.0f), 0.0f);
    }
    return percent;
}

void ShieldEffect::GetHitRadii(float radius, bool isPlanet, float& external, float& internal)
{
    // The larger of a scaled and a fixed radius becomes the external one, so external is never
    // below internal. For a ship of radius 100 that gives 65 and 50; for one of radius 40 the
    // fixed value wins and it gives 50 and 26.
    const float fromRadius = radius * (isPlanet ? 0.5f : 0.65f);
    const float fixed = isPlanet ? 750.0f : 50.0f;
    external = Math::Max(fromRadius, fixed);
    internal = Math::Min(fromRadius, fixed);
}

void ShieldEffect::Render(int camera) const
{
    const Entity& entity = *m_Info.pEntity;
    const IShield* const pShield = entity.GetIShieldPtr();
    const Mesh* const pMesh = pShield != nullptr ? pShield->GetShieldMesh() : nullptr;
    // These exits, like the one for a missing shader, come before Begin, so Begin and End stay
    // paired.
    if (!g_EffectSystem.GetView().IsInView(entity, camera) || pMesh == nullptr || !pMesh->GetData().isLoaded)
    {
        return;
    }
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::KT_SHIELD_IMPACT);
    if (pEffect == nullptr)
    {
        return;
    }
    const GalaxyCamera& galaxyCamera = g_CameraSystem.GetGalaxyCamera(static_cast<CameraID>(camera));
    const GalaxyBasis basis = g_EffectSystem.GetView().GetRenderBasis(entity, camera);
    float external = 0.0f;
    float internal = 0.0f;
    GetHitRadii(ISpatial::GetEntityRadius(&entity), entity.GetIPlanetPtr() != nullptr, external, internal);
    const IDamage* const pDamage = entity.GetIDamagePtr();
    // An entity without a damage interface has no points to measure, so its glow starts at full
    // strength and only time weakens it.
    const float shieldPercent = pDamage != nullptr
                                    ? GetShieldPercent(true, pDamage->GetCurrentShieldPoints(),
                                                       pDamage->GetMaxShieldPoints(), GetTimeSinceStart())
                                    : GetShieldPercent(false, 0.0f, 0.0f, GetTimeSinceStart());
    const Color glow = EntityMeshRenderer::GetShieldColor(entity);

    pEffect->Begin();
    pEffect->SetMatrix(PipelineEffectParam::g_World, galaxyCamera.GetRelativeWorldMatrix(basis));
    pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, galaxyCamera.GetWorldViewProjection(basis));
    pEffect->SetTexture(PipelineEffectParam::g_TextureEnvironmentCube, g_SkyboxRenderer.GetReflectionCubeMap(camera));
    pEffect->SetTexture(PipelineEffectParam::g_TextureNoise3D, g_TextureSystem.GetTurbulenceTexture());
    pEffect->SetFloat(PipelineEffectParam::g_Time, GetTimeSinceStart());
    // The impact point goes in untransformed, in the entity's own frame, the same frame OnStart
    // uses to place the sound.
    pEffect->SetVector3(PipelineEffectParam::g_ImpactPosition, m_Info.impactPoint.x, m_Info.impactPoint.y,
                        m_Info.impactPoint.z);
    pEffect->SetFloat(PipelineEffectParam::g_ExternalHitRadius, external);
    pEffect->SetFloat(PipelineEffectParam::g_InternalHitRadius, internal);
    pEffect->SetColor(PipelineEffectParam::g_GlowColor, glow);
    pEffect->SetFloat(PipelineEffectParam::g_ShieldPercent, shieldPercent);
    // Commits the values set since Begin before the mesh is drawn; a new parameter belongs above
    // this line.
    pEffect->CommitChanges();
    EntityMeshRenderer::RenderMesh(*pEffect, pMesh);
    pEffect->End();
}

} // namespace Yarv
