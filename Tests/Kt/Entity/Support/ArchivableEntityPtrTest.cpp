/*
 * These tests write references to entities as ids and turn them back into pointers in two stages.
 * Loading reads the ids and asks EntityArchive for fixups; the pointers are written later, once
 * entities are registered under those ids. The order is BeginLoad, Load, RegisterEntity for each
 * entity, ResolveFixups, EndLoad. EntityArchive is reached through static calls, so its load state
 * is shared by every test here and each BeginLoad is paired with an EndLoad.
 */
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Entity/Support/EntityStaggerUpdater.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Kt/Entity/Support/EntityReferenceFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Copies the list in its own order, duplicates included, so that EXPECT_EQ can compare it as a
// whole.
std::vector<Entity*> ToVector(const EntityList& list)
{
    std::vector<Entity*> entities;
    for (auto it = list.Begin(); it != list.End(); ++it)
    {
        entities.push_back(*it);
    }
    return entities;
}

// What a game object holds of other entities.
struct Holder
{
    Entity* target = nullptr;
    // Stays null throughout, so that the saved text shows how a null reference is written (-1) and
    // that it reads back as null.
    Entity* none = nullptr;
    EntityList escorts;
    // Of fixed length, so it is saved without a count and null places keep their position.
    FixedArray<Entity*, 5> slots;
    FixedVector<Entity*, 3> hangars;

    // Load must read the members in exactly this order and with the same labels.
    void Save(Archive& archive) const
    {
        archive.WriteSingleLine(L"targetID", ArchivableEntityPtr(&target));
        archive.WriteSingleLine(ArchivableEntityPtr::DEFAULT_LABEL, ArchivableEntityPtr(&none));
        ArchivableEntityPtrList<EntityList>(&escorts).Save(archive);
        ArchivableEntityPtrArray<FixedArray<Entity*, 5>>(&slots).Save(archive);
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, 3>>(&hangars).Save(archive);
    }

    void Load(Archive& archive)
    {
        // The reader is given the address of the member, not its value, because the pointer is
        // filled in only by ResolveFixups. The Holder must therefore stay where it is from Load
        // until then.
        ArchivableEntityPtr targetReader(&target);
        archive.ReadSingleLine(L"targetID", targetReader);
        ArchivableEntityPtr noneReader(&none);
        archive.ReadSingleLine(ArchivableEntityPtr::DEFAULT_LABEL, noneReader);
        ArchivableEntityPtrList<EntityList>(&escorts).Load(archive);
        ArchivableEntityPtrArray<FixedArray<Entity*, 5>>(&slots).Load(archive);
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, 3>>(&hangars).Load(archive);
    }
};

} // namespace

