/*
 * Writes small text definitions to a temporary file, loads them through the engine's archive
 * reader, and checks both the values read and the assertions raised on the way. The tests share
 * one helper, which takes an empty block and a string of keys, fills the block in place and
 * returns the assertion texts in the order they were raised. Planet modules, planet bonuses and
 * resource asteroids each get sound input and input that breaks a rule. The bonus test goes on to
 * use its loaded definition for choosing an upgrade stage.
 */
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Tests/Kt/Entity/Support/PlanetModulesFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Testing::ExpectedReports;

// Reads a block from a text file of the keys and gives the assertions it raised.
std::vector<std::wstring> ReadKeys(Archivable& block, const std::string& keys)
{
    Testing::TemporaryFolder folder;
    const std::string path = folder.GetPath() + "/definition.txt";
    // The unnamed stream dies at the end of this statement, which flushes and closes the file
    // before the archive opens it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << "TXT\n" << keys;
    ExpectedReports reports;
    FileArchive* pArchive = g_Core.GetFileArchiveSystem().OpenForRead(Testing::ToWide(path).c_str(), false);
    EXPECT_NE(pArchive, nullptr);
    block.Load(*pArchive);
    EXPECT_FALSE(pArchive->HasFailed());
    g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
    // Keys left out are told as they are missed; only the assertions are of interest here.
    std::vector<std::wstring> assertions;
    for (const std::wstring& expression : reports.GetExpressions())
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a message that merely contains the text further on is kept.
        if (expression.rfind(L"Text FileArchive missing Label.", 0) != 0)
        {
            assertions.push_back(expression);
        }
    }
    return assertions;
}

// A module definition that would break placement or payment is reported as it is read; a price
// that could move a stock the wrong way is taken as 0.
TEST(PlanetModuleDefinitionTest, BrokenValuesAreReportedOnRead)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each
        // edits the keys it is handed.
        void (*change)(Testing::ModuleKeys&);
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"sound", [](Testing::ModuleKeys&) {}, {}},
        {"extractor spawned three times",
         [](Testing::ModuleKeys& module)
         {
             module.extraction = "Metal";
             // Both halves of the condition must fail to raise the report: 3 is not 1, and Metal
             // makes the extraction type a valid one.
             module.spawnCount = 3;
         },
         {L"spawnCount == 1 || m_resourceExtractionType == Resource::Invalid"}},
        {"no spawn", [](Testing::ModuleKeys& module) { module.spawnCount = 0; }, {L"spawnCount > 0"}},
        {"negative offsets",
         [](Testing::ModuleKeys& module)
         {
             // With both offsets negative the two reports come far first, then near; the vectors
             // are compared in order, so swapping the checks in the loader would fail this case.
             module.nearOffset = -1.0f;
             module.farOffset = -2.0f;
         },
         {L"m_farPlacementDistOffset >= 0.f", L"m_nearPlacementDistOffset >= 0.f"}},
        {"negative price",
         [](Testing::ModuleKeys& module) { module.metal = -50.0f; },
         {L"basePrice amounts are finite and not negative"}},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Testing::ModuleKeys module;
        testCase.change(module);
        IPlanetModuleDefinition definition;
        EXPECT_EQ(ReadKeys(definition, module.GetKeys()), testCase.expected);
        // Holds for each case, including the one whose metal was written as -50.
        EXPECT_TRUE(definition.basePrice.IsSpendable());
    }

    Testing::ModuleKeys module;
    module.role = "SPACEMINE";
    module.slotType = "Tactical";
    IPlanetModuleDefinition definition;
    ReadKeys(definition, module.GetKeys());
    EXPECT_EQ(definition.planetModuleRoleType, PlanetModuleRoleType::SPACEMINE);
    EXPECT_EQ(definition.planetUpgradeSlotType, PlanetUpgradeModuleSlotType::Tactical);
    EXPECT_EQ(definition.basePrice.metal, 20.0f);
    EXPECT_FALSE(definition.IsExtractor());
}

TEST(PlanetBonusDefinitionTest, RangeAndOmittedValues)
{
    IPlanetBonusDefinition reversed;
    // A minimum of 3 above a maximum of 1 gives exactly one report.
    EXPECT_EQ(ReadKeys(reversed, Testing::GetBonusKeys(3, 1, "")),
              std::vector<std::wstring>{L"minUpgradeLevelNeeded <= maxUpgradeLevelNeeded"});

    // Only the keys a bonus uses need be there; the rest read as 0 (each missing key is told).
    IPlanetBonusDefinition partial;
    ReadKeys(partial, Testing::GetBonusKeys(2, 2, "floatBonus:CrystalIncomePerc 0.75\nintBonus:SpacePonies 3\n"));
    // Walks the whole enum, so a value read into the wrong slot shows up as well as one not read.
    for (int i = 0; i < PlanetBonusFloatType::Count; ++i)
    {
        const auto type = static_cast<PlanetBonusFloatType::Enum>(i);
        EXPECT_EQ(partial.GetFloatBonus(type), type == PlanetBonusFloatType::CrystalIncomePerc ? 0.75f : 0.0f);
    }
    EXPECT_EQ(partial.GetIntBonus(PlanetBonusIntType::ModuleConstructors), 0);
    EXPECT_EQ(partial.GetIntBonus(PlanetBonusIntType::SpacePonies), 3);

    // Equal ends always give that stage, whatever the stream holds.
    RandomStream stream;
    for (int seed = 1; seed < 20; ++seed)
    {
        stream.Seed(seed);
        struct Bonus : IPlanetBonus
        {
            // Built afresh for each seed, so the stage starts at -1, not yet chosen, and cannot
            // carry over from the previous pass.
            explicit Bonus(const IPlanetBonusDefinition& definition) : IPlanetBonus(nullptr, definition) {}
        } bonus(partial);
        EXPECT_EQ(bonus.GetUpgradeLevelNeeded(), -1);
        bonus.ChooseUpgradeLevelNeeded(stream);
        EXPECT_EQ(bonus.GetUpgradeLevelNeeded(), 2);
    }
}

TEST(ResourceAsteroidDefinitionTest, LooksAndRingAreChecked)
{
    IResourceAsteroidDef sound;
    EXPECT_TRUE(ReadKeys(sound, Testing::GetAsteroidKeys("Crystal", 2)).empty());
    EXPECT_EQ(sound.resource, ResourceType::Crystal);
    EXPECT_EQ(sound.meshNames.Size(), 2);

    IResourceAsteroidDef broken;
    // No meshes and an offset of -5 break two rules at once; the offset is reported before the
    // empty range.
    const std::vector<std::wstring> reports = ReadKeys(broken, Testing::GetAsteroidKeys("Metal", 0, -5.0f));
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(reports, (std::vector<std::wstring>{L"nearPlacementDistOffset >= 0.f", L"rangeSize > 0"}));
}

} // namespace
} // namespace Yarv
