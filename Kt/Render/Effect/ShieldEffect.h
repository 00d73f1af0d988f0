#pragma once

#include "Engine/Math/Vector3.h"
#include "Kt/Render/Effect/EffectChild.h"
#include "Kt/Render/Effect/EffectWithReference.h"
#include "Kt/Render/Effect/EffectWithStartDelay.h"

namespace Yarv
{

class Entity;
class EffectParent;

// A hit on an entity's shield as the weapon asks for it.
struct ShieldEffectInfo
{
    Entity* pEntity = nullptr;
    // In the entity's own frame.
    Vector3 impactPoint;
    const wchar_t* soundName = L"";
};

// Three seconds of the entity's shield mesh drawn with the impact shader: glowing in the owner's
// shield colour around the impact point, fading as the shield weakens and over the last second.
class ShieldEffect : public EffectWithStartDelay, public EffectChild, public EffectWithReference
{
public:
    static constexpr float DURATION = 3.0f;

    ShieldEffect() = default;
    ~ShieldEffect() override = default;

    void Init(const ShieldEffectInfo& info, EffectParent* pParent, float startDelay);
    void Update(float) {}
    bool IsFinished() const { return GetTimeSinceStart() > DURATION; }
    bool UsesEntity(const Entity* pEntity) const { return m_Info.pEntity == pEntity; }
    void Render(int camera) const;

    const ShieldEffectInfo& GetInfo() const { return m_Info; }

    // How strong the shield glows: the share of shield points left (1 for an entity that takes no
    // damage, 0 without a maximum), at least a half, then fading to nothing over the third second.
    static float GetShieldPercent(bool takesDamage, float shieldPoints, float maxShieldPoints, float timeSinceStart);
    // The outer and inner glow radii for an entity of the radius: a planet's are wider.
    static void GetHitRadii(float radius, bool isPlanet, float& external, float& internal);

protected:
    void OnStart() override;

private:
    ShieldEffectInfo m_Info;
};

} // namespace Yarv