TEST(ArchivableEntityPtrTest, SavedIdsResolveAfterEverythingIsRead)
{
    Testing::TestEntities entities({17, 4, 230, 8});
    Holder written;
    written.target = entities[2];
    written.escorts.PushBack(entities[0]);
    written.escorts.PushBack(entities[1]);
    written.escorts.PushBack(entities[2]);
    for (int i = 0; i < 5; ++i)
    {
        // Places 1 and 3 are null and the rest name id 8, which gives 8, -1, 8, -1, 8 in the text
        // below.
        written.slots[i] = i == 1 || i == 3 ? nullptr : entities[3];
    }
    written.hangars.PushBack(entities[1]);

    Testing::ArchiveFile file;
    written.Save(file.OpenForWrite(0));
    file.Close();
    // Pins the text format exactly, labels and line ends included. The list and the fixed vector
    // write their count before the ids, while the array writes its five ids alone.
    EXPECT_EQ(file.GetBody(), "targetID 230\r\n"
                              "entityID -1\r\n"
                              "numEntities 3\r\n"
                              "id 17\r\n"
                              "id 4\r\n"
                              "id 230\r\n"
                              "EntityID 8\r\nEntityID -1\r\nEntityID 8\r\nEntityID -1\r\nEntityID 8\r\n"
                              "NumEntites 1\r\n"
                              "EntityID 4\r\n");
    written.escorts.Clear();

    // The references are read before the entities they name register, as in a save.
    Testing::TestEntities reloaded({17, 4, 230, 8});
    Holder read;
    // Two members already in the list show that loading appends to a list and does not replace it:
    // the three loaded ids must end up behind them.
    read.escorts.PushBack(reloaded[3]);
    read.escorts.PushBack(reloaded[3]);
    EntityArchive::BeginLoad();
    read.Load(*file.OpenForRead());
    EXPECT_EQ(read.target, nullptr) << "unchanged until resolved";
    for (int i = 0; i < reloaded.GetCount(); ++i)
    {
        // Each entity registers under its own id, so the id 230 read for target leads to
        // reloaded[2].
        EntityArchive::RegisterEntity(reloaded[i], reloaded[i]->GetEntityID());
    }
    EntityArchive::ResolveFixups(nullptr);
    EntityArchive::EndLoad();

    EXPECT_EQ(read.target, reloaded[2]);
    EXPECT_EQ(read.none, nullptr);
    EXPECT_EQ(ToVector(read.escorts),
              (std::vector<Entity*>{reloaded[3], reloaded[3], reloaded[0], reloaded[1], reloaded[2]}));
    EXPECT_EQ(read.slots[0], reloaded[3]);
    EXPECT_EQ(read.slots[1], nullptr);
    EXPECT_EQ(read.slots[3], nullptr);
    // An assertion, since the next line indexes the vector.
    ASSERT_EQ(read.hangars.Size(), 1);
    EXPECT_EQ(read.hangars[0], reloaded[1]);
    read.escorts.Clear();
}

TEST(ArchivableEntityPtrTest, BrokenReferencesAreReported)
{
    Testing::TestEntities entities({5});
    Entity* pointer = entities[0];
    struct Case
    {
        const char* name;
        std::vector<std::wstring> expected;
        // A plain function pointer, which the lambdas convert to because they capture nothing; the
        // test's pointer is therefore passed in by reference.
        void (*run)(Entity* entity, Entity*& pointer);
    };
    const Case cases[] = {
        {"an id nobody registered leaves every reference unresolved, without an assertion",
         {},
         [](Entity* entity, Entity*& p)
         {
             // Its id 5 is registered and could be resolved by itself. It must stay null all the
             // same, because the unknown id 99 makes the whole resolve fail.
             Entity* known = nullptr;
             EntityArchive::BeginLoad();
             EntityArchive::RegisterEntity(entity, 5);
             EntityArchive::RequestFixup(&known, 5);
             EntityArchive::RequestFixup(&p, 99);
             EXPECT_FALSE(EntityArchive::ResolveFixups(nullptr));
             EntityArchive::EndLoad();
             EXPECT_EQ(known, nullptr);
             // Cleared by hand, so that the check after the loop shows the request made outside a
             // load wrote nothing through it.
             p = nullptr;
         }},
        {"an id registered twice",
         {L"Find(uid) == NULL"},
         [](Entity* entity, Entity*& p)
         {
             EntityArchive::BeginLoad();
             EntityArchive::RegisterEntity(entity, 5);
             // Even the same entity under the same id counts as a second registration and is
             // reported.
             EntityArchive::RegisterEntity(entity, 5);
             EntityArchive::EndLoad();
         }},
        {"a reference read outside a load",
         {L"m_pUIDMap != NULL"},
         [](Entity* entity, Entity*& p) { EntityArchive::RequestFixup(&p, 5); }},
    };
    for (const Case& c : cases)
    {
        // A recorder for each case, so that the reports of one are not counted for the next.
        Testing::ExpectedReports reports;
        c.run(entities[0], pointer);
        EXPECT_EQ(reports.GetExpressions(), c.expected) << c.name;
        // A load left open by one case would carry over into the following ones.
        EXPECT_FALSE(EntityArchive::IsLoading());
    }
    EXPECT_EQ(pointer, nullptr);
}

