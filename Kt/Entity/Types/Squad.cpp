#include "Kt/Entity/Types/Squad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void SquadDef::Load(Archive& archive) {}

void SquadDef::Save(Archive& archive) const {}

Squad::Squad(const SquadDef& def)
    : Entity(def), IAbilityContainer(this), IArchive(this), IAttacker(this, &def.attackerDef, true), IChild(this),
      ICheckSum(this), IEmpireWindow(this), IHUD(this), IMainViewIcon(this), IMove(this), IParent(this), IPing(this),
      IPlayerOwned(this), IRender(this), IScuttle(this), ISpatial(this), IStats(this), ISquad(this), IUnitSound(this),
      IUserInterface(this), IOrder(this)
{
}

Squad::~Squad() = default;

void Squad::Load(Archive& archive)
{
    IAbilityContainer::Load(archive);
    IChild::Load(archive);
    IMove::Load(archive);
    IOrder::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
}

void Squad::Save(Archive& archive) const
{
    IAbilityContainer::Save(archive);
    IChild::Save(archive);
    IMove::Save(archive);
    IOrder::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Squad::GetCheckSum() const
{
    return (IAbilityContainer::GetCheckSum() + IChild::GetCheckSum() + IMove::GetCheckSum() + IOrder::GetCheckSum() +
            IParent::GetCheckSum() + CheckSum(IPlayerOwned::GetCheckSum()))
        .GetBits();
}

void Squad::PrintCheckSum(File& file) const {}

} // namespace Yarv
