/*
 * Stores the empire window's group entries: the definition holds an icon name, and each node its
 * hyperspace flag and pip cloud container.
 */
#include "Kt/Entity/Types/EmpireWindowNode.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void EmpireWindowNodeDef::Load(Archive& archive)
{
    archive.ReadString(L"hyperspaceNodeIcon", hyperspaceNodeIcon.GetText(), TEXT_SIZE);
}

void EmpireWindowNodeDef::Save(Archive& archive) const
{
    archive.WriteString(L"hyperspaceNodeIcon", hyperspaceNodeIcon.GetText(), TEXT_SIZE);
}

// The base receives the container's address before that member is constructed, so its constructor
// may keep the pointer but must not use what it points to.
EmpireWindowNode::EmpireWindowNode(const EmpireWindowNodeDef& def)
    : Entity(def), IArchive(this), IEmpireWindow(this), IEmpireWindowNode(this),
      IPipCloudContainer(this, &m_PipCloudContainer)
{
}

EmpireWindowNode::~EmpireWindowNode() = default;

void EmpireWindowNode::Load(Archive& archive)
{
    archive.ReadBool(L"isHyperspaceNode", m_IsHyperspaceNode);
    archive.ReadBlock(L"pipCloudContainer", m_PipCloudContainer);
}

void EmpireWindowNode::Save(Archive& archive) const
{
    archive.WriteBool(L"isHyperspaceNode", m_IsHyperspaceNode);
    archive.WriteBlock(L"pipCloudContainer", m_PipCloudContainer);
}

} // namespace Yarv
