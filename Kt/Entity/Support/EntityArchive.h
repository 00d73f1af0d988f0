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
//
// A save is outside input, and a refused one is released half read. So that its release never
// meets a null entity, a list of references holds no null once the load ends: a list reader asks
// for its nulls to be removed (RequestNullRemoval), which happens when the references are resolved
// and, for a load that ends without resolving them (a damaged file), when it ends, which leaves
// every list read empty.
class EntityArchive
{
public:
    using RemoveNullsFunction = void (*)(void* pList);

    // Registers -1 as null, so that references saved as -1 resolve to null.
    static void BeginLoad();
    static void RegisterEntity(Entity* entity, int entityID);
    static void RequestFixup(Entity** ppEntity, int entityID);
    // The list must live until the load ends; it is handed to the function once.
    static void RequestNullRemoval(void* pList, RemoveNullsFunction removeNulls);
    // In the order requested. False, with a log line and nothing resolved, when a reference names
    // an id nobody registered: the file refers to entities it does not hold. The galaxy read with
    // the references (none for references read on their own) is told afterwards.
    static bool ResolveFixups(Galaxy* pGalaxy);
    static void EndLoad();
    static bool IsLoading() { return m_pUIDMap != nullptr; }
    // At program end no load may be left open.
    static void CheckClosed();

private:
    static void RemoveNulls();

    static UIDMap<Entity>* m_pUIDMap;
};

} // namespace Yarv
