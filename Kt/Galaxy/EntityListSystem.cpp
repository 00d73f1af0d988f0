/*
 * Keeps each entity's list iterators under its address, so that leaving needs no search of the
 * list.
 */
#include "Kt/Galaxy/EntityListSystem.h"

#include "Engine/Debug/Report.h"

namespace Yarv
{

EntityListSystem::~EntityListSystem()
{
    ASSERT_TEXT(m_Entities.Size() == 0, m_EmptyCheckText);
}

void EntityListSystem::Admit(Entity& entity)
{
    m_Positions[&entity].push_back(m_Entities.Insert(m_Entities.End(), &entity));
}

void EntityListSystem::Leave(Entity& entity)
{
    const auto found = m_Positions.find(&entity);
    if (found == m_Positions.end())
    {
        return;
    }
    m_Entities.Erase(found->second.front());
    found->second.erase(found->second.begin());
    // A key without places must go: IsAdmitted tests for the key and FindAdmitted reads its
    // front().
    if (found->second.empty())
    {
        m_Positions.erase(found);
    }
}

} // namespace Yarv
