#include "Kt/Render/Effect/ShipExhaustEffects.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/Fighter.h"
#include "Kt/Entity/Types/Frigate.h"

namespace Yarv
{

namespace
{

// What the entity's definition names for its engines; null names for kinds without engines.
struct EngineLook
{
    const wchar_t* particleName = nullptr;
    const wchar_t* trailTextureName = nullptr;
    float trailWidth = 0.0f;
};

EngineLook GetEngineLook(const Entity& entity)
{
    EngineLook look;
    const EntityDef* const pDef = entity.GetEntityDef();
    if (pDef == nullptr)
    {
        return look;
    }
    if (entity.GetIFighterPtr() != nullptr)
    {
        const FighterDef& def = static_cast<const FighterDef&>(*pDef);
        look.particleName = def.exhaustParticleSystemName.GetText();
        look.trailTextureName = def.exhaustTrailTextureName.GetText();
        look.trailWidth = def.exhaustTrailWidth;
    }
    else if (entity.GetIFrigatePtr() != nullptr)
    {
        look.particleName = static_cast<const FrigateDef&>(*pDef).exhaustParticleSystemName.GetText();
    }
    else if (entity.GetICapitalShipPtr() != nullptr)
    {
        look.particleName = static_cast<const CapitalShipDef&>(*pDef).exhaustParticleSystemName.GetText();
    }
    return look;
}

} // namespace

ShipExhaustEffects::~ShipExhaustEffects()
{
    Clear();
}

void ShipExhaustEffects::SetUp(Entity& entity, Exhaust& exhaust)
{
    const EngineLook look = GetEngineLook(entity);
    exhaust.pMesh = IMesh::GetEntityMesh(&entity);
    if (look.particleName != nullptr && look.particleName[0] != 0)
    {
        exhaust.particles.SetUp(look.particleName, &m_PointLists[exhaust.pMesh]);
        exhaust.particles.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    exhaust.hasTrail = look.trailTextureName != nullptr && look.trailTextureName[0] != 0 && look.trailWidth > 0.0f;
    if (exhaust.hasTrail)
    {
        exhaust.trail.SetUp(look.trailTextureName, look.trailWidth);
        exhaust.trail.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void ShipExhaustEffects::Update(Entity& entity, int camera)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&entity);
    if (pMesh == nullptr || !pMesh->GetData().isLoaded)
    {
        return;
    }
    std::unique_ptr<Exhaust>& pExhaust = m_Exhausts[&entity];
    if (pExhaust == nullptr || pExhaust->pMesh != pMesh)
    {
        pExhaust = std::make_unique<Exhaust>(&entity);
        SetUp(entity, *pExhaust);
    }
    pExhaust->particles.Update(camera);
    if (pExhaust->hasTrail)
    {
        pExhaust->trail.Update(camera);
    }
}

void ShipExhaustEffects::OnEntityRemoved(const Entity& entity)
{
    m_Exhausts.erase(&entity);
}

void ShipExhaustEffects::Clear()
{
    m_Exhausts.clear();
    m_PointLists.clear();
}

} // namespace Yarv
