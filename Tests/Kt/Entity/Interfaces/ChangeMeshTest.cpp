#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Types/Frigate.h"
#include "Kt/Render/Effect/FlairEffects.h"
#include "Tests/Kt/Player/PlayerSystemFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::PlayerSystemTest;

// A candidate mesh block of a definition file, for the criterion "None", or "Research" of one
// subject at a level.
std::string MeshEntry(const std::string& meshName, const char* subject = nullptr, int level = 0)
{
    std::string text = "MeshNameInfo\n\tmeshName \"" + meshName + "\"\n";
    if (subject == nullptr)
    {
        return text + "\tcriteriaType \"None\"\n";
    }
    return text +
           "\tcriteriaType \"Research\"\n\tprerequisites\n\t\tNumResearchPrerequisites 1\n"
           "\t\tResearchPrerequisite\n\t\t\tSubject \"" +
           subject + "\"\n\t\t\tLevel " + std::to_string(level) + "\n";
}

std::string FrigateWithMeshes(const std::string& entries, int count)
{
    return "TXT\nentityType \"Frigate\"\nmaxNumCommandPoints 0\nMeshNameInfoCount " + std::to_string(count) + "\n" +
           entries + "meshNameIncreasedEffectName \"Up\"\nmeshNameDecreasedEffectName \"Down\"\n";
}

// What a window would show, in order: "start <particle> <point>", "stop", "play <effect>".
class RecordingPresenter : public MeshEffectPresenter
{
public:
    int StartFlairEffect(Entity&, const wchar_t* particleName, int meshPointIndex, float startOffset) override
    {
        EXPECT_GE(startOffset, 0.0f);
        EXPECT_LE(startOffset, 10.0f);
        calls.push_back("start " + Testing::ToNarrow(particleName) + " " + std::to_string(meshPointIndex));
        return static_cast<int>(calls.size());
    }
    void AdvanceFlairEffect(int) override {}
    void StopFlairEffect(int) override { calls.push_back("stop"); }
    void PlayAttachedEffect(Entity&, const wchar_t* effectName) override
    {
        calls.push_back("play " + Testing::ToNarrow(effectName));
    }

    std::vector<std::string> calls;
};

// A frigate whose hull follows two researches: the plain hull, one after armor, one after pacts;
// every mesh (a stand-in) carries two flair points between two other points.
class ChangeMeshTest : public PlayerSystemTest
{
protected:
    void SetUp() override
    {
        extraDefinitions = {
            {"TestRefitFrigate",
             FrigateWithMeshes(
                 MeshEntry("Plain") + MeshEntry("Armored", "TestArmor", 1) + MeshEntry("Allied", "TestPacts", 1), 3)},
        };
        DynamicVector<FixedString<Mesh::TEXT_LENGTH>, 1> points;
        for (const wchar_t* name : {L"Center", L"FlairGlow", L"Above", L"FlairSpark"})
        {
            points.PushBack(name);
        }
        g_MeshSystem.SetMock(50.0f, points);
        MeshEffectPresentation::SetPresenter(&m_Presenter);
        PlayerSystemTest::SetUp();
        // The reference entities showed their meshes as the definitions loaded.
        m_Presenter.calls.clear();
    }

    void TearDown() override
    {
        PlayerSystemTest::TearDown();
        MeshEffectPresentation::SetPresenter(nullptr);
        g_MeshSystem.ClearMock();
    }

    Frigate& MakeShip(int ownerIndex)
    {
        Entity* const pShip = CreateOwned(L"TestRefitFrigate", ownerIndex);
        m_Galaxy.FlushCreatedEntities();
        return *static_cast<Frigate*>(pShip);
    }

    static IChangeMesh<10>& MeshOf(Entity& ship) { return *ship.GetIChangeMeshFrigatePtr(); }

    static std::wstring MeshNameOf(const Entity& ship)
    {
        const Mesh* const pMesh = ship.GetIMeshPtr()->GetMesh();
        return pMesh != nullptr ? std::wstring(pMesh->GetData().fileName.GetText()) : L"";
    }

    RecordingPresenter m_Presenter;
};

