#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class RandomStream;
class SceneryPool;

// A named set of asteroid meshes that a cluster picks from.
class AsteroidMeshGroup : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The index of a mesh name drawn from the stream; -1, without a draw, for an empty group.
    int PickMeshIndex(RandomStream& stream) const;

    FixedString<256> name;
    DynamicVector<FixedString<256>, 1> meshNames;
};

// One ring segment of a field. Distances are multiples of the planet's move-area radius beyond its
// radius, the height a multiple of its radius, angles in degrees, speeds in radians per second.
class AsteroidTemplateCluster : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> meshGroupName;
    int32_t asteroidCount = 0;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float maxZOffset = 0.0f;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    float minAngularSpeed = 0.0f;
    float maxAngularSpeed = 0.0f;
};

class AsteroidTemplate : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    FixedString<256> name;
    DynamicVector<AsteroidTemplateCluster, 1> clusters;
};

// The asteroid field definitions of "AsteroidDef.asteroidDef": mesh groups and field templates.
class AsteroidDef : public Archivable
{
public:
    static constexpr const wchar_t* FILE_NAME = L"AsteroidDef.asteroidDef";

    // Reads the file from the data folder "GameInfo"; false, with nothing read, without one.
    bool LoadFile();
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void ClearTemplates() { templates.Clear(); }

    const AsteroidMeshGroup* FindMeshGroup(const wchar_t* name) const;
    const AsteroidTemplate* FindTemplate(const wchar_t* name) const;

    DynamicVector<AsteroidMeshGroup, 1> meshGroups;
    DynamicVector<AsteroidTemplate, 1> templates;
};

// One decorative asteroid around a planet. Its mesh is named by the group and mesh indices into
// the definitions (-1: no mesh), which the renderer turns into a mesh.
struct AsteroidInstance
{
    Vector3 offset;
    Matrix33 orientation;
    float angularSpeed = 0.0f;
    int16_t meshGroupIndex = -1;
    int16_t meshIndex = -1;
};

// The asteroids around one planet: scenery only, but laid out with draws from the simulation's
// stream when the planet is created, so the layout takes exactly the same draws on every machine.
class AsteroidField
{
public:
    static constexpr int MAX_INSTANCES = 500;

    // Gives the old instances back to the pool, then lays the template's clusters out around a
    // planet of the radius and move-area radius. Each instance draws eight numbers, nine with a
    // mesh, up to the field's 500; one the pool has no room for is drawn all the same and dropped,
    // so that every machine draws alike whatever its pool. An empty template name makes no field;
    // an unknown template or mesh group is reported.
    void Create(const AsteroidDef& def, const wchar_t* templateName, float planetRadius, float moveAreaRadius,
                RandomStream& stream, SceneryPool& pool);
    void Release(SceneryPool& pool);
    // Turns every asteroid about its own up axis.
    void Update(float seconds);

    int GetInstanceCount() const { return m_Instances.Size(); }
    const AsteroidInstance& GetInstance(int index) const { return m_Instances[index]; }

private:
    FixedVector<AsteroidInstance, MAX_INSTANCES> m_Instances;
};

// A count of the elements that all planets' scenery may take together (the settings
// "MaxAsteroidCount" and "MaxDustCloudParticleCount"); fixed when the game is set up.
class SceneryPool
{
public:
    void SetCapacity(int capacity) { m_Capacity = capacity > 0 ? capacity : 0; }
    int GetCapacity() const { return m_Capacity; }
    int GetUsedCount() const { return m_Used; }
    bool Take()
    {
        if (m_Used >= m_Capacity)
        {
            return false;
        }
        ++m_Used;
        return true;
    }
    void Give(int count) { m_Used = count > m_Used ? 0 : m_Used - count; }

private:
    int m_Capacity = 0;
    int m_Used = 0;
};

// The rotation by angle (radians) about a unit axis.
Matrix33 MakeAxisAngleRotation(const Vector3& axis, float angle);
// One draw uniform between a and b, in whichever order the data gives them.
float DrawBetween(RandomStream& stream, float a, float b);
// A unit vector from three draws in [-1, 1], normalised ((0, 0, 1) for the zero vector).
Vector3 DrawUnitDirection(RandomStream& stream);

} // namespace Yarv
