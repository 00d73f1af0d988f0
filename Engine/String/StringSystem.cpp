#include "Engine/String/StringSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/Os.h"

namespace Yarv
{

StringSystem g_StringSystem;

void StringSystem::StringInfo::Load(Archive& archive)
{
    m_ID.Read(archive, L"ID");
    m_Value.Read(archive, L"Value");
    m_Value.ConvertNewlineEscapes();
}

void StringSystem::StringInfo::Save(Archive&) const
{
    ASSERT(false);
}

StringSystem::StringSystem() : m_Language(L"English"), m_NotFoundText(L"String Not Found"), m_IsMissReportPending(true)
{
}

bool StringSystem::Setup()
{
    ReadLanguageFromEnvironment();

    FilePath path;
    if (GetLanguageFilePath(path))
    {
        FileArchiveSystem& fileArchiveSystem = g_Core.GetFileArchiveSystem();
        FileArchive* pFileArchive = fileArchiveSystem.OpenForRead(path, false);
        ASSERT(pFileArchive != 0);
        if (pFileArchive != nullptr)
        {
            const int count = ArchiveArray::ReadCount(*pFileArchive, L"NumStrings");
            ASSERT(m_Strings.Size() == 0);
            m_Strings.SetSize(count);
            for (int i = 0; i < count && !pFileArchive->HasFailed(); ++i)
            {
                pFileArchive->ReadBlock(L"StringInfo", m_Strings[i]);
            }
            fileArchiveSystem.CloseArchive(pFileArchive);
        }
    }
    m_IsStartedUp = true;

    for (int i = 0; i < m_Strings.Size(); ++i)
    {
        const wchar_t* temp = m_Strings[i].GetValue();
        ASSERT_TEXT(String::Compare(temp, m_NotFoundText) != 0, L"String::Compare(temp, notFoundErrorString) != 0");
    }
    return true;
}

void StringSystem::ShutDown()
{
    BeginShutDown();
    m_Strings.SetSize(0);
}

void StringSystem::Reload()
{
    ShutDown();
    Setup();
}

const wchar_t* StringSystem::GetString(const wchar_t* stringID)
{
    ASSERT_TEXT(m_IsStartedUp, L"m_HasStartedUp");
    for (int i = 0; i < m_Strings.Size(); ++i)
    {
        const StringInfo& info = m_Strings[i];
        if (String::Compare(info.GetID(), stringID) == 0)
        {
            return info.GetValue();
        }
    }
    if (m_IsMissReportPending)
    {
        m_IsMissReportPending = false;
        LOG(L"Failed to find StringID: '%s'.  NOTE: Any following StringID failures will be supressed.\n", stringID);
    }
    return m_NotFoundText;
}

const wchar_t* StringSystem::GetStringByIndex(int index) const
{
    ASSERT_TEXT(m_IsStartedUp, L"m_HasStartedUp");
    return m_Strings[index].GetValue();
}

const wchar_t* StringSystem::GetIDByIndex(int index) const
{
    return m_Strings[index].GetID();
}

bool StringSystem::GetLanguageFilePath(FilePath& path) const
{
    return FindLanguageFile(path, m_Language, true);
}

bool StringSystem::FindLanguageFile(FilePath& path, const wchar_t* language, bool isReported) const
{
    FixedString<260> fileName;
    String::Format(fileName.GetStringBuffer(), L"%s.str", language);
    return g_Core.GetDataFileSystem().FindFile(path, Directories::GetDirectoryPath(Directories::STRING), fileName,
                                               isReported);
}

void StringSystem::ReadLanguageFromEnvironment()
{
    wchar_t language[MAX_LANGUAGE_LENGTH + 1];
    if (!Platform::GetEnvironment(LANGUAGE_VARIABLE, language, MAX_LANGUAGE_LENGTH + 1))
    {
        return;
    }
    LOG(L"Found Language in Environment (%S): %s\n", LANGUAGE_VARIABLE, language);

    // The language names a file of the String folder, and nothing outside it.
    FilePath path;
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
