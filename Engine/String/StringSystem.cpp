/*
 * Loads a table of ids and texts for one language and answers lookups by id. Setup picks the
 * language, reads its table, lays it over the English one when the two differ, and then builds
 * m_Index, which maps each id to a position in m_Strings. Those positions hold only for the table
 * they were built from, so the two are filled and cleared together. Lookups by id go through Find,
 * while the index accessors read m_Strings directly.
 */
#include "Engine/String/StringSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Os.h"

#include <algorithm>
#include <vector>

namespace Yarv
{

StringSystem g_StringSystem;

void StringSystem::StringInfo::Load(Archive& archive)
{
    m_ID.Read(archive, L"ID");
    m_Value.Read(archive, L"Value");
    // Escapes are converted once, on loading, so the later lookups and Overlay handle finished
    // text.
    m_Value.ConvertNewlineEscapes();
}

void StringSystem::StringInfo::Save(Archive&) const
{
    ASSERT(false);
}

// Overlay fills merged entries through this; the texts it passes have already been through Load,
// so no escapes are converted here.
void StringSystem::StringInfo::Assign(const wchar_t* id, const wchar_t* value)
{
    m_ID.Assign(id);
    m_Value.Assign(value);
}

namespace
{

using StringTable = DynamicArray<StringSystem::StringInfo>;

// Leaves the table as the caller passed it when the archive cannot be opened; Setup passes empty
// tables and takes an empty base to mean there is nothing to overlay.
void ReadTable(const wchar_t* path, StringTable& table)
{
    FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
    FileArchive* pFileArchive = fileArchiveSystem.OpenForRead(path, false);
    ASSERT(pFileArchive != 0);
    if (pFileArchive == nullptr)
    {
        return;
    }
    const int count = ArchiveArray::ReadCount(*pFileArchive, L"NumStrings");
    table.SetSize(count);
    // The first failed read ends the loop, so a damaged file is not read on to its full count.
    for (int i = 0; i < count && !pFileArchive->HasFailed(); ++i)
    {
        pFileArchive->ReadBlock(L"StringInfo", table[i]);
    }
    fileArchiveSystem.CloseArchive(pFileArchive);
}

// The base table's entries with the language's texts where it has them, then the language's own ids.
void Overlay(const StringTable& base, const StringTable& language, StringTable& merged)
{
    // The language's entries by id; the first entry of an id stays first.
    std::vector<int> order(static_cast<size_t>(language.Size()));
    for (int i = 0; i < language.Size(); ++i)
    {
        order[static_cast<size_t>(i)] = i;
    }
    // Stability matters: entries with equal ids keep their file order, so the lower_bound in
    // findFirst lands on the earliest of them.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return String::Compare(language[a].GetID(), language[b].GetID()) < 0; });
    const auto findFirst = [&](const wchar_t* id) -> int
    {
        const auto at = std::lower_bound(order.begin(), order.end(), id,
                                         [&](int entry, const wchar_t* key)
                                         { return String::Compare(language[entry].GetID(), key) < 0; });
        return at != order.end() && String::Compare(language[*at].GetID(), id) == 0 ? *at : -1;
    };
    // Only the first entry of an id is marked, so a later duplicate must be tested through
    // findFirst and not by its own position.
    std::vector<bool> isInBase(static_cast<size_t>(language.Size()), false);
    for (int i = 0; i < base.Size(); ++i)
    {
        const int found = findFirst(base[i].GetID());
        if (found != -1)
        {
            isInBase[static_cast<size_t>(found)] = true;
        }
    }
    // With base ids A, B and language ids B, C, C, only the language's B is marked. Both C entries
    // count as its own, so merged gets 2 + 2 entries: A with the base text, B with the language's
    // text, then C and C.
    int ownCount = 0;
    for (int i = 0; i < language.Size(); ++i)
    {
        // The id comes from the language table itself, so findFirst cannot return -1 here and the
        // result is usable as a subscript.
        const bool isOwn = !isInBase[static_cast<size_t>(findFirst(language[i].GetID()))];
        ownCount += isOwn ? 1 : 0;
    }
    merged.SetSize(base.Size() + ownCount);
    for (int i = 0; i < base.Size(); ++i)
    {
        const int found = findFirst(base[i].GetID());
        merged[i].Assign(base[i].GetID(), found != -1 ? language[found].GetValue() : base[i].GetValue());
    }
    int next = base.Size();
    for (int i = 0; i < language.Size(); ++i)
    {
        if (!isInBase[static_cast<size_t>(findFirst(language[i].GetID()))])
        {
            merged[next++].Assign(language[i].GetID(), language[i].GetValue());
        }
    }
}

} // namespace

StringSystem::StringSystem() : m_Language(L"English"), m_NotFoundText(L"String Not Found"), m_IsMissReportPending(true)
{
}

// Needs an empty m_Strings, so a second call must follow ShutDown, as in Reload.
bool StringSystem::Setup()
{
    // Chosen again at every set-up: a variable removed since the last one means English again.
    m_Language = BASE_LANGUAGE;
    ReadLanguageFromEnvironment();

    ASSERT(m_Strings.Size() == 0);
    StringTable language;
    FilePath path;
    if (GetLanguageFilePath(path))
    {
        ReadTable(path, language);
    }
    StringTable base;
    FilePath basePath;
    // When the chosen language is the base language, its table has already been read above and
    // base stays empty.
    if (!String::IsEqual(m_Language, BASE_LANGUAGE) && FindLanguageFile(basePath, BASE_LANGUAGE, false))
    {
        ReadTable(basePath, base);
    }
    if (base.Size() > 0)
    {
        Overlay(base, language, m_Strings);
    }
    else
    {
        m_Strings = std::move(language);
    }
    m_IsStartedUp = true;

    m_Index.clear();
    m_Index.reserve(static_cast<size_t>(m_Strings.Size()));
    for (int i = 0; i < m_Strings.Size(); ++i)
    {
        const wchar_t* temp = m_Strings[i].GetValue();
        // A loaded text equal to the placeholder could not be told apart from GetString's answer
        // for a missing id.
        ASSERT_TEXT(String::Compare(temp, m_NotFoundText) != 0, L"String::Compare(temp, notFoundErrorString) != 0");
        // The first entry of an id answers for it, as a walk from the start would find it.
        m_Index.emplace(std::wstring_view(m_Strings[i].GetID()), i);
    }
    return true;
}

void StringSystem::ShutDown()
{
    BeginShutDown();
    m_Index.clear();
    m_Strings.SetSize(0);
}

void StringSystem::Reload()
{
    ShutDown();
    Setup();
}

// The result points into m_Strings, so it must not be kept across ShutDown or Reload.
const StringSystem::StringInfo* StringSystem::Find(const wchar_t* stringID) const
{
    ASSERT(stringID != NULL);
    if (stringID == nullptr)
    {
        return nullptr;
    }
    const auto found = m_Index.find(std::wstring_view(stringID));
    return found != m_Index.end() ? &m_Strings[found->second] : nullptr;
}

// An unknown id comes back as the same pointer, with no report, so plain text can be passed
// through; null is tested first to keep it from the assert in Find.
const wchar_t* StringSystem::Localize(const wchar_t* name) const
{
    const StringInfo* const pInfo = name != nullptr ? Find(name) : nullptr;
    return pInfo != nullptr ? pInfo->GetValue() : name;
}

const wchar_t* StringSystem::GetString(const wchar_t* stringID)
{
    ASSERT_TEXT(m_IsStartedUp, L"m_HasStartedUp");
    if (const StringInfo* const pInfo = Find(stringID))
    {
        return pInfo->GetValue();
    }
    // One report covers all misses: the flag is cleared at the first and Setup does not set it
    // again, so a Reload does not bring the report back.
    if (m_IsMissReportPending)
    {
        m_IsMissReportPending = false;
        LOG(L"Failed to find StringID: '%s'.  NOTE: Any following StringID failures will be supressed.\n", stringID);
    }
    return m_NotFoundText;
}

// The index is a position in the merged table: base entries first in their file order, then the
// language's own. It must be below the table's size.
const wchar_t* StringSystem::GetStringByIndex(int index) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_HasStartedUp");
    return m_Strings[index].GetValue();
}

