/*
 * Reads, writes and caches particle effect definitions, which own their emitters and affectors. A
 * lookup by name goes through the cache first; on a miss it finds the file, loads it through an
 * archive wrapper and has the emitters acquire their resources. Loading creates emitters before
 * affectors, because each affector is linked against the emitter list once its own contents are
 * read. References in other files keep a name and a cached pointer, and compare a generation
 * number with the cache's to learn that a shutdown has deleted what they point to.
 */
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/WatchedFiles.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Kt/Debug/ParticleChangedCallback.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleEmitter.h"

namespace Yarv
{

ParticleSimulationDefinitionSystem g_ParticleSimulationDefinitionSystem;

namespace
{

constexpr const wchar_t* BLOCK_LABEL = L"ParticleSimulation";

// The file's one block.
class ParticleFileContents : public Archivable
{
public:
    // Keeps a reference and owns nothing, so the definition must outlive this object; the two
    // users below build it on the stack for a single load or save.
    explicit ParticleFileContents(ParticleSimulationDefinition& definition) : m_Definition(definition) {}

    void Load(Archive& archive) override { archive.ReadBlock(BLOCK_LABEL, m_Definition); }
    void Save(Archive& archive) const override { archive.WriteBlock(BLOCK_LABEL, m_Definition); }

private:
    ParticleSimulationDefinition& m_Definition;
};

} // namespace

ParticleSimulationDefinition::~ParticleSimulationDefinition()
{
    Clear();
}

// The name is the title part of the path, and it is what GetDefinition compares against.
// ReloadDefinition compares the stored path instead, so both are set together.
void ParticleSimulationDefinition::SetPathAndName(const wchar_t* path)
{
    m_Path.AssignTruncated(path);
    FileSystem::GetFileTitle(m_Name.GetStringBuffer(), path);
}

// Expects a definition with empty lists: entries are appended, so one that is to be read again
// goes through Clear first. On a failure, the emitters and affectors created so far stay in the
// lists and are still owned by the definition.
void ParticleSimulationDefinition::Load(Archive& archive)
{
    archive.ReadBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.ReadFloat(L"TotalLifeTime", m_TotalLifeTime);
    ASSERT_TEXT(m_TotalLifeTime >= 0.0f, L"m_TotalLifeTime >= 0.f");
    ASSERT_TEXT(m_HasInfiniteLifeTime || m_TotalLifeTime > 0.0f, L"m_HasInfiniteLifeTime || m_TotalLifeTime > 0.f");
    ASSERT_TEXT(m_Emitters.Size() == 0, L"m_Emitters.Size() == 0");
    int emitterCount = 0;
    archive.ReadInt(L"NumEmitters", emitterCount);
    // The count comes from the file and may exceed the capacity. With a count of 12, the eleventh
    // CreateEmitter returns null, the archive is marked as failed and ten emitters remain. A
    // failure inside a contents block also stops the loop.
    for (int i = 0; i < emitterCount && !archive.HasFailed(); ++i)
    {
        wchar_t typeName[ArchiveEnum::NAME_SIZE];
        ArchiveEnum::ReadName(archive, L"EmitterType", typeName);
        const ParticleEmitterType::Enum type =
            StringToEnum(typeName, ParticleEmitterType::Count, &ParticleEmitterType::GetName);
        ParticleEmitter* const pEmitter = CreateEmitter(type);
        if (pEmitter == nullptr)
        {
            // The contents cannot be read without their kind, and what follows would be misread.
            archive.SetFailed();
            return;
        }
        archive.ReadBlock(L"EmitterContents", *pEmitter);
    }
    ASSERT_TEXT(m_Affectors.Size() == 0, L"m_Affectors.Size() == 0");
    int affectorCount = 0;
    archive.ReadInt(L"NumAffectors", affectorCount);
    for (int i = 0; i < affectorCount && !archive.HasFailed(); ++i)
    {
        wchar_t typeName[ArchiveEnum::NAME_SIZE];
        ArchiveEnum::ReadName(archive, L"AffectorType", typeName);
        const ParticleAffectorType::Enum type =
            StringToEnum(typeName, ParticleAffectorType::Count, &ParticleAffectorType::GetName);
        ParticleAffector* const pAffector = CreateAffector(type);
        if (pAffector == nullptr)
        {
            archive.SetFailed();
            return;
        }
        archive.ReadBlock(L"AffectorContents", *pAffector);
        // Linking waits until the block has been read, since CreateAffector leaves the new
        // affector unlinked. By now the emitter list is complete, as the emitters precede the
        // affectors in the file.
        LinkAffector(*pAffector);
    }
    archive.ReadFloat(L"length", m_Length);
}

// Must write the same labels in the same order as Load reads them, with each type name ahead of
// its contents, because Load needs the type to create the object that then reads the block.
void ParticleSimulationDefinition::Save(Archive& archive) const
{
    archive.WriteBool(L"HasInfiniteLifeTime", m_HasInfiniteLifeTime);
    archive.WriteFloat(L"TotalLifeTime", m_TotalLifeTime);
    archive.WriteInt(L"NumEmitters", m_Emitters.Size());
    for (int i = 0; i < m_Emitters.Size(); ++i)
    {
        ArchiveEnum::WriteName(archive, L"EmitterType", ParticleEmitterType::GetName(m_Emitters[i]->GetType()));
        archive.WriteBlock(L"EmitterContents", *m_Emitters[i]);
    }
    archive.WriteInt(L"NumAffectors", m_Affectors.Size());
    for (int i = 0; i < m_Affectors.Size(); ++i)
    {
        ArchiveEnum::WriteName(archive, L"AffectorType", ParticleAffectorType::GetName(m_Affectors[i]->GetType()));
        archive.WriteBlock(L"AffectorContents", *m_Affectors[i]);
    }
    archive.WriteFloat(L"length", m_Length);
}

// The definition owns the returned emitter and deletes it in Clear. Its resources are not acquired
// here; that takes a call to AcquireResources.
ParticleEmitter* ParticleSimulationDefinition::CreateEmitter(ParticleEmitterType::Enum type)
{
    ASSERT_TEXT(m_Emitters.Size() < MAX_EMITTERS, L"m_Emitters.Size() < 10");
    if (m_Emitters.Size() >= MAX_EMITTERS)
    {
        return nullptr;
    }
    ParticleEmitter* pEmitter = nullptr;
    switch (type)
    {
        case ParticleEmitterType::Point:
            pEmitter = new ParticleEmitter_Point(this);
            break;
        case ParticleEmitterType::Sphere:
            pEmitter = new ParticleEmitter_Sphere(this);
            break;
        case ParticleEmitterType::Ring:
            pEmitter = new ParticleEmitter_Ring(this);
            break;
        default:
            ASSERT_TEXT(false, L"a particle emitter type without a class");
            return nullptr;
    }
    m_Emitters.PushBack(pEmitter);
    // The affectors were linked against a list without this emitter, so each is given the new
    // list. During Load this loop does nothing, as no affector exists yet.
    for (int i = 0; i < m_Affectors.Size(); ++i)
    {
        LinkAffector(*m_Affectors[i]);
    }
    return pEmitter;
}

// Unlike CreateEmitter this does no linking: the caller fills in the affector and then calls
// LinkAffector, as Load does. A null from the factory is passed on and takes up no slot.
ParticleAffector* ParticleSimulationDefinition::CreateAffector(ParticleAffectorType::Enum type)
{
    ASSERT_TEXT(m_Affectors.Size() < MAX_AFFECTORS, L"m_Affectors.Size() < 15");
    if (m_Affectors.Size() >= MAX_AFFECTORS)
    {
        return nullptr;
    }
    ParticleAffector* const pAffector = CreateParticleAffector(type, this);
    if (pAffector != nullptr)
    {
        m_Affectors.PushBack(pAffector);
    }
    return pAffector;
}

void ParticleSimulationDefinition::LinkAffector(ParticleAffector& affector) const
{
    affector.LinkToEmitters(m_Emitters.Begin(), m_Emitters.Size());
}

// The new name is added only where the old one was found and removed, so affectors that did not
// name the emitter stay unchanged. Only names change here; nothing is relinked.
void ParticleSimulationDefinition::RenameEmitterReferences(const wchar_t* oldName, const wchar_t* newName)
{
    for (int i = 0; i < m_Affectors.Size(); ++i)
    {
        if (m_Affectors[i]->RemoveAttachedEmitterNameByName(oldName))
        {
            m_Affectors[i]->AddAttachedEmitterName(newName);
        }
    }
}

void ParticleSimulationDefinition::AcquireResources()
{
    for (int i = 0; i < m_Emitters.Size(); ++i)
    {
        m_Emitters[i]->AcquireResources();
    }
}

// Can be called repeatedly: the lists end up empty, so a second call, such as the destructor's
// after ShutDown, has nothing to release or delete. The life time, length, path and name are kept.
void ParticleSimulationDefinition::Clear()
{
    for (int i = 0; i < m_Emitters.Size(); ++i)
    {
        m_Emitters[i]->ReleaseResources();
    }
    for (int i = 0; i < m_Emitters.Size(); ++i)
    {
        delete m_Emitters[i];
    }
    for (int i = 0; i < m_Affectors.Size(); ++i)
    {
        delete m_Affectors[i];
    }
    m_Emitters.Clear();
    m_Affectors.Clear();
}

ParticleSimulationDefinitionSystem::ParticleSimulationDefinitionSystem()
{
    // Room for the full cache is taken up front, so adding definitions up to the limit never
    // reallocates the list.
    m_Definitions.reserve(MAX_DEFINITIONS);
}

ParticleSimulationDefinitionSystem::~ParticleSimulationDefinitionSystem()
{
    ASSERT_TEXT(!m_IsSetUp, L"!isSetup");
    ASSERT_TEXT(m_Definitions.empty(), L"defs.Size() == 0");
    for (ParticleSimulationDefinition* pDefinition : m_Definitions)
    {
        delete pDefinition;
    }
}

void ParticleSimulationDefinitionSystem::SetUp()
{
    m_IsSetUp = true;
}

// The generation goes up with the deletion, which makes every ParticleSimulationDefinitionRef drop
// its pointer at its next Get instead of returning a deleted definition.
void ParticleSimulationDefinitionSystem::ShutDown()
{
    for (ParticleSimulationDefinition* pDefinition : m_Definitions)
    {
        pDefinition->Clear();
        delete pDefinition;
    }
    m_Definitions.clear();
    ++m_Generation;
    m_IsSetUp = false;
}

// Returns a pointer the cache owns, valid until ShutDown. A name without a file leaves nothing in
// the cache, so asking for it again searches the data folder again.
ParticleSimulationDefinition* ParticleSimulationDefinitionSystem::GetDefinition(const wchar_t* name)
{
    ASSERT_TEXT(m_IsSetUp, L"isSetup");
    if (!m_IsSetUp || name == nullptr || name[0] == 0)
    {
        return nullptr;
    }
    for (ParticleSimulationDefinition* pDefinition : m_Definitions)
    {
        if (String::IsEqual(pDefinition->GetName(), name))
        {
            return pDefinition;
        }
    }
    FixedString<256> fileName;
    fileName.AssignTruncated(name);
    fileName.Append(EXTENSION);
    DataFileSystem::Path path;
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, fileName.GetText(), false))
    {
        return nullptr;
    }
    ASSERT_TEXT(static_cast<int>(m_Definitions.size()) < MAX_DEFINITIONS, L"defs.Size() < 500");
    if (static_cast<int>(m_Definitions.size()) >= MAX_DEFINITIONS)
    {
        return nullptr;
    }
    ParticleSimulationDefinition* const pDefinition = new ParticleSimulationDefinition();
    // Entered in the cache before loading and kept there even if reading fails, so later lookups
    // of that name get the same object without opening the file again.
    m_Definitions.push_back(pDefinition);
    LoadDefinitionFile(*pDefinition, path.GetText());
    pDefinition->AcquireResources();
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    if (watchedFiles.IsEnabled())
    {
        // This can run while a caller already has a registration bracket open. Only a bracket
        // opened here is closed here; otherwise the caller's would end too early.
        const bool isBracketOpen = watchedFiles.IsAddingWatchedFiles();
        if (!isBracketOpen)
        {
            watchedFiles.BeginAddingWatchedFiles();
        }
        watchedFiles.AddWatchedFile<ParticleChangedCallback>(path.GetText());
        if (!isBracketOpen)
        {
            watchedFiles.EndAddingWatchedFiles();
        }
    }
    return pDefinition;
}

