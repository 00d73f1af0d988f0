#include "Kt/Entity/Types/Planet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void PlanetDef::Load(Archive& archive) {}

void PlanetDef::Save(Archive& archive) const {}

Planet::Planet(const PlanetDef& def)
    : Entity(def), IAbilityContainer(this), IArchive(this), IBuffContainer(this), IChild(this), ICheckSum(this),
      ICollidable(this), IEmpireWindow(this), IGameEvent(this), IHUD(this), IMainViewIcon(this), IMesh(this),
      IMovingSound(this), IName(this), IOrbitBody(this), IParent(this), IPing(this), IPipCloudContainer(this),
      IPlanet(this), IPlayerOwned(this), IRelease(this), IRender(this), IScuttle(this), IShield(this),
      IShipBuilder(this), ISpatial(this), ISpatialModification(this), IUserInterface(this)
{
}

Planet::~Planet() = default;

void Planet::Load(Archive& archive)
{
    IPlayerOwned::Read(archive);
    modules.Load(archive);
    bonuses.Load(archive);
    artifacts.Load(archive);
}

void Planet::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
    modules.Save(archive);
    bonuses.Save(archive);
    artifacts.Save(archive);
}

uint32_t Planet::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum() + modules.GetCheckSum() + bonuses.GetCheckSum() + artifacts.GetCheckSum();
}

void Planet::PrintCheckSum(File& file) const {}

void Planet::OnRelease()
{
    modules.ReleaseAllModules();
}

void Planet::OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner)
{
    modules.OnPlanetOwnerChanged(oldPlayerIndex);
    artifacts.OnPlanetOwnerChanged(oldPlayerIndex, IPlayerOwned::GetPlayerIndex());
}

} // namespace Yarv