// The last candidate whose research is met is shown; the unconditional first when none is.
TEST_F(ChangeMeshTest, TheLastCandidateWhoseResearchIsMetIsShown)
{
    struct Case
    {
        const char* name;
        bool hasArmor;
        bool hasPacts;
        int expectedIndex;
        const wchar_t* expectedMesh;
    };
    const Case cases[] = {
        {"neither", false, false, 0, L"Plain"},
        {"armor only", true, false, 1, L"Armored"},
        {"pacts only", false, true, 2, L"Allied"},
        {"both", true, true, 2, L"Allied"},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        GiveResearch(i);
        if (c.hasArmor)
        {
            SubjectOf(i, L"TestArmor").SetToMaxLevel(true);
        }
        if (c.hasPacts)
        {
            SubjectOf(i, L"TestPacts").SetToMaxLevel(true);
        }
        Frigate& ship = MakeShip(i);
        const IChangeMeshDef<10>& def = *MeshOf(ship).GetChangeMeshDef();
        EXPECT_EQ(def.GetMeshIndex(ship), c.expectedIndex);
        MeshOf(ship).UpdateMesh(ship);
        EXPECT_EQ(MeshOf(ship).GetMeshNameIndex(), c.expectedIndex);
        EXPECT_EQ(MeshNameOf(ship), c.expectedMesh);
    }
}

// The first choice plays nothing; a change up plays the increased effect, a change down the
// decreased one. Each change stops the old mesh's flair effects and starts the new one's, at the
// "Flair" points with the particle the point names.
TEST_F(ChangeMeshTest, AChangeUpOrDownPlaysItsEffectAndMovesTheFlair)
{
    GiveResearch(0);
    Frigate& ship = MakeShip(0);
    EXPECT_EQ(MeshOf(ship).GetMeshNameIndex(), 0);
    EXPECT_EQ(m_Presenter.calls, (std::vector<std::string>{"start Glow 1", "start Spark 3"}));

    m_Presenter.calls.clear();
    MeshOf(ship).UpdateMesh(ship);
    EXPECT_TRUE(m_Presenter.calls.empty()) << "the mesh in use stays";

    SubjectOf(0, L"TestArmor").SetToMaxLevel(true);
    MeshOf(ship).UpdateMesh(ship);
    EXPECT_EQ(MeshOf(ship).GetMeshNameIndex(), 1);
    EXPECT_EQ(m_Presenter.calls,
              (std::vector<std::string>{"stop", "stop", "start Glow 1", "start Spark 3", "play Up"}));

    // A new owner without the research takes the ship back to the plain hull.
    m_Presenter.calls.clear();
    SetOwner(ship, 1);
    EXPECT_EQ(MeshOf(ship).GetMeshNameIndex(), 0);
    EXPECT_EQ(MeshNameOf(ship), L"Plain");
    EXPECT_EQ(m_Presenter.calls,
              (std::vector<std::string>{"stop", "stop", "start Glow 1", "start Spark 3", "play Down"}));
}

// Ships showing one mesh find its flair points once and share them; when the last lets go the mesh
// forgets them. (The definition's reference entity, without an owner, shows the plain mesh.)
TEST_F(ChangeMeshTest, ShipsShowingOneMeshShareItsFlairUntilTheLastLetsGo)
{
    GiveResearch(0);
    SubjectOf(0, L"TestArmor").SetToMaxLevel(true);
    std::vector<Entity*> ships;
    for (int i = 0; i < 3; ++i)
    {
        ships.push_back(&MakeShip(0));
        ASSERT_EQ(MeshOf(*ships.back()).GetMeshNameIndex(), 1);
    }
    FlairEffectsDef<10>* const pFlair = MeshOf(*ships[0]).GetFlairEffectsDef(1);
    ASSERT_NE(pFlair, nullptr);
    EXPECT_EQ(pFlair, MeshOf(*ships[2]).GetFlairEffectsDef(1));
    EXPECT_EQ(pFlair->setupReferenceCount, 3);
    ASSERT_EQ(pFlair->effectDefs.Size(), 2);
    EXPECT_EQ(pFlair->effectDefs[0].meshPointIndex, 1);
    EXPECT_EQ(std::wstring(pFlair->effectDefs[1].particleName.GetText()), L"Spark");

    for (Entity* pShip : ships)
    {
        EXPECT_EQ(pFlair->effectDefs.Size(), 2);
        m_Galaxy.ReleaseEntity(pShip);
        m_Galaxy.FlushReleasedEntities();
    }
    EXPECT_EQ(pFlair->setupReferenceCount, 0);
    EXPECT_EQ(pFlair->effectDefs.Size(), 0);
}