TEST(ArchivableEntityPtrTest, ImpossibleCountsFailTheRead)
{
    struct Case
    {
        const char* name;
        // The first value is read as the count and the rest as ids: {200, 1, 2} claims 200
        // entities but carries two ids.
        std::vector<int> values;
    };
    const Case cases[] = {
        {"2^30 entities", {1 << 30, 1, 2}},
        {"more than the stream holds", {200, 1, 2}},
        {"a negative count", {-7}},
    };
    for (const Case& c : cases)
    {
        BitStreamArchive stream;
        for (int value : c.values)
        {
            // The numbers are written bare, without the saving classes, so that a count can
            // disagree with what follows it.
            stream.WriteInt(L"", value);
        }
        BitStreamArchive received(stream.GetData(), stream.GetSize());
        EntityList list;
        EntityArchive::BeginLoad();
        ArchivableEntityPtrList<EntityList>(&list).Load(received);
        EntityArchive::EndLoad();
        EXPECT_TRUE(received.HasFailed()) << c.name;
        EXPECT_EQ(list.Size(), 0) << c.name;
    }

    // A fixed vector keeps what fits and stays in step with what follows.
    BitStreamArchive stream;
    // A count of 5, the ids 1 to 5, then 1234 as the value that follows. The vector has room for
    // three, so ids 4 and 5 must be read and dropped; if reading stopped at the third id, the next
    // ReadInt would give 4.
    for (int value : {5, 1, 2, 3, 4, 5, 1234})
    {
        stream.WriteInt(L"", value);
    }
    BitStreamArchive received(stream.GetData(), stream.GetSize());
    Testing::TestEntities entities({1, 2, 3});
    FixedVector<Entity*, 3> hangars;
    int after = 0;
    {
        Testing::ExpectedReports reports;
        EntityArchive::BeginLoad();
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, 3>>(&hangars).Load(received);
        received.ReadInt(L"", after);
        for (int i = 0; i < entities.GetCount(); ++i)
        {
            EntityArchive::RegisterEntity(entities[i], entities[i]->GetEntityID());
        }
        // Ids 4 and 5 are never registered, and one unknown id fails a resolve, so success shows
        // that no fixup was requested for the dropped ids.
        EXPECT_TRUE(EntityArchive::ResolveFixups(nullptr));
        EntityArchive::EndLoad();
        // One report covers the whole overflow, not one for each of the two dropped ids.
        EXPECT_EQ(reports.GetCount(), 1);
    }
    ASSERT_EQ(hangars.Size(), 3);
    EXPECT_EQ(hangars[2], entities[2]);
    EXPECT_EQ(after, 1234);
}

// A load that ends without resolving its references (a damaged save, refused half read) leaves no
// null in any list it read, so that releasing what was read never meets one; a resolved load keeps
// its lists whole.
TEST(ArchivableEntityPtrTest, ListsOfALoadLeftUnresolvedEndEmpty)
{
    BitStreamArchive stream;
    // Two runs of a count and two ids, the first for the list and the second for the fixed vector.
    for (int value : {2, 7, 8, 2, 7, 8})
    {
        stream.WriteInt(L"", value);
    }
    Testing::TestEntities entities({7, 8});
    EntityList list;
    FixedVector<Entity*, 4> vector;
    // The unresolved load comes first and the containers are used again. As loading a list
    // appends, a size of 2 after the second pass also shows that nothing of the first was left
    // behind.
    for (const bool isResolved : {false, true})
    {
        BitStreamArchive received(stream.GetData(), stream.GetSize());
        EntityArchive::BeginLoad();
        ArchivableEntityPtrList<EntityList>(&list).Load(received);
        ArchivableEntityPtrFixedVector<FixedVector<Entity*, 4>>(&vector).Load(received);
        if (isResolved)
        {
            EntityArchive::RegisterEntity(entities[0], 7);
            EntityArchive::RegisterEntity(entities[1], 8);
            EXPECT_TRUE(EntityArchive::ResolveFixups(nullptr));
        }
        // The sizes are checked only after this call, when a load left unresolved must have
        // emptied what it read.
        EntityArchive::EndLoad();
        EXPECT_EQ(list.Size(), isResolved ? 2 : 0);
        EXPECT_EQ(vector.Size(), isResolved ? 2 : 0);
    }
    EXPECT_EQ(ToVector(list), (std::vector<Entity*>{entities[0], entities[1]}));
    list.Clear();
}

} // namespace Yarv
