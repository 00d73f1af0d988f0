#pragma once

#include "Engine/String/FormatArgument.h"

#ifndef NULL
#define NULL nullptr
#endif

#define YARV_WIDEN_(text) L##text
#define YARV_WIDEN(text) YARV_WIDEN_(text)

// A broken invariant: reported, never fatal. Execution always continues after it.
#define ASSERT(expression)                                                                                             \
    ::Yarv::Report::Assert(static_cast<bool>(expression), YARV_WIDEN(#expression), YARV_WIDEN(__FILE__), __LINE__)

// An assertion whose reported text is given rather than spelled from the condition.
#define ASSERT_TEXT(condition, text)                                                                                   \
    ::Yarv::Report::Assert(static_cast<bool>(condition), text, YARV_WIDEN(__FILE__), __LINE__)

// One diagnostic line, written exactly as formatted (the format ends in "\n" itself).
#define LOG(...) ::Yarv::Report::Log(YARV_WIDEN(__FILE__), __LINE__, __VA_ARGS__)

namespace Yarv
{

// Shows an assertion or error box. Answers 0 for Skip (also closing the box or Escape), 1 for
// Skip All and 2 for Break.
class ShowErrorBoxCallback
{
public:
    enum Result
    {
        RESULT_SKIP = 0,
        RESULT_SKIP_ALL = 1,
        RESULT_BREAK = 2,
    };

    virtual ~ShowErrorBoxCallback() = default;
    virtual int ShowErrorBox(const wchar_t* title, const wchar_t* text) = 0;
};

// Reporting: one assertion function, one log function and one error function, all ending in one
// output routine that writes to the debugger output and the log file. Safe to call from any
// thread: output is serialised, formatting buffers are per thread, and boxes are shown on the
// main thread only (elsewhere they answer Skip).
//
// What is logged is often outside input (a name from a peer, a line of a file): the text arguments
// of LOG and ErrorBox have their control characters written as escapes ("\n", "\x1B"), so that no
// argument can begin a line of its own; only the format's own line breaks break lines. A place in
// the code that repeats its line without end is cut short (RepeatLimit).
namespace Report
{

void HandleFailedAssert(const wchar_t* file, int line, const wchar_t* text);

// The slow path of Assert: the debugger test, then HandleFailedAssert.
void AssertFailed(const wchar_t* expression, const wchar_t* file, int line);

inline void Assert(bool condition, const wchar_t* expression, const wchar_t* file, int line)
{
    if (!condition)
    {
        AssertFailed(expression, file, line);
    }
}

void LogV(const wchar_t* file, int line, const wchar_t* format, const FormatArgumentList& arguments);
int ErrorBoxV(const wchar_t* format, const FormatArgumentList& arguments);

template <typename... Arguments>
void Log(const wchar_t* file, int line, const wchar_t* format, const Arguments&... arguments)
{
    const FormatArgument list[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
    LogV(file, line, format, FormatArgumentList{list, static_cast<int>(sizeof...(Arguments))});
}

// Formats, logs without location and shows the text in a box titled "Error".
template <typename... Arguments>
int ErrorBox(const wchar_t* format, const Arguments&... arguments)
{
    const FormatArgument list[sizeof...(Arguments) + 1] = {FormatArgument(arguments)..., FormatArgument(0)};
    return ErrorBoxV(format, FormatArgumentList{list, static_cast<int>(sizeof...(Arguments))});
}

// As ErrorBox; the finished text is not formatted a second time.
template <typename... Arguments>
int Error(const wchar_t* format, const Arguments&... arguments)
{
    return ErrorBox(format, arguments...);
}

// A text already finished (its outside parts escaped by the formatting that made them): logged and
// shown in a box titled "Error" exactly as it stands.
int ShowErrorText(const wchar_t* text);

// Lines from one place in the code (one LOG, one assertion) beyond lineCount within windowSeconds
// of real time are counted instead of written, and the count is written when that place writes
// again after its window. A lineCount of 0 lifts the limit (a test that logs in bulk).
struct RepeatLimit
{
    int lineCount = 50;
    double windowSeconds = 10.0;
};
void SetRepeatLimit(const RepeatLimit& limit);
RepeatLimit GetRepeatLimit();

void OpenLogFile(int processId);
void CloseLogFile();
const wchar_t* GetLogFileName();
void SetShowErrorBoxCallback(ShowErrorBoxCallback* pCallback);
ShowErrorBoxCallback* GetShowErrorBoxCallback();

// Consulted before every box once the settings are set up: boxes are shown only while it answers
// true. The settings install it; without one every box may be shown.
void SetShowErrorsQuery(bool (*pIsShowErrorsOn)());

// While one lives, the reports raised on its thread are logged as usual but show no box: they are
// counted instead, and the first one's text is kept, so that the owner of a user's file can report
// damage once, as one box naming the file and its first fault, instead of one box per bad line. A
// quiet one does not even log them: its owner's one report says all there is to say. Either way a
// damaged file writes a bounded log: a gathering logs its first MAX_WRITTEN_REPORTS reports, counts
// the rest, and writes their count as it ends. Scopes nest; the innermost counts.
class Gathering
{
public:
    static constexpr int FIRST_TEXT_SIZE = 512;
    static constexpr int MAX_WRITTEN_REPORTS = 20;

    explicit Gathering(bool isQuiet = false);
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    int GetCount() const { return m_Count; }
    // The box text of the first report gathered (cut to FIRST_TEXT_SIZE - 1 characters), empty
    // before one is.
    const wchar_t* GetFirstText() const { return m_FirstText; }
    void Count(const wchar_t* text);
    bool IsQuiet() const { return m_IsQuiet; }

private:
    Gathering* m_pOuter;
    int m_Count = 0;
    wchar_t m_FirstText[FIRST_TEXT_SIZE] = {};
    bool m_IsQuiet;
};

// Test hooks: forget a Skip All, and answer the debugger test with a fixed value.
void ResetSkipAll();
bool IsSkipAllSet();
void SetDebuggerPresentOverride(int override); // -1 asks the platform, 0 no, 1 yes

} // namespace Report

// The platform's message text for a system error code, without line breaks; one shared buffer
// per thread.
const wchar_t* GetSystemErrorText(int code);
const wchar_t* GetLastSystemErrorText();

} // namespace Yarv
