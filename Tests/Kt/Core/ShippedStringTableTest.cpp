/*
 * Loads the engine's data files and string table and checks that the text ids the game's code asks
 * for lead to real texts. The checks share one signal: Localize hands back the id itself when the
 * table has no entry for it, so a text equal to its id counts as missing. The tests work on the
 * global file and string systems, so each sets up the files first and the strings second, and
 * takes them down in the opposite order.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/ExeStats.h"
#include "Kt/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Kt/Entity/Support/WeaponClassType.h"
#include "Kt/Research/ResearchModifierTypes.h"
#include "Kt/UserInput/UserInputID.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// The ids that the screens ask for, gathered from the code that names them: each must have a text
// in our string table, or the player reads the id itself.
TEST(ShippedStringTableTest, NamesOfModifiersPropertiesWeaponClassesAndKeyBindingsHaveTexts)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    // The file system is global and may still hold what an earlier test set up, so it is emptied
    // before Setup.
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    g_StringSystem.Setup();

    std::vector<std::wstring> missing;
    int modifierCount = 0;
    auto expectText = [&missing](const wchar_t* stringID)
    {
        // The wstring on the left makes this a comparison of characters; two bare wchar_t pointers
        // would compare addresses.
        if (std::wstring(g_StringSystem.Localize(stringID)) == stringID)
        {
            missing.push_back(stringID);
        }
    };
    for (int i = 0; i < ResearchFloatModifierType::Count; ++i)
    {
        // A null id marks a modifier without a text to show. It is neither looked up nor counted,
        // so the 90 below covers just those with an id.
        if (const wchar_t* stringID =
                ResearchFloatModifierType::GetDisplayStringID(static_cast<ResearchFloatModifierType::Enum>(i)))
        {
            expectText(stringID);
            ++modifierCount;
        }
    }
    int propertyCount = 0;
    for (int i = 0; i < StarBaseUpgradePropertyType::Count; ++i)
    {
        const auto property = static_cast<StarBaseUpgradePropertyType::Enum>(i);
        if (StarBaseUpgradePropertyType::IsVisibleOnInfoCard(property))
        {
            expectText(StarBaseUpgradePropertyType::GetStringID(property));
            ++propertyCount;
        }
    }
    for (int i = 0; i < WeaponClassType::Count; ++i)
    {
        expectText(WeaponClassType::GetStringID(static_cast<WeaponClassType::Enum>(i)));
    }
    int bindingCount = 0;
    for (int i = 0; i < UserInputID::COUNT; ++i)
    {
        if (const wchar_t* stringID = UserInputID::GetDisplayStringID(i))
        {
            expectText(stringID);
            ++bindingCount;
        }
    }
    // These exact counts keep the test from passing on nothing: if every lookup returned null, the
    // missing list would stay empty too. Adding a modifier or key binding with a display id means
    // raising its number here.
    EXPECT_EQ(modifierCount, 90);
    EXPECT_EQ(bindingCount, 303);
    EXPECT_GT(propertyCount, 0);
    // Comparing with an empty list, instead of asking for its size, makes a failure print the
    // missing ids.
    EXPECT_EQ(missing, std::vector<std::wstring>{});
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_WEAPONCLASSTYPE_PLASMA"), L"Plasma cannons");
    // Slots count from 1 where the player counts them, hotkey groups keep their keys' numbers, and
    // the action grid's buttons go by column, then row.
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_UIMAPPINGNAME_ABILITY0"), L"Use ability 1");
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_UIMAPPINGNAME_SELECTHOTKEYGROUP0"), L"Select hotkey group 0");
    EXPECT_STREQ(g_StringSystem.GetString(L"IDS_UIMAPPINGNAME_LEFTCLICKACTIONGRIDBUTTON31"),
                 L"Action button, column 4, row 2");

    g_StringSystem.ShutDown();
    dataFileSystem.Clear();
}

// Each reason a client gives for leaving a host's game reads as a sentence, the mod names in it.
TEST(ShippedStringTableTest, EveryReasonAHostIsRefusedHasItsText)
{
    DataFileSystem& dataFileSystem = g_Core.GetDataFileSystem();
    dataFileSystem.Clear();
    dataFileSystem.Setup();
    g_StringSystem.Setup();

    struct Case
    {
        // Lambdas without captures convert to this plain function pointer. Each one edits a fresh
        // pair of default stats, so no change carries over to the next case.
        void (*change)(ExeStats& host, ExeStats& local);
        int nameCount;
    };
    const Case cases[] = {
        {[](ExeStats& host, ExeStats&) { host.gameVersion = L"Ostrel v0.9"; }, 0},
        {[](ExeStats& host, ExeStats&) { host.exeCheckSum = 1; }, 0},
        {[](ExeStats&, ExeStats& local) { local.modName = L"Ours"; }, 1},
        {[](ExeStats& host, ExeStats&) { host.modName = L"Theirs"; }, 1},
        {[](ExeStats& host, ExeStats& local) { host.modName = L"Theirs", local.modName = L"Ours"; }, 2},
        {[](ExeStats& host, ExeStats&) { host.modCheckSum = 1; }, 0},
        {[](ExeStats& host, ExeStats&) { host.meshCheckSum = 1; }, 0},
        {[](ExeStats& host, ExeStats&) { host.gameInfoCheckSum = 1; }, 0},
    };
    for (const Case& testCase : cases)
    {
        ExeStats host;
        ExeStats local;
        testCase.change(host, local);
        const wchar_t* const stringID = ExeStats::GetFirstDifference(host, local);
        // The id is turned into strings right below, which must not happen with a null pointer, so
        // a case without a difference stops here.
        ASSERT_NE(stringID, nullptr);
        SCOPED_TRACE(Testing::ToNarrow(stringID));
        const std::wstring text = g_StringSystem.Localize(stringID);
        EXPECT_NE(text, stringID);
        int nameCount = 0;
        // Each search resumes two characters on, past the marker just found, so a text with two
        // markers counts 2.
        for (size_t at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s", at + 2))
        {
            ++nameCount;
        }
        EXPECT_EQ(nameCount, testCase.nameCount);
    }
    EXPECT_NE(std::wstring(g_StringSystem.Localize(L"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR")),
              L"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR");

    g_StringSystem.ShutDown();
    dataFileSystem.Clear();
}

} // namespace
} // namespace Yarv
