#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace Yarv
{

namespace
{

// The data set the game ships: every file the manifest lists is there and yields its definition
// and reference entity, no report is raised on the way (any would fail the test), the names the
// code creates by itself are all there, and every entity kind with classes is in it.
TEST(EntityDataSetTest, ShippedDataLoadsWholeAndSilently)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();

    DataFileSystem::Path manifestPath;
    ASSERT_TRUE(dataFileSystem.FindFile(manifestPath, L"", L"entity.manifest", false));
    const std::filesystem::path gameInfo =
        std::filesystem::path(Testing::ToNarrow(manifestPath)).parent_path() / "GameInfo";
    std::set<std::wstring> shippedNames;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(gameInfo))
    {
        // The folder also holds the game's other data files (the gameplay constants, the game
        // event data, the scenario definition).
        if (file.path().extension() == ".entity")
        {
            shippedNames.insert(Testing::ToWide(file.path().stem().string()));
        }
    }

    EntitySystem entitySystem;
    entitySystem.Load();

    // Every shipped definition file is listed, and every listed one loads.
    std::set<std::wstring> loadedNames;
    std::set<EntityType::Enum> loadedTypes;
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        ASSERT_NE(entitySystem.GetEntryRef(i), nullptr);
        loadedNames.insert(entitySystem.GetEntryDef(i)->GetName().GetText());
        loadedTypes.insert(entitySystem.GetEntryDef(i)->GetEntityType());
    }
    EXPECT_EQ(loadedNames, shippedNames);
    EXPECT_EQ(static_cast<int>(loadedNames.size()), entitySystem.GetNumEntries()) << "a file is listed twice";
    for (int type = 0; type < EntityType::Count; ++type)
    {
        if (EntityType::IsSupported(static_cast<EntityType::Enum>(type)))
        {
            EXPECT_EQ(loadedTypes.count(static_cast<EntityType::Enum>(type)), 1u)
                << Testing::ToNarrow(EntityType::ToString(static_cast<EntityType::Enum>(type)));
        }
    }

    for (int slot = 0; slot < EntitySystem::SLOT_COUNT; ++slot)
    {
        if (slot != EntitySystem::SLOT_UNUSED)
        {
            EXPECT_NE(entitySystem.GetConstDefName(static_cast<EntitySystem::Slot>(slot)).GetIndex(), -1) << slot;
        }
    }
    EXPECT_GE(entitySystem.GetSelectablePlayerEntityDefNames().Size(), 2);

    // Every definition makes a galaxy entity too.
    EntityPool pool;
    pool.StartUp();
    for (int i = 0; i < entitySystem.GetNumEntries(); ++i)
    {
        Entity* const pEntity = pool.CreateEntity(entitySystem.GetEntryDef(i)->GetName());
        ASSERT_NE(pEntity, nullptr);
        EXPECT_EQ(pEntity->GetEntityDef(), entitySystem.GetEntryDef(i));
        pool.ReleaseEntity(pEntity);
    }
    pool.ShutDown();

    entitySystem.Unload();
    dataFileSystem.Clear();
}

// A research subject is linked only to what names it as its own first prerequisite: the plating that
// the capital ships' upgraded meshes wait for unlocks none of them, since the ships themselves need
// no research, and a subject that only other research needs stays unlinked too.
TEST(EntityDataSetTest, ResearchSubjectsAreLinkedOnlyToWhatNamesThemFirst)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    EntitySystem entitySystem;
    entitySystem.Load();

    struct Case
    {
        const wchar_t* subject;
        const wchar_t* unlocked;
    };
    const Case cases[] = {
        {L"Research_Halden_HullPlating", nullptr},
        {L"Research_Sorr_HullPlating", nullptr},
        {L"Research_Halden_Logistics", nullptr},
    };
    for (const Case& c : cases)
    {
        const Entity* const pSubject = entitySystem.GetEntityRef(EntityDefName(c.subject));
        ASSERT_NE(pSubject, nullptr) << Testing::ToNarrow(c.subject);
        ASSERT_NE(pSubject->GetIResearchSubjectPtr(), nullptr) << Testing::ToNarrow(c.subject);
        const Entity* const pUnlocked = pSubject->GetIResearchSubjectPtr()->GetDefinition().unlockedEntity;
        const Entity* const pExpected =
            c.unlocked != nullptr ? entitySystem.GetEntityRef(EntityDefName(c.unlocked)) : nullptr;
        EXPECT_EQ(pUnlocked, pExpected) << Testing::ToNarrow(c.subject);
    }

    entitySystem.Unload();
    dataFileSystem.Clear();
}

} // namespace

} // namespace Yarv
