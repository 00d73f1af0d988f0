#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Render/Particle/Particle.h"

#include <vector>

namespace Yarv
{

class ParticleAffector;
class ParticleEmitter;
class WatchedFiles;

// One particle effect as its ".particle" file describes it: a total life time, up to ten emitters
// and up to fifteen affectors. Loaded once and shared by every simulation that runs it.
class ParticleSimulationDefinition : public Archivable
{
public:
    static constexpr int MAX_EMITTERS = 10;
    static constexpr int MAX_AFFECTORS = 15;

    ParticleSimulationDefinition() = default;
    virtual ~ParticleSimulationDefinition();
    ParticleSimulationDefinition(const ParticleSimulationDefinition&) = delete;
    ParticleSimulationDefinition& operator=(const ParticleSimulationDefinition&) = delete;

    // The contents of the "ParticleSimulation" block. An entry whose type has no class, or past
    // the fixed capacities, is reported and ends the reading there.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // A new emitter of the kind with its defaults (null, reported, for a kind without a class or
    // past the capacity); every affector is relinked.
    ParticleEmitter* CreateEmitter(ParticleEmitterType::Enum type);
    ParticleAffector* CreateAffector(ParticleAffectorType::Enum type);
    void RenameEmitterReferences(const wchar_t* oldName, const wchar_t* newName);
    void LinkAffector(ParticleAffector& affector) const;

    void AcquireResources();
    // Releases every emitter's resources, then deletes every emitter and affector.
    void Clear();

    int GetNumEmitters() const { return m_Emitters.Size(); }
    ParticleEmitter* GetEmitter(int index) const { return m_Emitters[index]; }
    int GetNumAffectors() const { return m_Affectors.Size(); }
    ParticleAffector* GetAffector(int index) const { return m_Affectors[index]; }
    float GetTotalLifeTime() const { return m_TotalLifeTime; }
    bool HasInfiniteLifeTime() const { return m_HasInfiniteLifeTime; }
    void SetLifeTime(bool isInfinite, float totalLifeTime)
    {
        m_HasInfiniteLifeTime = isInfinite;
        m_TotalLifeTime = totalLifeTime;
    }
    const wchar_t* GetName() const { return m_Name.GetText(); }
    const wchar_t* GetPath() const { return m_Path.GetText(); }
    void SetPathAndName(const wchar_t* path);
    float GetLength() const { return m_Length; }

    // Kept by the simulation system.
    int instances = 0;
    int maxInstances = 0;
    int maxParticleCount = 0;
    float maxUpdateTime = 0.0f;

private:
    FixedString<256> m_Path;
    FixedString<256> m_Name;
    float m_TotalLifeTime = 10.0f;
    bool m_HasInfiniteLifeTime = false;
    FixedVector<ParticleEmitter*, MAX_EMITTERS> m_Emitters;
    FixedVector<ParticleAffector*, MAX_AFFECTORS> m_Affectors;
    float m_Length = 0.0f;
};

// The cache of loaded particle definitions, looked up by name (the file title) and loaded on
// first use from the "Particle" data folder.
class ParticleSimulationDefinitionSystem
{
public:
    static constexpr int MAX_DEFINITIONS = 500;
    static constexpr const wchar_t* DATA_FOLDER = L"Particle";
    static constexpr const wchar_t* EXTENSION = L".particle";

    ParticleSimulationDefinitionSystem();
    ~ParticleSimulationDefinitionSystem();
    ParticleSimulationDefinitionSystem(const ParticleSimulationDefinitionSystem&) = delete;
    ParticleSimulationDefinitionSystem& operator=(const ParticleSimulationDefinitionSystem&) = delete;

    void SetUp();
    // Deletes every definition; references resolve again afterwards.
    void ShutDown();
    bool IsSetUp() const { return m_IsSetUp; }

    // Null for a name without a file (silently) and for a definition past the cache's room. While
    // watched files are on, a file loaded here is watched and read again when it changes.
    ParticleSimulationDefinition* GetDefinition(const wchar_t* name);
    // Watches the file of every loaded definition (inside the caller's registration bracket): the
    // game builds its watch list anew after the first definitions were loaded.
    void AddWatchedFiles(WatchedFiles& watchedFiles) const;
    // The definition read from that path, read again in place (pointers to it stay valid).
    void ReloadDefinition(const wchar_t* path);
    int GetGeneration() const { return m_Generation; }
    int GetNumDefinitions() const { return static_cast<int>(m_Definitions.size()); }
    ParticleSimulationDefinition* GetDefinitionAt(int index) const { return m_Definitions[index]; }

    // Reads the file into the definition and names it after the path.
    static void LoadDefinitionFile(ParticleSimulationDefinition& definition, const wchar_t* path);
    // Writes the definition as a text archive; false when the file could not be written.
    static bool SaveDefinitionFile(const ParticleSimulationDefinition& definition, const wchar_t* path);

private:
    std::vector<ParticleSimulationDefinition*> m_Definitions;
    bool m_IsSetUp = false;
    int m_Generation = 0;
};

extern ParticleSimulationDefinitionSystem g_ParticleSimulationDefinitionSystem;

// A particle effect named in another file; resolved once, and again after the definition system
// was shut down.
class ParticleSimulationDefinitionRef : public SingleLineArchivable
{
public:
    ParticleSimulationDefinitionRef() = default;
    explicit ParticleSimulationDefinitionRef(const wchar_t* name) : m_Name(name != nullptr ? name : L"") {}
    ParticleSimulationDefinitionRef(const ParticleSimulationDefinitionRef& other) = default;
    ParticleSimulationDefinitionRef& operator=(const ParticleSimulationDefinitionRef& other) = default;
    virtual ~ParticleSimulationDefinitionRef() = default;

    void Read(const wchar_t* label, Archive& archive) override;
    void Write(const wchar_t* label, Archive& archive) const override;

    // Null for an empty name or a missing file.
    ParticleSimulationDefinition* Get() const;
    const wchar_t* GetName() const { return m_Name.GetText(); }
    void SetName(const wchar_t* name)
    {
        m_Name.AssignTruncated(name != nullptr ? name : L"");
        m_pDefinition = nullptr;
        m_Generation = -1;
    }

private:
    mutable ParticleSimulationDefinition* m_pDefinition = nullptr;
    FixedString<256> m_Name;
    mutable int m_Generation = -1;
};

} // namespace Yarv