// The mesh in use is saved and summed: a copy shows the same mesh with the same checksum. A saved
// index the definition does not hold is chosen afresh rather than read past the list.
TEST_F(ChangeMeshTest, TheMeshInUseIsSavedAndADamagedIndexIsChosenAfresh)
{
    GiveResearch(0);
    SubjectOf(0, L"TestArmor").SetToMaxLevel(true);
    Frigate& ship = MakeShip(0);
    ASSERT_EQ(MeshOf(ship).GetMeshNameIndex(), 1);
    const uint32_t sum = ship.GetCheckSum();
    ship.IChangeMesh<10>::UpdateMesh(ship);
    EXPECT_EQ(ship.GetCheckSum(), sum);

    struct Case
    {
        const char* name;
        const char* savedIndex;
        int loadedIndex;
    };
    const Case cases[] = {
        {"as saved", nullptr, 1},
        {"past the list", "12", -1},
        {"below -1", "-7", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CopyGalaxy(
            [&](std::string& text)
            {
                if (c.savedIndex == nullptr)
                {
                    return;
                }
                const size_t at = text.find("oldMeshNameIndex 1\r\n");
                ASSERT_NE(at, std::string::npos);
                text.replace(at, 18, std::string("oldMeshNameIndex ") + c.savedIndex);
            });
        Entity* const pCopy = m_OtherGalaxy.GetEntityByID(ship.GetEntityID());
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(MeshOf(*pCopy).GetMeshNameIndex(), c.loadedIndex);
        if (c.loadedIndex == 1)
        {
            EXPECT_EQ(MeshNameOf(*pCopy), L"Armored");
            EXPECT_EQ(pCopy->GetICheckSumPtr()->GetCheckSum(), sum);
        }
        MeshOf(*pCopy).UpdateMesh(*pCopy);
        EXPECT_EQ(MeshOf(*pCopy).GetMeshNameIndex(), 1);
        m_OtherGalaxy.ShutDown(false);
    }
}

// A definition listing more candidates than a mesh list holds keeps the first twelve and reads on
// in step: the effect names after the list are still read.
TEST_F(ChangeMeshTest, ADefinitionWithThirteenMeshesKeepsTheFirstTwelve)
{
    std::string text = "TXT\nMeshNameInfoCount 13\n" + MeshEntry("Mesh0");
    for (int i = 1; i < 13; ++i)
    {
        text += MeshEntry("Mesh" + std::to_string(i), "TestArmor", i);
    }
    text += "meshNameIncreasedEffectName \"Up\"\nmeshNameDecreasedEffectName \"Down\"\n";
    WriteFile("user/meshes.txt", text);
    const std::wstring path = Testing::ToWide(GetPath("user/meshes.txt"));
    FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(path.c_str(), true);
    ASSERT_NE(pIn, nullptr);
    IChangeMeshDef<10> def;
    {
        Testing::ExpectedReports reports;
        def.Load(*pIn);
        const std::vector<std::wstring> messages = reports.GetExpressions();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(L"MeshNameInfoCount exceeds the maximum allowed. 13 requested but only 12", 0), 0u);
    }
    EXPECT_FALSE(pIn->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pIn);
    ASSERT_EQ(def.meshNameInfos.Size(), 12);
    EXPECT_EQ(std::wstring(def.meshNameInfos[11].meshName.GetText()), L"Mesh11");
    EXPECT_EQ(std::wstring(def.meshNameDecreasedEffectName.GetText()), L"Down");
}

} // namespace
} // namespace Yarv
