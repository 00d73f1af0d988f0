/*
 * Keeps one set of engine effects for each drawn ship and advances it when a camera shows the
 * ship. Update finds or builds the entity's Exhaust, feeds the atmosphere glow, then either stops
 * the plumes or recolours and advances plumes and trail. Exhausts are keyed by entity, but the
 * plume point lists are keyed by mesh, so ships with the same mesh share one list. The plumes are
 * handed a pointer into that map, which is why the lists are emptied only after the exhausts.
 */
#include "Kt/Render/Effect/ShipExhaustEffects.h"

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IEntryVehicle.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Types/CapitalShip.h"
#include "Kt/Entity/Types/EntryVehicle.h"
#include "Kt/Entity/Types/Fighter.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Window/Support/HUDColor.h"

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

// The first interface the entity answers to decides which definition type the cast uses. Frigates
// and capital ships fill in only the particle name, so their trail width stays 0 and SetUp gives
// them no trail.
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
    else if (entity.GetIEntryVehiclePtr() != nullptr)
    {
        const EntryVehicleDef& def = static_cast<const EntryVehicleDef&>(*pDef);
        look.particleName = def.exhaustParticleSystemName.GetText();
        look.trailTextureName = def.exhaustTrailTextureName.GetText();
        look.trailWidth = def.exhaustTrailWidth;
    }
    return look;
}

// An entry vehicle glows while it falls through the atmosphere.
void UpdateAtmosphereEntry(Entity& entity, AtmosphereEntryEffect& effect)
{
    const IEntryVehicle* const pEntryVehicle = entity.GetIEntryVehiclePtr();
    if (pEntryVehicle == nullptr)
    {
        return;
    }
    if (pEntryVehicle->GetEntryState() == IEntryVehicle::STATE_ENTERING_ATMOSPHERE)
    {
        effect.KeepAlive(entity, pEntryVehicle->GetEntryVehicleDefinition()->atmosphereEntryEffectName.GetText());
    }
    else if (effect.HasSimulation())
    {
        effect.Stop();
    }
}

// An entry vehicle fires its engines on the way to the planet and through the atmosphere only.
bool AreEnginesBurning(const Entity& entity)
{
    const IEntryVehicle* const pEntryVehicle = entity.GetIEntryVehiclePtr();
    if (pEntryVehicle == nullptr)
    {
        return true;
    }
    const int state = pEntryVehicle->GetEntryState();
    return state == IEntryVehicle::STATE_TRAVELLING || state == IEntryVehicle::STATE_ENTERING_ATMOSPHERE;
}

} // namespace

int ShipExhaustEffects::GetExhaustPlayerIndex(const Entity& entity)
{
    if (entity.GetIEntryVehiclePtr() != nullptr)
    {
        return static_cast<const EntryVehicle&>(entity).GetLauncherPlayerIndex();
    }
    return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
}

Color ShipExhaustEffects::GetExhaustColor(const Entity& entity)
{
    return g_HUDColor.GetPlayerColor(GetExhaustPlayerIndex(entity), 1.0f);
}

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
        // The index operator makes an empty list the first time a mesh is met. An unordered_map
        // keeps its elements in place when it grows, so this pointer stays good while other meshes
        // are added.
        exhaust.particles.SetUp(look.particleName, &m_PointLists[exhaust.pMesh]);
    }
    exhaust.hasTrail = look.trailTextureName != nullptr && look.trailTextureName[0] != 0 && look.trailWidth > 0.0f;
    if (exhaust.hasTrail)
    {
        exhaust.trail.SetUp(look.trailTextureName, look.trailWidth);
    }
}

void ShipExhaustEffects::Recolor(const Entity& entity, Exhaust& exhaust)
{
    const Color color = GetExhaustColor(entity);
    // Without hasColor, a player whose colour equals the default one would never have it passed on
    // to the particles and the trail.
    if (exhaust.hasColor && color == exhaust.color)
    {
        return;
    }
    exhaust.color = color;
    exhaust.hasColor = true;
    exhaust.particles.SetColor(color);
    exhaust.trail.SetColor(color);
}

void ShipExhaustEffects::Update(Entity& entity, int camera)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&entity);
    // Nothing is made while the mesh is still loading; the entity is tried again at the next call.
    if (pMesh == nullptr || !pMesh->GetData().isLoaded)
    {
        return;
    }
    std::unique_ptr<Exhaust>& pExhaust = m_Exhausts[&entity];
    // A changed mesh replaces the whole Exhaust, because its plumes were set up with the old
    // mesh's point list.
    if (pExhaust == nullptr || pExhaust->pMesh != pMesh)
    {
        pExhaust = std::make_unique<Exhaust>(&entity);
        SetUp(entity, *pExhaust);
    }
    // Done before the engine test, so that a glow is still stopped in the states where the engines
    // are off.
    UpdateAtmosphereEntry(entity, pExhaust->atmosphereEntry);
    if (!AreEnginesBurning(entity))
    {
        pExhaust->particles.StopAll();
        return;
    }
    // A new owner or a changed player colour shows at once.
    Recolor(entity, *pExhaust);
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
    // The exhausts go first: their plumes were given pointers to the lists cleared next.
    m_Exhausts.clear();
    m_PointLists.clear();
}

} // namespace Yarv
