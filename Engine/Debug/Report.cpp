#include "Engine/Debug/Report.h"

#include "Engine/File/Directories.h"
#include "Engine/Platform/FileSystem.h"
#include "Engine/Platform/Os.h"
#include "Engine/String/FixedString.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Yarv
{

namespace
{

constexpr int MESSAGE_SIZE = 2000;
constexpr int PATH_SIZE = 256;

// Guards the log file and the order of output lines; recursive because a report raised while
// writing (a formatting overflow, say) comes back through the same path.
std::recursive_mutex s_OutputMutex;
FILE* s_pLogFile = nullptr;
FixedString<MAX_FILE_PATH_LENGTH + 32> s_LogFileName;
bool s_HasLogFileName = false;

std::atomic<ShowErrorBoxCallback*> s_pShowErrorBoxCallback{nullptr};
std::atomic<bool> s_IsSkipAllSet{false};
std::atomic<bool (*)()> s_pIsShowErrorsOn{nullptr};
std::atomic<int> s_DebuggerPresentOverride{-1};
thread_local Report::Gathering* t_pGathering = nullptr;

bool IsDebuggerAttached()
{
    const int override = s_DebuggerPresentOverride.load();
    if (override >= 0)
    {
        return override != 0;
    }
    return Platform::IsDebuggerPresent();
}

// Writes the text to the log file as UTF-8 with CR LF line ends.
void WriteToLogFile(const wchar_t* text)
{
    if (s_pLogFile == nullptr)
    {
        return;
    }
    char utf8[MESSAGE_SIZE * 5];
    int count = 0;
    for (const wchar_t* p = text; *p != 0 && count < MESSAGE_SIZE * 5 - 5; ++p)
    {
        if (*p == L'\n')
        {
            utf8[count++] = '\r';
        }
        count += Platform::EncodeUtf8(static_cast<uint32_t>(*p), utf8 + count);
    }
    fwrite(utf8, 1, static_cast<size_t>(count), s_pLogFile);
    fflush(s_pLogFile);
}

void CleanFilePath(const StringBuffer& destination, const wchar_t* source)
{
    String::Copy(destination, source);
    wchar_t* const text = destination.m_Buffer;
    for (;;)
    {
        wchar_t* pUp = String::Find(text, L"../");
        if (pUp == nullptr)
        {
            break;
        }
        // A is the text before "../", B the text after it: the destination becomes A then B.
        FixedString<PATH_SIZE> after(pUp + 3);
        *pUp = 0;
        String::Append(destination, after);

        // Drop the backslash-delimited folder in front of where "../" stood.
        wchar_t* pSlash0 = String::FindLastChar(text);
        ASSERT(pSlash0 != NULL);
        if (pSlash0 == nullptr)
        {
            break;
        }
        FixedString<PATH_SIZE> tail(pSlash0 + 1);
        *pSlash0 = 0;
        wchar_t* pSlash1 = String::FindLastChar(text);
        ASSERT(pSlash1 != NULL);
        if (pSlash1 == nullptr)
        {
            *pSlash0 = L'\\';
            break;
        }
        *pSlash1 = 0;
        String::Append(destination, L"\\");
        String::Append(destination, tail);
    }
    for (wchar_t* p = text; *p != 0; ++p)
    {
        if (*p == L'/')
        {
            *p = L'\\';
        }
    }
}

void Output(const wchar_t* file, int line, bool withLocation, const wchar_t* text)
{
    FixedString<MESSAGE_SIZE> outputLine;
    if (withLocation)
    {
        FixedString<PATH_SIZE> cleanPath;
        CleanFilePath(cleanPath.GetStringBuffer(), file);
        FixedString<PATH_SIZE> location;
        String::Format(location.GetStringBuffer(), L"%s(%d)", cleanPath, line);
        String::Format(outputLine.GetStringBuffer(), L"%-*s: %s", 50, location, text);
    }
    else
    {
        String::Copy(outputLine.GetStringBuffer(), text);
    }

    std::lock_guard<std::recursive_mutex> lock(s_OutputMutex);
    Platform::WriteDebugOutput(outputLine);
    WriteToLogFile(outputLine);
}

int ShowErrorBox(const wchar_t* title, const wchar_t* text)
{
    if (t_pGathering != nullptr)
    {
        t_pGathering->Count();
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    // A box is modal on the main window: a worker thread's report is logged only. Asked first, so
    // that a worker never reads the settings the main thread may be writing.
    if (!Platform::IsMainThread())
    {
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    bool (*pIsShowErrorsOn)() = s_pIsShowErrorsOn.load();
    if (pIsShowErrorsOn != nullptr && !pIsShowErrorsOn())
    {
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    ShowErrorBoxCallback* pCallback = s_pShowErrorBoxCallback.load();
    if (pCallback == nullptr)
    {
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    FixedString<MESSAGE_SIZE> boxText(text);
    String::Replace(boxText.GetStringBuffer(), L"\n", L"\r\n");
    return pCallback->ShowErrorBox(title, boxText);
}

// A report raised while a quiet gathering lives is counted, and neither logged nor shown.
bool IsQuietlyGathered()
{
    if (t_pGathering == nullptr || !t_pGathering->IsQuiet())
    {
        return false;
    }
    t_pGathering->Count();
    return true;
}

int ErrorBoxText(const wchar_t* text)
{
    if (IsQuietlyGathered())
    {
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    Output(L"", -1, false, text);
    return ShowErrorBox(L"Error", text);
}

} // namespace

namespace Report
{

Gathering::Gathering(bool isQuiet) : m_pOuter(t_pGathering), m_IsQuiet(isQuiet)
{
    t_pGathering = this;
}

Gathering::~Gathering()
{
    t_pGathering = m_pOuter;
}

void AssertFailed(const wchar_t* expression, const wchar_t* file, int line)
{
    if (IsDebuggerAttached())
    {
        return;
    }
    HandleFailedAssert(file, line, expression);
}

void HandleFailedAssert(const wchar_t* file, int line, const wchar_t* text)
{
    if (IsQuietlyGathered())
    {
        return;
    }
    FixedString<MESSAGE_SIZE> message;
    String::Format(message.GetStringBuffer(), L"assert! [%s]\n", text);
    Output(file, line, true, message);

    if (!s_IsSkipAllSet.load())
    {
        FixedString<MESSAGE_SIZE> boxText;
        String::Format(boxText.GetStringBuffer(), L"Assert @ %s(%d)\n\n%s", file, line, text);
        if (ShowErrorBox(L"Assert", boxText) == ShowErrorBoxCallback::RESULT_SKIP_ALL)
        {
            s_IsSkipAllSet.store(true);
        }
    }
}

void LogV(const wchar_t* file, int line, const wchar_t* format, const FormatArgumentList& arguments)
{
    FixedString<MESSAGE_SIZE> message;
    String::FormatV(message.GetStringBuffer(), format, arguments);
    Output(file, line, false, message);
}

int ErrorBoxV(const wchar_t* format, const FormatArgumentList& arguments)
{
    FixedString<MESSAGE_SIZE> message;
    String::FormatV(message.GetStringBuffer(), format, arguments);
    return ErrorBoxText(message);
}

void OpenLogFile(int processId)
{
    std::lock_guard<std::recursive_mutex> lock(s_OutputMutex);
    ASSERT(s_pLogFile == NULL);
    if (s_pLogFile != nullptr)
    {
        return;
    }

    FixedString<MAX_FILE_PATH_LENGTH + 32> path(Directories::GetDirectoryPath(Directories::DEBUG_FILES));
    if (path.IsEmpty())
    {
        // The per-user folder has been reported missing: the log goes to the debugger output only.
        s_HasLogFileName = false;
        return;
    }
    path.Append(String::FormatStatic(L"/log-%d.txt", processId));

    s_pLogFile = fopen(Platform::ToSystemPath(path).c_str(), "wb");
    if (s_pLogFile == nullptr)
    {
        s_HasLogFileName = false;
        ErrorBox(L"Failed to Open File: '%s'\n", path);
        return;
    }
    static const unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
    fwrite(BYTE_ORDER_MARK, 1, sizeof(BYTE_ORDER_MARK), s_pLogFile);
    s_LogFileName = path;
    s_HasLogFileName = true;
}

void CloseLogFile()
{
    std::lock_guard<std::recursive_mutex> lock(s_OutputMutex);
    if (s_pLogFile != nullptr)
    {
        fclose(s_pLogFile);
        s_pLogFile = nullptr;
    }
    s_HasLogFileName = false;
}

const wchar_t* GetLogFileName()
{
    return s_HasLogFileName ? s_LogFileName.GetText() : nullptr;
}

void SetShowErrorBoxCallback(ShowErrorBoxCallback* pCallback)
{
    s_pShowErrorBoxCallback.store(pCallback);
}

ShowErrorBoxCallback* GetShowErrorBoxCallback()
{
    return s_pShowErrorBoxCallback.load();
}

void SetShowErrorsQuery(bool (*pIsShowErrorsOn)())
{
    s_pIsShowErrorsOn.store(pIsShowErrorsOn);
}

void ResetSkipAll()
{
    s_IsSkipAllSet.store(false);
}

bool IsSkipAllSet()
{
    return s_IsSkipAllSet.load();
}

void SetDebuggerPresentOverride(int override)
{
    s_DebuggerPresentOverride.store(override);
}

} // namespace Report

const wchar_t* GetSystemErrorText(int code)
{
    thread_local FixedString<1024> text;
    if (code == Platform::ERROR_NOT_REGULAR_FILE)
    {
        text = L"Not a regular file";
        return text;
    }
    char buffer[512];
    // The GNU strerror_r returns its text, which need not be the buffer.
    const char* message = strerror_r(code, buffer, sizeof(buffer));
    wchar_t wide[1024];
    Platform::Utf8ToWide(wide, 1024, message != nullptr ? message : "");
    text.Clear();
    for (const wchar_t* p = wide; *p != 0; ++p)
    {
        if (*p != L'\n' && *p != L'\r')
        {
            String::AppendChar(*p, text.GetStringBuffer());
        }
    }
    return text;
}

const wchar_t* GetLastSystemErrorText()
{
    return GetSystemErrorText(errno);
}

} // namespace Yarv
