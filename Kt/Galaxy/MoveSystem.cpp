#include "Kt/Galaxy/MoveSystem.h"

#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IMove.h"

namespace Yarv
{

MoveSystem::~MoveSystem()
{
    ASSERT_TEXT(m_MoveEntityList.Size() == 0, L"m_MoveEntityList.Size() == 0");
}

void MoveSystem::AddEntity(Entity& entity)
{
    if (entity.GetIMovePtr() != nullptr && !IDamage::IsEntityDead(&entity))
    {
        m_MoveEntityList.PushBack(&entity);
    }
}

void MoveSystem::RemoveEntity(Entity& entity, bool isReleased)
{
    if (IMove* const pMove = entity.GetIMovePtr())
    {
        if (m_MoveEntityList.Contains(&entity))
        {
            pMove->OnEntityReleased(&entity);
            m_MoveEntityList.TryRemove(&entity);
        }
    }
    if (entity.GetISpatialPtr() == nullptr)
    {
        return;
    }
    for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
    {
        (*i)->GetIMovePtr()->OnEntityReleased(&entity);
    }
}

void MoveSystem::NotifyEntityChanged(const Entity& entity)
{
    for (EntityList::Iterator i = m_MoveEntityList.Begin(); i != m_MoveEntityList.End(); ++i)
    {
        (*i)->GetIMovePtr()->ReexamineEntity(&entity);
    }
}

} // namespace Yarv
