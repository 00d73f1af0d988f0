#pragma once

#include <cstdint>

// Operating-system services: clocks, sleeping, process and thread identity, the debugger,
// folders, the single-instance guard, the crash handler, termination signals and the
// floating-point control. Everything above Engine/Platform reaches the system through here.

namespace Yarv::Platform
{

// The clock of the main loop and of every timer. Tests replace it with a clock of their own, so
// that the loop and the timers run on simulated time.
class Clock
{
public:
    virtual ~Clock() = default;
    // Monotonic nanoseconds. Whole units, so that differences of readings are exact.
    virtual int64_t GetNanoseconds() = 0;
    virtual void Sleep(int milliseconds) = 0;
};

Clock& GetClock();
// Replaces the clock; null restores the system clock.
void SetClock(Clock* pClock);

inline int64_t GetNanoseconds()
{
    return GetClock().GetNanoseconds();
}
// Monotonic milliseconds; wraps after 2^32 like the design's multimedia timer.
inline uint32_t GetMilliseconds()
{
    return static_cast<uint32_t>(GetNanoseconds() / 1000000);
}
// The seconds between two nanosecond readings: a difference of 10 ms is exactly the double 0.01.
inline double NanosecondsToSeconds(int64_t nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e9;
}
inline void Sleep(int milliseconds)
{
    GetClock().Sleep(milliseconds);
}

int GetProcessId();
long GetThreadId();
// The thread that first called into the platform layer's start-up; boxes are shown only there.
bool IsMainThread();
void MarkMainThread();

bool IsDebuggerPresent();
// The debugger output: standard error.
void WriteDebugOutput(const wchar_t* text);
// On by default. Tools that run the game's code in bulk (the fuzz targets, their seed maker) turn
// it off, so that standard error carries only what goes wrong with them; the log file, when one is
// open, still gets every line.
void SetDebugOutputEnabled(bool isEnabled);

// Calendar time in the local time zone.
struct LocalTime
{
    int year;
    int month;
    int dayOfWeek;
    int day;
    int hour;
    int minute;
    int second;
    int milliseconds;
};
LocalTime GetLocalTime();

// Environment and folders. Paths use '/' and carry no trailing separator.
bool GetEnvironment(const char* name, wchar_t* buffer, int bufferSize);
// $XDG_DATA_HOME, else ~/.local/share; empty when the one the environment names does not fit the
// buffer (never a cut path, nor another folder). Tests point it elsewhere with the override.
void GetLocalAppDataFolder(wchar_t* buffer, int bufferSize);
void SetLocalAppDataFolderOverride(const wchar_t* path);
// $TMPDIR, else /tmp.
void GetTemporaryFolder(wchar_t* buffer, int bufferSize);
// The folder of the running executable.
void GetExecutableFolder(wchar_t* buffer, int bufferSize);
// The running executable's own file; empty when the system does not tell.
void GetExecutablePath(wchar_t* buffer, int bufferSize);
bool CreateFolder(const wchar_t* path); // with missing parents; true when it exists afterwards
bool DoesFolderExist(const wchar_t* path);
bool DoesFileExist(const wchar_t* path);

// The single-instance guard: a lock file held for the life of the process. Returns true when
// another running process already holds it.
bool AcquireSingleInstanceLock(const wchar_t* name);

// The crash handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes a dump file (signal,
// address, backtrace) into "<temp>/<dumpFolder>/" named after the version text, the local time,
// the process and the thread, announces it on standard error, then re-raises the signal.
void InstallCrashHandler(const wchar_t* dumpFolderName, const wchar_t* versionText);
// The path of the last dump written in this process (empty when none).
const char* GetLastCrashDumpPath();

// SIGINT, SIGTERM and SIGHUP: recorded, and turned into a close of the main window by the message
// pump. SIGPIPE is ignored: a write to a closed pipe fails instead.
void InstallTerminationHandler();
bool IsTerminationRequested();
void ClearTerminationRequest();

// The floating-point control of the simulation: round to nearest, flush-to-zero and
// denormals-are-zero off.
void SetDeterministicFloatingPointControl();
uint32_t GetFloatingPointControl();
// Whether the control is the simulation's (rounding, flush-to-zero and denormals-are-zero; the
// exception masks do not change results).
bool IsDeterministicFloatingPointControl();

// The character that stands for one that cannot be read or written.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

inline bool IsUnicodeCharacter(uint32_t codePoint)
{
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// One code point as UTF-8 (one that is no character as U+FFFD); returns the 1 to 4 bytes written.
int EncodeUtf8(uint32_t codePoint, char* out);

// The code point that starts at bytes, reading at most `available` of them, and in length the
// bytes it takes. A broken sequence is U+FFFD taking its lead byte only; a well-formed one whose
// value is no character (overlong, a surrogate, beyond U+10FFFF) is U+FFFD taking the whole
// sequence.
uint32_t DecodeUtf8(const unsigned char* bytes, int available, int& length);

// Text conversion between the platform's multi-byte form (UTF-8) and wide text. Both always
// terminate the destination and return false when the source was invalid or did not fit.
bool Utf8ToWide(wchar_t* destination, int destinationSize, const char* source);
bool WideToUtf8(char* destination, int destinationSize, const wchar_t* source);

} // namespace Yarv::Platform
