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
#include <string>
#include <vector>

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
        const bool hasFolderInFront = pUp != text;
        FixedString<PATH_SIZE> after(pUp + 3);
        *pUp = 0;
        String::Append(destination, after);
        // A path relative to the build folder ("../Engine/...", as a compiler cache may write it)
        // has no folder in front to drop.
        if (!hasFolderInFront)
        {
            continue;
        }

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

// Lines from one place of the code: a source that writes more than the limit's lines within one
// window has the rest counted instead, and the count is written when the source writes again after
// its window. A peer or a file that makes one line repeat at the frame rate fills no disk.
struct LineSource
{
    const wchar_t* file = nullptr;
    int line = 0;
    int64_t windowStart = 0;
    int writtenCount = 0;
    int leftOutCount = 0;
};

constexpr int SOURCE_SLOT_COUNT = 256;
LineSource s_LineSources[SOURCE_SLOT_COUNT];
Report::RepeatLimit s_RepeatLimit;

void OutputText(const wchar_t* text)
{
    Platform::WriteDebugOutput(text);
    WriteToLogFile(text);
}

// Under the output lock. False when the line is to be counted instead of written.
bool AdmitLine(const wchar_t* file, int line)
{
    if (s_RepeatLimit.lineCount <= 0 || file == nullptr)
    {
        return true;
    }
    const uintptr_t key = reinterpret_cast<uintptr_t>(file) * 31u + static_cast<uintptr_t>(line);
    const int64_t now = Platform::GetNanoseconds();
    const int64_t window = static_cast<int64_t>(s_RepeatLimit.windowSeconds * 1e9);
    // A few probes, then the slot whose window began first gives way to the newcomer.
    LineSource* pSource = nullptr;
    LineSource* pOldest = nullptr;
    for (int probe = 0; probe < 8 && pSource == nullptr; ++probe)
    {
        LineSource& slot = s_LineSources[(key + static_cast<uintptr_t>(probe)) % SOURCE_SLOT_COUNT];
        if (slot.file == file && slot.line == line)
        {
            pSource = &slot;
        }
        else if (slot.file == nullptr || pOldest == nullptr || slot.windowStart < pOldest->windowStart)
        {
            pOldest = &slot;
        }
    }
    if (pSource == nullptr || now - pSource->windowStart >= window)
    {
        LineSource* const pSlot = pSource != nullptr ? pSource : pOldest;
        if (pSlot->file != nullptr && pSlot->leftOutCount > 0)
        {
            FixedString<PATH_SIZE> cleanPath;
            CleanFilePath(cleanPath.GetStringBuffer(), pSlot->file);
            FixedString<PATH_SIZE + 96> summary;
            String::Format(summary.GetStringBuffer(), L"%s(%d): %d more lines from here were left out.\n", cleanPath,
                           pSlot->line, pSlot->leftOutCount);
            OutputText(summary);
        }
        *pSlot = LineSource();
        pSlot->file = file;
        pSlot->line = line;
        pSlot->windowStart = now;
        pSource = pSlot;
    }
    if (pSource->writtenCount < s_RepeatLimit.lineCount)
    {
        ++pSource->writtenCount;
        return true;
    }
    ++pSource->leftOutCount;
    return false;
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
    if (AdmitLine(file, line))
    {
        OutputText(outputLine);
    }
}

