/*
 * Keeps what the galaxy generator notes about each entity, in heap-allocated bodies indexed by
 * entity ID, together with the players' design names and the asteroid and dust scenery of planets.
 * Add creates a body on first use and Find only looks one up. LoadDefinitions has to run before
 * LayOutPlanetScenery, which draws on the definitions and pools it sets up. DumpGalaxy writes
 * galaxy and record as text, and GetDumpCheckSum condenses that text into one number for comparing
 * results.
 */
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdio>
#include <cstring>

namespace Yarv
{

namespace
{
// Far more players than any scenario seats; a larger index is a caller's error and is ignored.
constexpr int MAX_PLAYER_INDEX = 64;
// Floats by their bits, so that a dump tells apart what a rounding changed.
void AppendFloat(std::wstring& text, float value)
{
    // Copying the bytes is the well-defined way to read a float's bits. 1.0f comes out as
    // 3f800000, and two values that would print alike in decimal still differ here.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L" %08x", bits);
    text += buffer;
}

void AppendInt(std::wstring& text, int value)
{
    text += L' ';
    text += std::to_wstring(value);
}

void AppendPosition(std::wstring& text, const GalaxyPosition& position)
{
    AppendInt(text, position.SectorIndexX);
    AppendInt(text, position.SectorIndexY);
    AppendInt(text, position.SectorIndexZ);
    AppendFloat(text, position.SectorPosition.x);
    AppendFloat(text, position.SectorPosition.y);
    AppendFloat(text, position.SectorPosition.z);
}

} // namespace

// Writes one line per existing entity in order of ID, so equal galaxies give equal text. Sections
// for player, position, planet, star and record appear only where the entity has them. Any change
// to wording or order also changes GetDumpCheckSum.
std::wstring GalaxyGeneratorRecord::DumpGalaxy(const Galaxy& galaxy)
{
    const GalaxyGeneratorRecord& record = galaxy.GetGeneratorRecord();
    std::wstring text;
    for (int id = 0; id < galaxy.GetNextEntityID(); ++id)
    {
        const Entity* const pEntity = galaxy.GetEntityByID(id);
        // IDs without an entity leave no line; the ID at the start of each line keeps such gaps
        // visible.
        if (pEntity == nullptr)
        {
            continue;
        }
        text += std::to_wstring(id);
        text += L' ';
        text += pEntity->GetEntityDef()->GetName().GetText();
        const IPlayerOwned* const pOwned = pEntity->GetIPlayerOwnedPtr();
        text += L" owner";
        AppendInt(text, pOwned != nullptr ? pOwned->GetPlayerIndex() : -1);
        const IPlayer* const pPlayer = pEntity->GetIPlayerPtr();
        if (pPlayer != nullptr)
        {
            text += L" player";
            AppendInt(text, pPlayer->GetIndex());
            text += L" '";
            text += pPlayer->GetName();
            text += L"' '";
            // Can be appended directly, since GetPlayerDesignName returns an empty string and
            // never null.
            text += record.GetPlayerDesignName(pPlayer->GetIndex());
            text += L"'";
            for (int resource = 0; resource < ResourceType::Count; ++resource)
            {
                AppendFloat(text, pPlayer->GetResourceAmount(static_cast<ResourceType::Enum>(resource)));
            }
        }
        if (const ISpatial* const pSpatial = pEntity->GetISpatialPtr())
        {
            text += L" spatial";
            AppendPosition(text, pSpatial->GetSpatialPosition());
        }
        if (const IPlanet* const pPlanet = pEntity->GetIPlanetPtr())
        {
            text += L" population";
            AppendFloat(text, pPlanet->GetPlanetResources().GetPopulation());
        }
        if (const IStar* const pStar = pEntity->GetIStarPtr())
        {
            text += L" sky '";
            text += pStar->GetSkyboxMeshName().GetText();
            text += L"'";
            AppendFloat(text, pStar->GetPlanetExtentsRadius());
        }
        const Body* const pBody = record.Find(id);
        // Entities that were never added to the record end their line here, without the fields
        // below.
        if (pBody != nullptr)
        {
            text += L" parent";
            AppendInt(text, pBody->parentID);
            text += L" at";
            AppendPosition(text, pBody->position);
            text += L" '";
            // Appending a null pointer to a string is undefined, so an entity without a name
            // interface contributes an empty text.
            text += pEntity->GetINamePtr() != nullptr ? pEntity->GetINamePtr()->GetName() : L"";
            text += L"' '";
            text += pBody->scenarioDesignName.GetText();
            text += L"' radius";
            AppendFloat(text, pBody->systemRadius);
            text += L" levels";
            for (int path = 0; path < UPGRADE_PATH_COUNT; ++path)
            {
                AppendInt(text, pBody->upgradeLevels[path]);
            }
            text += L" artifact '";
            text += pBody->artifact.GetText();
            text += L"'";
            AppendInt(text, pBody->artifactLevel);
            text += L" bonuses";
            for (int i = 0; i < pBody->bonusIDs.Size(); ++i)
            {
                AppendInt(text, pBody->bonusIDs[i]);
            }
            text += L" needs";
            AppendInt(text, pBody->upgradeLevelNeeded);
            text += L" lane";
            AppendInt(text, pBody->laneEndA);
            AppendInt(text, pBody->laneEndB);
            AppendInt(text, pBody->laneType);
            text += L" asteroids";
            // Scenery exists only for planets whose template asked for it; a missing field is
            // written as 0, just like an empty one.
            AppendInt(text, pBody->pAsteroids != nullptr ? pBody->pAsteroids->GetInstanceCount() : 0);
            text += L" dust";
            AppendInt(text, pBody->pDustClouds != nullptr ? pBody->pDustClouds->GetParticleCount() : 0);
        }
        text += L'\n';
    }
    return text;
}

int32_t GalaxyGeneratorRecord::GetDumpCheckSum(const Galaxy& galaxy)
{
    const std::wstring text = DumpGalaxy(galaxy);
    return CheckSum::Calculate(text.data(), static_cast<int>(text.size())).GetValue();
    // Checked at compile time, so its place after the return has no effect. It stops the build
    // where wchar_t has another size, as on Windows with 2 bytes.
    static_assert(sizeof(wchar_t) == 4, "the dump is summed as 32-bit values");
}

// Frees the scenery objects only. Their entries in the shared pools are given back by Clear, which
// has to happen first; deleting a null pointer does nothing.
GalaxyGeneratorRecord::Body::~Body()
{
    delete pAsteroids;
    delete pDustClouds;
}

// Members are still alive while this body runs, so Clear can return the scenery to the pools
// before the pools are destroyed.
GalaxyGeneratorRecord::~GalaxyGeneratorRecord()
{
    Clear();
}

void GalaxyGeneratorRecord::LoadDefinitions(int maxAsteroidCount, int maxDustCloudParticleCount)
{
    // Starting from fresh objects keeps a repeated load from mixing with values of the previous
    // one.
    asteroidDef = AsteroidDef();
    dustCloudsDef = DustCloudsDef();
    asteroidDef.LoadFile();
    dustCloudsDef.LoadFile();
    asteroidPool.SetCapacity(maxAsteroidCount);
    dustCloudParticlePool.SetCapacity(maxDustCloudParticleCount);
    m_HasDefinitions = true;
}

// Creates the planet's dust clouds and asteroids from the templates it names; an empty or null
// template name means none. Dust comes before asteroids, and as both draw from the same stream,
// swapping them would change both layouts.
void GalaxyGeneratorRecord::LayOutPlanetScenery(const Entity& planet, RandomStream& stream)
{
    Body& body = Add(planet);
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    if (pPlanet == nullptr)
    {
        return;
    }
    const float radius = pPlanet->GetPlanetRadius();
    // A definition without a move area (-1) lays its scenery out from the planet's surface.
    const IOrbitBody* const pOrbitBody = planet.GetIOrbitBodyPtr();
    const float moveAreaRadius =
        pOrbitBody != nullptr && pOrbitBody->GetMoveAreaRadius() > 0.0f ? pOrbitBody->GetMoveAreaRadius() : 0.0f;
    const wchar_t* const dustCloudTemplate = pPlanet->GetDustCloudTemplate();
    if (dustCloudTemplate != nullptr && dustCloudTemplate[0] != L'\0')
    {
        // An object from an earlier call is used again, so a planet never owns more than one of
        // each kind.
        if (body.pDustClouds == nullptr)
        {
            body.pDustClouds = new DustClouds();
        }
        body.pDustClouds->Create(dustCloudsDef, dustCloudTemplate, radius, moveAreaRadius, stream,
                                 dustCloudParticlePool);
    }
    const wchar_t* const asteroidTemplate = pPlanet->GetAsteroidTemplate();
    if (asteroidTemplate != nullptr && asteroidTemplate[0] != L'\0')
    {
        if (body.pAsteroids == nullptr)
        {
            body.pAsteroids = new AsteroidField();
        }
        body.pAsteroids->Create(asteroidDef, asteroidTemplate, radius, moveAreaRadius, stream, asteroidPool);
    }
}

// Empties the record for reuse; definitions and pools stay loaded. All references and pointers to
// bodies are invalid afterwards.
void GalaxyGeneratorRecord::Clear()
{
    for (Body** ppBody = m_Bodies.Begin(); ppBody != m_Bodies.End(); ++ppBody)
    {
        if (*ppBody != nullptr)
        {
            // Has to precede the delete below: the body's destructor knows nothing of the pools,
            // so the entries would otherwise stay taken.
            if ((*ppBody)->pAsteroids != nullptr)
            {
                (*ppBody)->pAsteroids->Release(asteroidPool);
            }
            if ((*ppBody)->pDustClouds != nullptr)
            {
                (*ppBody)->pDustClouds->Release(dustCloudParticlePool);
            }
            delete *ppBody;
        }
    }
    m_Bodies.Clear();
    m_PlayerDesignNames.Clear();
}

// Returns the entity's body, creating it if needed, so repeated calls are harmless. The ID must
// not be negative. Gaps are filled with null: with 3 slots and ID 5, three slots are added and
// only the last gets a body. The returned reference survives later growth, because only the
// pointers move, and stays valid until Clear.
GalaxyGeneratorRecord::Body& GalaxyGeneratorRecord::Add(const Entity& entity)
{
    const int entityID = entity.GetEntityID();
    while (m_Bodies.Size() <= entityID)
    {
        m_Bodies.PushBack(nullptr);
    }
    // Taken after the list has grown, since growing may move the slots. Being a reference to the
    // slot, it stores the new body in the list.
    Body*& pBody = m_Bodies[entityID];
    if (pBody == nullptr)
    {
        pBody = new Body();
        pBody->entityID = entityID;
    }
    return *pBody;
}

// Gives null both for an ID outside the list and for a slot that was only filled as a gap.
GalaxyGeneratorRecord::Body* GalaxyGeneratorRecord::Find(int entityID)
{
    return entityID >= 0 && entityID < m_Bodies.Size() ? m_Bodies[entityID] : nullptr;
}

const GalaxyGeneratorRecord::Body* GalaxyGeneratorRecord::Find(int entityID) const
{
    return entityID >= 0 && entityID < m_Bodies.Size() ? m_Bodies[entityID] : nullptr;
}

// Stores the name at the player's index, adding empty names for any skipped players: index 2 on an
// empty list makes three entries. A null name is stored as empty and one that is too long is cut.
void GalaxyGeneratorRecord::SetPlayerDesignName(int playerIndex, const wchar_t* designName)
{
    if (playerIndex < 0 || playerIndex >= MAX_PLAYER_INDEX)
    {
        return;
    }
    while (m_PlayerDesignNames.Size() <= playerIndex)
    {
        m_PlayerDesignNames.PushBackDefault();
    }
    m_PlayerDesignNames[playerIndex].AssignTruncated(designName != nullptr ? designName : L"");
}

// Never returns null; an unknown index gives an empty string. The pointer refers to the stored
// text, so don't keep it across SetPlayerDesignName or Clear.
const wchar_t* GalaxyGeneratorRecord::GetPlayerDesignName(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < m_PlayerDesignNames.Size() ? m_PlayerDesignNames[playerIndex].GetText()
                                                                        : L"";
}

} // namespace Yarv
