#include "Kt/Entity/Types/PlanetModuleOrbit.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"
#include "Kt/Entity/Interfaces/IPlanet.h"

namespace Yarv
{

void PlanetModuleOrbitDef::Load(Archive& archive)
{
    planetModule.Load(archive);
}

void PlanetModuleOrbitDef::Save(Archive& archive) const
{
    planetModule.Save(archive);
}

PlanetModuleOrbit::PlanetModuleOrbit(const PlanetModuleOrbitDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAutoRotate(this),
      IBuildOverTime(this), IBuffContainer(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this),
      ICollidable(this), IDamage(this, def.damageDef), IEmpireWindow(this), IFormationMember(this), IHUD(this),
      ILinearVelocity(this), IMainViewIcon(this), IMesh(this), IOrbiter(this), IParent(this), IPing(this),
      IPlanetModule(this, def.planetModule), IPlayerOwned(this), IRelease(this), IRender(this), IScuttle(this),
      IShield(this), ISpatial(this), ISpatialModification(this), IStats(this), IUnitSound(this), IUserInterface(this),
      IOrder(this)
{
}

PlanetModuleOrbit::~PlanetModuleOrbit() = default;

PlanetModuleOrbit* PlanetModuleOrbit::FromEntity(Entity* pEntity)
{
    // Only the module kinds carry the planet module part, and each derives from this class with
    // Entity as its first base.
    return pEntity != nullptr && pEntity->GetIPlanetModulePtr() != nullptr ? static_cast<PlanetModuleOrbit*>(pEntity)
                                                                           : nullptr;
}

const PlanetModuleOrbit* PlanetModuleOrbit::FromEntity(const Entity* pEntity)
{
    return FromEntity(const_cast<Entity*>(pEntity));
}

// The parts before the owner (abilities, antimatter, meshes, damage) and the others after the basis
// (build over time and buffs before the tree links, the empire window between them, orbit, orders,
// statistics, scuttling, explosion, formation after) take their places in this order as they gain
// state.
void PlanetModuleOrbit::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IAntiMatterPool::Load(archive);
    IPlayerOwned::Read(archive);
    IPlanetModule::Read(archive);
    archive.ReadBlock(L"Basis", m_Basis);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    IFormationMember::Load(archive);
    IParent::Load(archive);
    IOrbiter::Load(archive);
    IOrder::Load(archive);
}

void PlanetModuleOrbit::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IAntiMatterPool::Save(archive);
    IPlayerOwned::Write(archive);
    IPlanetModule::Write(archive);
    archive.WriteBlock(L"Basis", m_Basis);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IFormationMember::Save(archive);
    IParent::Save(archive);
    IOrbiter::Save(archive);
    IOrder::Save(archive);
}

uint32_t PlanetModuleOrbit::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum() + IPlanetModule::GetCheckSum() + CheckSum::FromGalaxyBasis(m_Basis).GetBits() +
           IChild::GetCheckSum().GetBits() + IFormationMember::GetCheckSum().GetBits() +
           IParent::GetCheckSum().GetBits() + IOrbiter::GetCheckSum().GetBits() + IOrder::GetCheckSum().GetBits() +
           ISpatial::GetSpatialCheckSum(this).GetBits() + IAbilityContainer::GetCheckSum().GetBits() +
           IAntiMatterPool::GetCheckSum().GetBits() + IBuffContainer::GetCheckSum().GetBits();
}

void PlanetModuleOrbit::PrintCheckSum(File& file) const
{
    const int none = 0;
    file.Printf(L"%d: AC-%d AM-%d DA-%d PO-%d PM-%d BA-%d BOT-%d BC-%d CH-%d PA-%d OB-%d OD-%d ST-%d SC-%d SP-%d EX-%d "
                L"FO-%d\n",
                CheckSum(GetCheckSum()).GetValue(), none, none, none, CheckSum(IPlayerOwned::GetCheckSum()).GetValue(),
                CheckSum(IPlanetModule::GetCheckSum()).GetValue(), CheckSum::FromGalaxyBasis(m_Basis).GetValue(), none,
                none, IChild::GetCheckSum().GetValue(), IParent::GetCheckSum().GetValue(),
                IOrbiter::GetCheckSum().GetValue(), IOrder::GetCheckSum().GetValue(), none, none,
                ISpatial::GetSpatialCheckSum(this).GetValue(), none, IFormationMember::GetCheckSum().GetValue());
}

void PlanetModuleOrbit::OnRelease()
{
    Entity* const pPlanet = IPlanetModule::GetPlanet();
    IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    if (pIPlanet != nullptr)
    {
        pIPlanet->modules.RemoveModule(this, true);
    }
    // The module leaves its formation here once modules keep formations.
}

} // namespace Yarv