int ShowErrorBox(const wchar_t* title, const wchar_t* text)
{
    if (t_pGathering != nullptr)
    {
        t_pGathering->Count(text);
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
bool IsQuietlyGathered(const wchar_t* text)
{
    if (t_pGathering == nullptr || !t_pGathering->IsQuiet())
    {
        return false;
    }
    t_pGathering->Count(text);
    return true;
}

} // namespace

namespace Report
{

int ShowErrorText(const wchar_t* text)
{
    if (IsQuietlyGathered(text))
    {
        return ShowErrorBoxCallback::RESULT_SKIP;
    }
    // Every box is logged: no source limit.
    Output(nullptr, -1, false, text);
    return ShowErrorBox(L"Error", text);
}

} // namespace Report

namespace
{

bool IsControl(uint32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

template <typename Character>
bool HasControl(const Character* text)
{
    for (const Character* p = text; p != nullptr && *p != 0; ++p)
    {
        // A narrow text is UTF-8: only its single bytes can be control characters.
        const uint32_t code = sizeof(Character) == 1 ? static_cast<unsigned char>(*p) : static_cast<uint32_t>(*p);
        if ((sizeof(Character) > 1 || code < 0x80) && IsControl(code))
        {
            return true;
        }
    }
    return false;
}

template <typename Character>
std::basic_string<Character> Escape(const Character* text)
{
    std::basic_string<Character> escaped;
    for (const Character* p = text; *p != 0; ++p)
    {
        const uint32_t code = sizeof(Character) == 1 ? static_cast<unsigned char>(*p) : static_cast<uint32_t>(*p);
        if ((sizeof(Character) == 1 && code >= 0x80) || !IsControl(code))
        {
            escaped.push_back(*p);
            continue;
        }
        const char* const named = code == '\n' ? "\\n" : code == '\r' ? "\\r" : code == '\t' ? "\\t" : nullptr;
        char buffer[12];
        if (named == nullptr)
        {
            snprintf(buffer, sizeof(buffer), code > 0xFF ? "\\u%04X" : "\\x%02X", static_cast<unsigned>(code));
        }
        for (const char* q = named != nullptr ? named : buffer; *q != 0; ++q)
        {
            escaped.push_back(static_cast<Character>(*q));
        }
    }
    return escaped;
}

// The arguments as given, but for the texts that hold control characters, which are replaced by
// escaped copies that live as long as this.
class SafeArguments
{
public:
    explicit SafeArguments(const FormatArgumentList& arguments);
    SafeArguments(const SafeArguments&) = delete;
    SafeArguments& operator=(const SafeArguments&) = delete;

    const FormatArgumentList& Get() const { return m_List; }

private:
    FormatArgumentList m_List;
    std::vector<FormatArgument> m_Arguments;
    std::vector<std::wstring> m_WideTexts;
    std::vector<std::string> m_NarrowTexts;
};

SafeArguments::SafeArguments(const FormatArgumentList& arguments) : m_List(arguments)
{
    bool needsCopy = false;
    for (int i = 0; i < arguments.m_Count && !needsCopy; ++i)
    {
        const FormatArgument& argument = arguments.m_pArguments[i];
        needsCopy = (argument.GetType() == FormatArgument::TYPE_WIDE_TEXT && HasControl(argument.GetWideText())) ||
                    (argument.GetType() == FormatArgument::TYPE_NARROW_TEXT && HasControl(argument.GetNarrowText()));
    }
    if (!needsCopy)
    {
        return;
    }
    m_WideTexts.reserve(static_cast<size_t>(arguments.m_Count));
    m_NarrowTexts.reserve(static_cast<size_t>(arguments.m_Count));
    m_Arguments.reserve(static_cast<size_t>(arguments.m_Count) + 1);
    for (int i = 0; i < arguments.m_Count; ++i)
    {
        const FormatArgument& argument = arguments.m_pArguments[i];
        if (argument.GetType() == FormatArgument::TYPE_WIDE_TEXT && HasControl(argument.GetWideText()))
        {
            m_WideTexts.push_back(Escape(argument.GetWideText()));
            m_Arguments.emplace_back(m_WideTexts.back().c_str());
        }
        else if (argument.GetType() == FormatArgument::TYPE_NARROW_TEXT && HasControl(argument.GetNarrowText()))
        {
            m_NarrowTexts.push_back(Escape(argument.GetNarrowText()));
            m_Arguments.emplace_back(m_NarrowTexts.back().c_str());
        }
        else
        {
            m_Arguments.push_back(argument);
        }
    }
    m_Arguments.emplace_back(0);
    m_List.m_pArguments = m_Arguments.data();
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

void Gathering::Count(const wchar_t* text)
{
    // Cut by hand: a report raised from here would come back to this gathering.
    for (int i = 0; m_Count == 0 && text != nullptr && i < FIRST_TEXT_SIZE - 1 && text[i] != 0; ++i)
    {
        m_FirstText[i] = text[i];
        m_FirstText[i + 1] = 0;
    }
    ++m_Count;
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
    if (IsQuietlyGathered(text))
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
    const SafeArguments safe(arguments);
    FixedString<MESSAGE_SIZE> message;
    String::FormatV(message.GetStringBuffer(), format, safe.Get());
    Output(file, line, false, message);
}

int ErrorBoxV(const wchar_t* format, const FormatArgumentList& arguments)
{
    const SafeArguments safe(arguments);
    FixedString<MESSAGE_SIZE> message;
    String::FormatV(message.GetStringBuffer(), format, safe.Get());
    return ShowErrorText(message);
}

void SetRepeatLimit(const RepeatLimit& limit)
{
    std::lock_guard<std::recursive_mutex> lock(s_OutputMutex);
    s_RepeatLimit = limit;
    for (LineSource& source : s_LineSources)
    {
        source = LineSource();
    }
}

RepeatLimit GetRepeatLimit()
{
    std::lock_guard<std::recursive_mutex> lock(s_OutputMutex);
    return s_RepeatLimit;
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
