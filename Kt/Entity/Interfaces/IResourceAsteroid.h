#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

class EntityDefName;
class Mesh;

// A kind of resource asteroid: its resource, looks and the ring around a planet where asteroids of
// the kind float.
class IResourceAsteroidDef : public FieldsArchivable<IResourceAsteroidDef>
{
public:
    static constexpr int MAX_MESH_NAMES = 2;
    static constexpr int NAME_SIZE = 256;
    using Name = FixedString<NAME_SIZE>;

    void Fields(ArchiveFields& fields);
    // Negative placement offsets and an empty mesh list are reported once read.
    void Load(Archive& archive) override;

    ResourceType::Enum resource = ResourceType::Invalid;
    Name hudIcon;
    Name smallHudIcon;
    Name infoCardIcon;
    Name mainViewIcon;
    Name picture;
    FixedVector<Name, MAX_MESH_NAMES> meshNames;
    Name nameStringID;
    Name descStringID;
    float nearPlacementDistOffset = 0.0f;
    float farPlacementDistOffset = 0.0f;
};

// A rock of metal or crystal beside a planet: the extractor module that stands on it, what an
// extractor here yields and how many refineries draw from it.
class IResourceAsteroid : public EntityInterface
{
public:
    // Draws the asteroid's looks from the simulation stream.
    IResourceAsteroid(Entity* pOwner, const IResourceAsteroidDef& definition);

    const IResourceAsteroidDef& GetDefinition() const { return m_Definition; }
    void Init(float extractionRate, float refineryRate, int maxRefineryCount);

    static constexpr const wchar_t* EXTRACTOR_POINT_NAME = L"Extractor";

    Entity* GetExtractor() const { return m_pExtractor; }
    // Links the extractor and stands it on the asteroid's "Extractor" point (its centre without one).
    void SetExtractor(Entity* pExtractor);
    // The index of the mesh's first "Extractor" point; -1 without one or before the mesh is read.
    static int FindExtractorPoint(const Mesh& mesh);
    void ClearExtractorIf(const Entity* pEntity);

    void ClearRefineryCount() { m_RefineryCount = 0; }
    void IncrementRefineryCount() { ++m_RefineryCount; }
    int GetRefineryCount() const { return m_RefineryCount; }
    int GetMaxRefineryCount() const { return m_MaxRefineryCount; }
    // The share of the refinery rate each refinery drawing from here gets: all of it until more
    // refineries draw than the asteroid serves, then an equal part.
    float GetRefineryShare() const;
    float GetRefineryRate() const { return GetRefineryShare() * m_RefineryRate; }
    float GetBaseExtractionRate() const { return m_ExtractionRate; }
    int GetMeshNameIndex() const { return m_MeshNameIndex; }

    // What an extractor on the asteroid yields a second for the player (null for nobody): the base
    // rate at the game's pace, raised by the owner's research and the planet's bonuses and scaled
    // by the planet's allegiance to whoever holds it.
    static float GetExtractionRate(const Entity* pAsteroid, const Entity* pPlayer);
    // The extractor module the player's race builds on an asteroid of the kind; empty for none.
    static EntityDefName GetExtractorType(const IResourceAsteroidDef& definition, const Entity* pPlayer);

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const;

protected:
    virtual ~IResourceAsteroid() = default;

private:
    const IResourceAsteroidDef& m_Definition;
    Entity* m_pExtractor = nullptr;
    float m_ExtractionRate = 0.0f;
    float m_RefineryRate = 0.0f;
    int32_t m_MaxRefineryCount = 0;
    int32_t m_RefineryCount = 0;
    int32_t m_MeshNameIndex = 0;
};

} // namespace Yarv
