/*
 * Saves and loads a formation wholly through its IFormation part, while its definition adds no
 * fields and its Load and Save do nothing.
 */
#include "Kt/Entity/Types/Formation.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void FormationDef::Load(Archive& archive) {}

void FormationDef::Save(Archive& archive) const {}

Formation::Formation(const FormationDef& def) : Entity(def), IArchive(this), IFormation(this) {}

Formation::~Formation() = default;

void Formation::Load(Archive& archive)
{
    IFormation::Read(archive);
}

void Formation::Save(Archive& archive) const
{
    IFormation::Write(archive);
}

} // namespace Yarv