void ParticleSimulationDefinitionSystem::AddWatchedFiles(WatchedFiles& watchedFiles) const
{
    for (const ParticleSimulationDefinition* pDefinition : m_Definitions)
    {
        watchedFiles.AddWatchedFile<ParticleChangedCallback>(pDefinition->GetPath());
    }
}

// Clear comes first because Load expects empty lists, and the resources are acquired anew because
// the emitters are new objects. A path that no loaded definition came from is ignored.
void ParticleSimulationDefinitionSystem::ReloadDefinition(const wchar_t* path)
{
    for (ParticleSimulationDefinition* pDefinition : m_Definitions)
    {
        if (String::IsEqual(pDefinition->GetPath(), path))
        {
            pDefinition->Clear();
            LoadDefinitionFile(*pDefinition, path);
            pDefinition->AcquireResources();
            return;
        }
    }
}

void ParticleSimulationDefinitionSystem::LoadDefinitionFile(ParticleSimulationDefinition& definition,
                                                            const wchar_t* path)
{
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForRead(path, false);
    ASSERT_TEXT(pArchive != nullptr, L"fileArchive != 0");
    if (pArchive != nullptr)
    {
        ParticleFileContents contents(definition);
        contents.Load(*pArchive);
        archives.CloseArchive(pArchive);
    }
    // Done even when the file could not be opened, so the definition can still be found by name
    // and by path.
    definition.SetPathAndName(path);
}

