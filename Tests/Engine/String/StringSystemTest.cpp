/*
 * Runs StringSystem, which maps string ids to the texts of a language, on small tables that the
 * tests write into their own data tree, and finally on the program's own English table. A table
 * has to be written before Setup or Reload, because those calls read it; look-ups by id or by
 * index then show what was kept. The language comes from an environment variable that the whole
 * process shares, so LanguageVariable guards set or remove it and put it back. Reports and the
 * standard error output are captured where a test expects the system to complain.
 */
#include "Engine/String/StringSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Yarv
{

namespace
{

using StringEntries = std::vector<std::pair<std::string, std::string>>;

// A string table in the text archive form, entries in the order given.
std::string MakeStringTable(const StringEntries& entries)
{
    // The number of entries comes first, and the reader relies on it. Ids and values go between
    // quotes unescaped, so a value must not hold a quote, and a line break is passed as a
    // backslash and an n.
    std::string text = "TXT\nNumStrings " + std::to_string(entries.size()) + "\n";
    for (const auto& [id, value] : entries)
    {
        text += "StringInfo\n\tID \"" + id + "\"\n\tValue \"" + value + "\"\n";
    }
    return text;
}

// Sets the language variable for its lifetime, then puts back what was there.
class LanguageVariable
{
public:
    // Null removes the variable, which differs from setting it to an empty text.
    explicit LanguageVariable(const char* value)
    {
        // The old value is copied before the change, because the pointer from getenv need not
        // survive a setenv or unsetenv.
        const char* previous = getenv(StringSystem::LANGUAGE_VARIABLE);
        if (previous != nullptr)
        {
            m_Previous = previous;
        }
        if (value != nullptr)
        {
            setenv(StringSystem::LANGUAGE_VARIABLE, value, 1);
        }
        else
        {
            unsetenv(StringSystem::LANGUAGE_VARIABLE);
        }
    }

    // Guards may be nested, as the fixture's own and one inside a test are. Each restores what it
    // found, so they have to end in reverse order, which scopes ensure.
    ~LanguageVariable()
    {
        if (m_Previous)
        {
            setenv(StringSystem::LANGUAGE_VARIABLE, m_Previous->c_str(), 1);
        }
        else
        {
            unsetenv(StringSystem::LANGUAGE_VARIABLE);
        }
    }

private:
    // Empty when the variable was not set at all, so the destructor knows to remove it instead of
    // setting it to "".
    std::optional<std::string> m_Previous;
};

// The fixture and its tests share the helpers' internal linkage.
class StringSystemTest : public Testing::DataTreeTest
{
protected:
    // m_Strings is left unstarted here: a test writes its tables first and then calls Setup
    // itself.
    void SetUp() override
    {
        DataTreeTest::SetUp();
        SetupSearchPath();
    }

    // The file name is the name of the language with the extension .str. Writing the same name
    // again replaces the table, which the reload test uses.
    void WriteTable(const std::string& fileName, const StringEntries& entries) const
    {
        WriteFile("dev/DataSource/String/" + fileName, MakeStringTable(entries));
    }

    // Declared before m_Strings, so the variable is gone before that object is built and comes
    // back only after it is destroyed.
    LanguageVariable m_NoLanguage{nullptr};
    StringSystem m_Strings;
};

TEST_F(StringSystemTest, IdsAreMatchedExactlyAndTheFirstEntryWins)
{
    WriteTable("English.str", {{"IDS_A", "Alpha"},
                               {"IDS_a", "lower case"},
                               {"IDS_A", "Second"},
                               {"IDS_LINES", "one\\ntwo\\n"},
                               {"IDS_EMPTY", ""}});
    EXPECT_TRUE(m_Strings.Setup());
    // All five entries are kept, the repeated id included; only the look-up by id prefers the
    // first.
    ASSERT_EQ(m_Strings.GetNumStrings(), 5);

    // The misses are near ones: a trailing blank, the start of a longer id, and no id at all.
    // IDS_EMPTY is a hit with an empty text, which must not be taken for a miss. The backslash and
    // n in the file arrive as a real line break.
    const struct
    {
        const wchar_t* id;
        const wchar_t* value;
    } CASES[] = {
        {L"IDS_A", L"Alpha"},
        {L"IDS_a", L"lower case"},
        {L"IDS_LINES", L"one\ntwo\n"},
        {L"IDS_EMPTY", L""},
        {L"IDS_A ", L"String Not Found"},
        {L"IDS_LINE", L"String Not Found"},
        {L"IDS_", L"String Not Found"},
        {L"", L"String Not Found"},
    };
    for (const auto& testCase : CASES)
    {
        EXPECT_STREQ(m_Strings.GetString(testCase.id), testCase.value) << Testing::ToNarrow(testCase.id);
    }
    // The second IDS_A can be reached by its index alone, the third place in file order.
    EXPECT_STREQ(m_Strings.GetIDByIndex(2), L"IDS_A");
    EXPECT_STREQ(m_Strings.GetStringByIndex(2), L"Second");
}

TEST_F(StringSystemTest, OnlyTheFirstMissOfARunIsLogged)
{
    WriteTable("English.str", {});
    m_Strings.Setup();
    EXPECT_EQ(m_Strings.GetNumStrings(), 0);

    // Capturing starts after Setup, so the output holds only what the look-ups and the reload
    // write.
    testing::internal::CaptureStderr();
    EXPECT_STREQ(m_Strings.GetString(L"IDS_FIRST"), L"String Not Found");
    EXPECT_STREQ(m_Strings.GetString(L"IDS_SECOND"), L"String Not Found");
    // A reload does not start a new run of misses: IDS_THIRD has to stay out of the log as well.
    m_Strings.Reload();
    EXPECT_STREQ(m_Strings.GetString(L"IDS_THIRD"), L"String Not Found");
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Failed to find StringID: 'IDS_FIRST'.  NOTE: Any following StringID failures will be "
                          "supressed.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("IDS_SECOND"), std::string::npos);
    EXPECT_EQ(output.find("IDS_THIRD"), std::string::npos);
}

TEST_F(StringSystemTest, MissingTableLeavesEveryLookUpNotFound)
{
    Testing::ExpectedReports reports;
    // A missing table is reported but does not fail the start: Setup returns true and the system
    // counts as started with no strings.
    EXPECT_TRUE(m_Strings.Setup());
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"Failed to find data file 'English.str'. (SubPath = String)\r\n"}));
    EXPECT_TRUE(m_Strings.IsStartedUp());
    EXPECT_EQ(m_Strings.GetNumStrings(), 0);
    EXPECT_STREQ(m_Strings.GetString(L"IDS_A"), L"String Not Found");
}

