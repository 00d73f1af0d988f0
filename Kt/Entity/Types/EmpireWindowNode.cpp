#include "Kt/Entity/Types/EmpireWindowNode.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void EmpireWindowNodeDef::Load(Archive& archive) {}

void EmpireWindowNodeDef::Save(Archive& archive) const {}

EmpireWindowNode::EmpireWindowNode(const EmpireWindowNodeDef& def)
    : Entity(def), IArchive(this), IEmpireWindow(this), IEmpireWindowNode(this), IPipCloudContainer(this)
{
}

EmpireWindowNode::~EmpireWindowNode() = default;

void EmpireWindowNode::Load(Archive& archive) {}

void EmpireWindowNode::Save(Archive& archive) const {}

} // namespace Yarv
