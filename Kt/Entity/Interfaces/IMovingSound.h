#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class EntitySound;

// The one looping sound that moves with an entity: its engine, its jump or its travel. The entity
// type says which of its sounds should play now; the galaxy's sound position system calls Update on
// its period, which swaps the sounds when that changes and keeps the current one at the entity, and
// Stop when it drops the entity. Presentation only: it reads the entity and never changes it.
class IMovingSound : public EntityInterface
{
public:
    explicit IMovingSound(Entity* pOwner) : EntityInterface(pOwner) {}

    void Update();
    void Stop();
    const EntitySound* GetCurrentSound() const { return m_pCurrSound; }

protected:
    // The sounds are members of the entity, which stop themselves as they go.
    virtual ~IMovingSound() = default;
    // Which of the entity's looping sounds should play now, or null.
    virtual EntitySound* GetCurrentLoopSound() = 0;

private:
    EntitySound* m_pCurrSound = nullptr;
    EntitySound* m_pPrevSound = nullptr;
};

} // namespace Yarv
