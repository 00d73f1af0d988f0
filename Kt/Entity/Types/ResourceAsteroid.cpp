#include "Kt/Entity/Types/ResourceAsteroid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void ResourceAsteroidDef::Load(Archive& archive) {}

void ResourceAsteroidDef::Save(Archive& archive) const {}

ResourceAsteroid::ResourceAsteroid(const ResourceAsteroidDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), ICollidable(this), IEmpireWindow(this), IHUD(this),
      IMainViewIcon(this), IMesh(this), IPing(this), IPlayerOwned(this), IRender(this), IResourceAsteroid(this),
      ISpatial(this), ISpatialModification(this), IUserInterface(this)
{
}

ResourceAsteroid::~ResourceAsteroid() = default;

void ResourceAsteroid::Load(Archive& archive)
{
    IPlayerOwned::Read(archive);
}

void ResourceAsteroid::Save(Archive& archive) const
{
    IPlayerOwned::Write(archive);
}

uint32_t ResourceAsteroid::GetCheckSum() const
{
    return IPlayerOwned::GetCheckSum();
}

void ResourceAsteroid::PrintCheckSum(File& file) const {}

} // namespace Yarv