bool ParticleSimulationDefinitionSystem::SaveDefinitionFile(const ParticleSimulationDefinition& definition,
                                                            const wchar_t* path)
{
    FileArchiveSystem& archives = g_Core.GetFileArchiveSystem();
    FileArchive* pArchive = archives.OpenForWrite(path, FileArchiveSystem::KIND_TEXT, false);
    if (pArchive == nullptr)
    {
        return false;
    }
    // The wrapper serves both directions and so holds a non-const reference. The cast is sound
    // here because only Save is called, which just writes the definition out.
    ParticleFileContents contents(const_cast<ParticleSimulationDefinition&>(definition));
    contents.Save(*pArchive);
    // Success is decided by closing the archive, where zero means no error, and not by the writing
    // calls before it.
    return archives.CloseArchive(pArchive) == 0;
}

// The cached pointer belonged to the previous name, so it is dropped and the next Get looks up the
// name just read. Nothing is loaded at this point.
void ParticleSimulationDefinitionRef::Read(const wchar_t* label, Archive& archive)
{
    archive.ReadString(label, m_Name.GetText(), 256);
    m_pDefinition = nullptr;
    m_Generation = -1;
}

void ParticleSimulationDefinitionRef::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteString(label, m_Name.GetText(), 256);
}

// The generation is compared before the pointer is used. A reference resolved at generation 0
// finds 1 after a shutdown, forgets its pointer without touching it and looks the name up again
// once the system is set up.
ParticleSimulationDefinition* ParticleSimulationDefinitionRef::Get() const
{
    const int generation = g_ParticleSimulationDefinitionSystem.GetGeneration();
    if (m_Generation != generation)
    {
        m_pDefinition = nullptr;
    }
    // Only a found definition counts as resolved; while the pointer is null, each call with a
    // non-empty name tries the lookup again.
    if (m_pDefinition == nullptr && !m_Name.IsEmpty() && g_ParticleSimulationDefinitionSystem.IsSetUp())
    {
        m_pDefinition = g_ParticleSimulationDefinitionSystem.GetDefinition(m_Name.GetText());
        m_Generation = generation;
    }
    return m_pDefinition;
}

} // namespace Yarv
