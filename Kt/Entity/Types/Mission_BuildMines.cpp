#include "Kt/Entity/Types/Mission_BuildMines.h"

#include "Engine/Archive/Archive.h"
#include "Engine/File/File.h"

namespace Yarv
{

void Mission_BuildMinesDef::Load(Archive& archive) {}

void Mission_BuildMinesDef::Save(Archive& archive) const {}

Mission_BuildMines::Mission_BuildMines(const Mission_BuildMinesDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IMission(this), IMissionBuildMines(this)
{
}

Mission_BuildMines::~Mission_BuildMines() = default;

void Mission_BuildMines::Load(Archive& archive) {}

void Mission_BuildMines::Save(Archive& archive) const {}

uint32_t Mission_BuildMines::GetCheckSum() const
{
    return 0;
}

void Mission_BuildMines::PrintCheckSum(File& file) const {}

} // namespace Yarv
