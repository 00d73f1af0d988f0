/*
 * Passes archive and check sum calls on to the connection part, where the entity's state lives;
 * the definition adds no keys, so its Load and Save leave the archive untouched.
 */
#include "Kt/Entity/Types/PlanetConnection.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void PlanetConnectionDef::Load(Archive& archive) {}

void PlanetConnectionDef::Save(Archive& archive) const {}

PlanetConnection::PlanetConnection(const PlanetConnectionDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IPlanetConnection(this)
{
}

PlanetConnection::~PlanetConnection() = default;

void PlanetConnection::Load(Archive& archive)
{
    IPlanetConnection::Load(archive);
}

void PlanetConnection::Save(Archive& archive) const
{
    IPlanetConnection::Save(archive);
}

uint32_t PlanetConnection::GetCheckSum() const
{
    // The part returns a CheckSum object, while this interface wants the raw bits.
    return IPlanetConnection::GetCheckSum().GetBits();
}

void PlanetConnection::PrintCheckSum(File& file) const {}

} // namespace Yarv