const wchar_t* StringSystem::GetIDByIndex(int index) const
{
    return m_Strings[index].GetID();
}

bool StringSystem::GetLanguageFilePath(FilePath& path, bool isReported) const
{
    return FindLanguageFile(path, m_Language, isReported);
}

// The language name is the file's stem: "English" looks for English.str in the string directory.
bool StringSystem::FindLanguageFile(FilePath& path, const wchar_t* language, bool isReported) const
{
    FixedString<260> fileName;
    String::Format(fileName.GetStringBuffer(), L"%s.str", language);
    return g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(Directories::STRING), fileName,
                                               isReported);
}

// Changes m_Language only when the named file is found, so Setup must assign the base language
// before calling this.
void StringSystem::ReadLanguageFromEnvironment()
{
    // The extra element leaves room for the terminator after a name of the greatest length.
    wchar_t language[MAX_LANGUAGE_LENGTH + 1];
    if (!Platform::GetEnvironment(LANGUAGE_VARIABLE, language, MAX_LANGUAGE_LENGTH + 1))
    {
        return;
    }
    LOG(L"Found Language in Environment (%S): %s\n", LANGUAGE_VARIABLE, language);

    // The language names a file of the String folder, and nothing outside it.
    FilePath path;
    // The name check comes first, so a name that fails it is not used to build a file path.
    if (DataFileSystem::IsBareName(language, MAX_LANGUAGE_LENGTH) && FindLanguageFile(path, language, false))
    {
        m_Language = language;
    }
    else
    {
        LOG(L"Language data file not found. Ignoring...\n");
    }
}

} // namespace Yarv
