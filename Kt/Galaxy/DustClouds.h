#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class RandomStream;
class SceneryPool;

class DustCloudTextureGroup : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> name;
    DynamicVector<FixedString<256>, 1> textureNames;
};

// A batch of clumps around a planet. Distances are multiples of the planet's move-area radius
// beyond its radius; the clump radius and the particle widths are absolute.
class DustCloudClumpTemplate : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int32_t instanceCount = 0;
    FixedString<256> textureGroupName;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float radius = 0.0f;
    float minParticleWidth = 0.0f;
    float maxParticleWidth = 0.0f;
    int32_t minParticles = 0;
    int32_t maxParticles = 0;
};

class DustCloudTemplate : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> name;
    DynamicVector<DustCloudClumpTemplate, 1> clumps;
};

// The dust cloud definitions of "DustCloudsDef.renderingDef".
class DustCloudsDef : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"DustCloudsDef.renderingDef";

    // Reads the file from the data folder "GameInfo"; false, with nothing read, without one.
    bool LoadFile();
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void ClearTemplates() { templates.Clear(); }

    const DustCloudTemplate* FindTemplate(const wchar_t* name) const;
    const DustCloudTextureGroup* FindTextureGroup(const wchar_t* name) const;

    float fullVisibilityDistance = 0.0f;
    float fullAlphaDistance = 0.0f;
    DynamicVector<DustCloudTextureGroup, 1> textureGroups;
    DynamicVector<DustCloudTemplate, 1> templates;
};

struct DustCloudParticle
{
    Vector3 offset;
    float width = 0.0f;
    float roll = 0.0f;
};

// The particles of one texture around a planet.
struct DustCloudSlot
{
    static constexpr int MAX_PARTICLES = 200;

    FixedString<256> textureName;
    FixedVector<DustCloudParticle, MAX_PARTICLES> particles;
};

// The dust around one planet: scenery laid out with draws from the simulation's stream when the
// planet is created. Every draw is made whether or not its particle is kept, so the stream moves on
// by the same amount on every machine whatever its pool holds.
class DustClouds
{
public:
    static constexpr int MAX_SLOTS = 4;

    // Gives the old particles back, then lays the template's clumps out. Each clump instance draws
    // five numbers and each particle seven. An empty template name makes no clouds; an unknown
    // template or texture group is reported.
    void Create(const DustCloudsDef& def, const wchar_t* templateName, float planetRadius, float moveAreaRadius,
                RandomStream& stream, SceneryPool& pool);
    void Release(SceneryPool& pool);

    int GetSlotCount() const { return m_Slots.Size(); }
    const DustCloudSlot& GetSlot(int index) const { return m_Slots[index]; }
    int GetParticleCount() const;

private:
    FixedVector<DustCloudSlot, MAX_SLOTS> m_Slots;
};

} // namespace Yarv
