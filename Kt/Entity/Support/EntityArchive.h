#pragma once

#include "Engine/DataStructures/UIDMap.h"

namespace Yarv
{

class Entity;
class Galaxy;

// Entity references while a save is read. Every pointer between entities is saved as the id of
// the entity it points to; reading requests a fix-up of the pointer, the galaxy registers every
// entity it re-creates under its saved id, and ResolveFixups fills all pointers at the end, so an
// entity may refer to one that is read after it. Writing needs no table: ids are stable.
//
// The loader calls BeginLoad, reads every block, then ResolveFixups (which ends by telling the
// galaxy that its references are resolved) and EndLoad. Outside that window no reference may be
// read.
class EntityArchive
{
public:
    // Registers -1 as null, so that references saved as -1 resolve to null.
    static void BeginLoad();
    static void RegisterEntity(Entity* entity, int entityID);
    static void RequestFixup(Entity** ppEntity, int entityID);
    // In the order requested; an id nobody registered is reported and gives null. The galaxy read
    // with the references (none for references read on their own) is told afterwards.
    static void ResolveFixups(Galaxy* pGalaxy);
    static void EndLoad();
    static bool IsLoading() { return m_pUIDMap != nullptr; }
    // At program end no load may be left open.
    static void CheckClosed();

private:
    static UIDMap<Entity>* m_pUIDMap;
};

} // namespace Yarv