TEST_F(StringSystemTest, LookUpsOutsideTheStartedTableAreReported)
{
    Testing::ExpectedReports reports;
    EXPECT_STREQ(m_Strings.GetString(L"IDS_A"), L"String Not Found");
    // The caller still gets the not-found text; the report is the only sign that Setup was never
    // called.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_HasStartedUp"}));
}

TEST_F(StringSystemTest, TheEnvironmentChoosesALanguageThatHasATable)
{
    WriteTable("English.str", {{"IDS_A", "Alpha"}});
    WriteTable("Deutsch.str", {{"IDS_A", "Alpha auf Deutsch"}});
    // A table by the same name in another folder. A language name with a path in it must not lead
    // out of the String folder, so the last two rows below end up with English.
    WriteFile("install/Deutsch.str", MakeStringTable({{"IDS_A", "outside the String folder"}}));

    const struct
    {
        const char* variable;
        const wchar_t* language;
        const wchar_t* value;
        // Text the error output has to contain; null leaves the log unchecked for that row. In the
        // lower-case row the table is found all the same, but GetLanguage keeps the spelling from
        // the variable.
        const char* log;
    } CASES[] = {
        {nullptr, L"English", L"Alpha", nullptr},
        {"Deutsch", L"Deutsch", L"Alpha auf Deutsch", "Found Language in Environment (CALVORIN_LANGUAGE): Deutsch\n"},
        {"deutsch", L"deutsch", L"Alpha auf Deutsch", nullptr},
        {"Klingon", L"English", L"Alpha", "Language data file not found. Ignoring...\n"},
        {"../Deutsch", L"English", L"Alpha", "Language data file not found. Ignoring...\n"},
        {"String/Deutsch", L"English", L"Alpha", "Language data file not found. Ignoring...\n"},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.variable != nullptr ? testCase.variable : "(unset)");
        // Set before Setup, which is the call that reads it. Each row has its own StringSystem, so
        // no language carries over to the next.
        LanguageVariable variable(testCase.variable);
        StringSystem strings;
        testing::internal::CaptureStderr();
        strings.Setup();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(strings.GetLanguage(), testCase.language);
        EXPECT_STREQ(strings.GetString(L"IDS_A"), testCase.value);
        if (testCase.log != nullptr)
        {
            EXPECT_NE(output.find(testCase.log), std::string::npos) << output;
        }
        if (testCase.variable == nullptr)
        {
            EXPECT_EQ(output.find("Found Language"), std::string::npos) << output;
        }
    }
}

