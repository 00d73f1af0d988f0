#include "Kt/Entity/Types/Star.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void StarDef::Load(Archive& archive) {}

void StarDef::Save(Archive& archive) const {}

Star::Star(const StarDef& def)
    : Entity(def), IAbilityContainer(this), IArchive(this), IBuffContainer(this), IChild(this), ICheckSum(this),
      ICollidable(this), IEmpireWindow(this), IGameEvent(this), IHUD(this), IMainViewIcon(this), IMesh(this),
      IName(this), IOrbitBody(this), IParent(this), IPing(this), IPipCloudContainer(this), IRender(this),
      IShipBuilder(this), ISpatial(this), ISpatialModification(this), IStar(this), IUserInterface(this)
{
}

Star::~Star() = default;

void Star::Load(Archive& archive) {}

void Star::Save(Archive& archive) const {}

uint32_t Star::GetCheckSum() const
{
    return 0;
}

void Star::PrintCheckSum(File& file) const {}

} // namespace Yarv
