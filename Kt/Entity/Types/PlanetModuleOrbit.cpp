#include "Kt/Entity/Types/PlanetModuleOrbit.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void PlanetModuleOrbitDef::Load(Archive& archive) {}

void PlanetModuleOrbitDef::Save(Archive& archive) const {}

PlanetModuleOrbit::PlanetModuleOrbit(const PlanetModuleOrbitDef& def)
    : Entity(def), IAbilityContainer(this), IAntiMatterPool(this), IArchive(this), IAutoRotate(this),
      IBuildOverTime(this), IBuffContainer(this), IChangeMesh<10>(this), IChild(this), ICheckSum(this),
      ICollidable(this), IDamage(this), IEmpireWindow(this), IFormationMember(this), IHUD(this), ILinearVelocity(this),
      IMainViewIcon(this), IMesh(this), IOrbiter(this), IParent(this), IPing(this), IPlanetModule(this),
      IPlayerOwned(this), IRelease(this), IRender(this), IScuttle(this), IShield(this), ISpatial(this),
      ISpatialModification(this), IStats(this), IUnitSound(this), IUserInterface(this), IOrder(this)
{
}

PlanetModuleOrbit::~PlanetModuleOrbit() = default;

void PlanetModuleOrbit::Load(Archive& archive)
{
    IPlayerOwned::Read(archive);
}

void PlanetModuleOrbit::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
}

uint32_t PlanetModuleOrbit::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum();
}

void PlanetModuleOrbit::PrintCheckSum(File& file) const {}

void PlanetModuleOrbit::OnRelease() {}

} // namespace Yarv