// Another language keeps the English table's entries in their order, each with its own text where
// it has one: indices name the same ids whatever the language. Its own ids come last.
TEST_F(StringSystemTest, AnotherLanguageGivesItsTextsToTheEnglishEntries)
{
    WriteTable("English.str", {{"IDS_A", "Alpha"}, {"IDS_B", "Beta"}, {"IDS_C", "Gamma"}});
    WriteTable(
        "Deutsch.str",
        {{"IDS_OWN", "Eigen"}, {"IDS_C", "Gamma auf Deutsch"}, {"IDS_A", "Alpha auf Deutsch"}, {"IDS_A", "Zweites"}});
    LanguageVariable variable("Deutsch");
    m_Strings.Setup();
    // Two German texts replace English ones, IDS_B keeps "Beta" for want of a German text, the
    // second German IDS_A is dropped, and IDS_OWN is added at the end: 3 + 1 = 4.
    ASSERT_EQ(m_Strings.GetNumStrings(), 4);
    const struct
    {
        const wchar_t* id;
        const wchar_t* value;
    } ENTRIES[] = {{L"IDS_A", L"Alpha auf Deutsch"},
                   {L"IDS_B", L"Beta"},
                   {L"IDS_C", L"Gamma auf Deutsch"},
                   {L"IDS_OWN", L"Eigen"}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(m_Strings.GetIDByIndex(i), ENTRIES[i].id) << i;
        EXPECT_STREQ(m_Strings.GetStringByIndex(i), ENTRIES[i].value) << i;
        EXPECT_STREQ(m_Strings.GetString(ENTRIES[i].id), ENTRIES[i].value) << i;
    }

    // A name from the simulation shows the text of its id; any other name stands as it is.
    EXPECT_STREQ(m_Strings.Localize(L"IDS_C"), L"Gamma auf Deutsch");
    EXPECT_STREQ(m_Strings.Localize(L"Nova Prime"), L"Nova Prime");
    // An unknown id comes back unchanged from Localize, where GetString would give the not-found
    // text.
    EXPECT_STREQ(m_Strings.Localize(L"IDS_UNKNOWN"), L"IDS_UNKNOWN");

    // The language is chosen again at the next set-up: without the variable, English.
    m_Strings.ShutDown();
    // Nested inside the guard above: it removes the variable, and at the end of the test "Deutsch"
    // is put back before the outer guard removes it again.
    const LanguageVariable none(nullptr);
    m_Strings.Setup();
    EXPECT_STREQ(m_Strings.GetLanguage(), L"English");
    EXPECT_STREQ(m_Strings.GetString(L"IDS_A"), L"Alpha");
}

TEST_F(StringSystemTest, ReloadReadsTheChangedTable)
{
    WriteTable("English.str", {{"IDS_A", "Before"}});
    m_Strings.Setup();
    EXPECT_STREQ(m_Strings.GetString(L"IDS_A"), L"Before");
    WriteTable("English.str", {{"IDS_B", "New"}, {"IDS_A", "After"}});
    m_Strings.Reload();
    // The new table replaces the old one; adding to it would leave 3 entries and the old "Before"
    // in front.
    EXPECT_EQ(m_Strings.GetNumStrings(), 2);
    EXPECT_STREQ(m_Strings.GetString(L"IDS_A"), L"After");

    m_Strings.ShutDown();
    EXPECT_FALSE(m_Strings.IsStartedUp());
    EXPECT_EQ(m_Strings.GetNumStrings(), 0);
}

TEST_F(StringSystemTest, DamagedTablesAreReadSafely)
{
    // A count that the file cannot hold allocates nothing and reads nothing.
    WriteFile("dev/DataSource/String/English.str", "TXT\nNumStrings 2000000000\nStringInfo\n\tID \"IDS_A\"\n");
    m_Strings.Setup();
    // The header claims two billion entries and one unfinished entry follows. Not even that one is
    // taken.
    EXPECT_EQ(m_Strings.GetNumStrings(), 0);
    m_Strings.ShutDown();

    // A value that is the not-found text itself would hide misses.
    WriteTable("English.str", {{"IDS_A", "String Not Found"}});
    Testing::ExpectedReports reports;
    m_Strings.Setup();
    // Setup itself makes this check while loading, so a bad table shows up before the first
    // look-up.
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"String::Compare(temp, notFoundErrorString) != 0"}));
}

// The program's own table, found from the test program's folder as the game finds it.
TEST(StringSystemDataTest, ShippedEnglishTableLoads)
{
    LanguageVariable noLanguage(nullptr);
    // This object is shared by the whole program. It is cleared first so that nothing an earlier
    // test left decides which table is found, and again at the end for the tests that follow.
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    StringSystem strings;
    EXPECT_TRUE(strings.Setup());
    EXPECT_GT(strings.GetNumStrings(), 0);
    EXPECT_STREQ(strings.GetString(L"IDS_GAME_TITLE"), L"Calvorin");
    EXPECT_STREQ(strings.GetString(L"IDS_OK"), L"OK");
    FilePath path;
    EXPECT_TRUE(strings.GetLanguageFilePath(path));
    // Loading alone would not show which copy was read; the path has to be the one below
    // DataSource.
    EXPECT_NE(String::Find(path.GetText(), L"DataSource/String/English.str"), nullptr) << Testing::ToNarrow(path);
    data.Clear();
}

} // namespace

} // namespace Yarv
