/*
 * Supplies the operating-system services of the platform layer on Linux: clock, process and thread
 * identity, folders, the single-instance lock, signal handlers, floating-point control and UTF-8
 * conversion. Callers pass wide text, which is converted to UTF-8 before it reaches a system call,
 * and text from the system takes the opposite way. The signal handlers work through static state:
 * InstallCrashHandler must fill the dump folder and version before a crash, and a termination
 * signal sets a flag that the program has to poll. A replacement clock can be installed, with the
 * system clock as the fallback.
 */
#include "Engine/Platform/Os.h"

#include "Engine/Platform/Text_local.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace Yarv::Platform
{

namespace
{

class SystemClock : public Clock
{
public:
    int64_t GetNanoseconds() override
    {
        timespec now;
        // The monotonic clock does not jump when the date is set, so differences between two
        // readings hold. Its value is no time of day; GetLocalTime reads the other clock for that.
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + static_cast<int64_t>(now.tv_nsec);
    }

    void Sleep(int milliseconds) override
    {
        // Zero or less gives up the rest of the time slice and does not sleep.
        if (milliseconds <= 0)
        {
            sched_yield();
            return;
        }
        // Split because nanosleep takes less than a full second in the nanosecond part: 1500 ms
        // becomes 1 s and 500000000 ns.
        timespec duration{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
        // An interrupted nanosleep writes the time left back into duration, so a signal does not
        // shorten the sleep.
        while (nanosleep(&duration, &duration) != 0 && errno == EINTR)
        {
        }
    }
};

// Never destroyed: what runs at program exit (a static's destructor that reports) still reads it.
SystemClock& GetSystemClock()
{
    static SystemClock* const s_pSystemClock = new SystemClock();
    return *s_pSystemClock;
}

// Null while the system clock is in use.
std::atomic<Clock*> s_pClock{nullptr};

// pthread_t has no value that means "none", so the flag after it tells whether this one has been
// set.
std::atomic<pthread_t> s_MainThread{};
std::atomic<bool> s_HasMainThread{false};

// An empty text means no override.
wchar_t s_LocalAppDataOverride[1024] = {0};

// Atomic because a signal handler writes it while ordinary code reads it.
std::atomic<bool> s_TerminationRequested{false};

// Fixed arrays, filled ahead of time: the crash handler cannot build strings on the heap.
char s_DumpFolder[1024] = {0};
char s_DumpVersion[128] = {0};
char s_LastDumpPath[1024] = {0};

// Cuts a text that is too long without telling, and terminates the result whenever there is room
// for one character. Callers for whom a cut path would be wrong have to check the length first.
void CopyWide(wchar_t* destination, int destinationSize, const wchar_t* source)
{
    if (destinationSize <= 0)
    {
        return;
    }
    int i = 0;
    for (; source[i] != 0 && i < destinationSize - 1; ++i)
    {
        destination[i] = source[i];
    }
    destination[i] = 0;
}

// Appends a decimal number; only async-signal-safe operations.
void AppendNumber(char* buffer, size_t size, unsigned long value, int minimumDigits)
{
    // Digits come out lowest first and are copied in reverse: 7 with two minimum digits is
    // collected as '7', '0' and appended as "07". The do loop makes 0 yield one digit.
    char digits[32];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 31);
    while (count < minimumDigits && count < 31)
    {
        digits[count++] = '0';
    }
    size_t length = strlen(buffer);
    while (count > 0 && length + 1 < size)
    {
        buffer[length++] = digits[--count];
    }
    buffer[length] = 0;
}

// The buffer must already hold a terminated text, which is why the callers start from zero-filled
// arrays. What does not fit is cut, and the result stays terminated.
void AppendText(char* buffer, size_t size, const char* text)
{
    size_t length = strlen(buffer);
    while (*text != 0 && length + 1 < size)
    {
        buffer[length++] = *text++;
    }
    buffer[length] = 0;
}

void WriteAll(int fd, const char* text)
{
    size_t length = strlen(text);
    // write may take part of the text, so the rest is offered again. A failure ends the output
    // quietly.
    while (length > 0)
    {
        const ssize_t written = write(fd, text, length);
        if (written <= 0)
        {
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

const char* GetSignalName(int signalNumber)
{
    switch (signalNumber)
    {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void OnCrashSignal(int signalNumber, siginfo_t* pInfo, void*)
{
    // Runs on a broken process: only async-signal-safe calls, fixed buffers, no allocation.
    mkdir(s_DumpFolder, 0755);

    // The file name is built from folder, version, local time, process id and thread id. The ids
    // keep two processes or threads that crash in the same second from sharing a file.
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);

    char path[1024] = {0};
    AppendText(path, sizeof(path), s_DumpFolder);
    AppendText(path, sizeof(path), "/Calvorin-");
    AppendText(path, sizeof(path), s_DumpVersion);
    AppendText(path, sizeof(path), "-");
    AppendNumber(path, sizeof(path), static_cast<unsigned long>(local.tm_year + 1900), 4);
    // Two digits for each field make the names of one version sort by time; tm_mon counts from 0,
    // hence the + 1.
    const int fields[] = {local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    for (int field : fields)
    {
        AppendText(path, sizeof(path), "-");
        AppendNumber(path, sizeof(path), static_cast<unsigned long>(field), 2);
    }
    AppendText(path, sizeof(path), "-");
    AppendNumber(path, sizeof(path), static_cast<unsigned long>(getpid()), 1);
    AppendText(path, sizeof(path), "-");
    AppendNumber(path, sizeof(path), static_cast<unsigned long>(syscall(SYS_gettid)), 1);
    AppendText(path, sizeof(path), ".dmp");

    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
    {
        char header[256] = {0};
        AppendText(header, sizeof(header), "Calvorin crash dump\nversion: ");
        AppendText(header, sizeof(header), s_DumpVersion);
        AppendText(header, sizeof(header), "\nsignal: ");
        AppendText(header, sizeof(header), GetSignalName(signalNumber));
        AppendText(header, sizeof(header), " (");
        AppendNumber(header, sizeof(header), static_cast<unsigned long>(signalNumber), 1);
        AppendText(header, sizeof(header), ")\naddress: 0x");
        WriteAll(fd, header);

        char address[32];
        const uintptr_t value = pInfo != nullptr ? reinterpret_cast<uintptr_t>(pInfo->si_addr) : 0;
        int count = 0;
        // Sixteen hex digits, highest first with leading zeros; with line end and terminator that
        // fills 18 of the 32 characters.
        for (int shift = 60; shift >= 0; shift -= 4)
        {
            address[count++] = "0123456789abcdef"[(value >> shift) & 0xF];
        }
        address[count++] = '\n';
        address[count] = 0;
        WriteAll(fd, address);
        WriteAll(fd, "backtrace:\n");

        void* frames[64];
        const int frameCount = backtrace(frames, 64);
        // Writes the symbols straight to the file; the sibling backtrace_symbols would allocate
        // memory for them.
        backtrace_symbols_fd(frames, frameCount, fd);
        close(fd);

        // Both arrays have the same size and path began zero-filled, so copying the whole array
        // brings the terminator along.
        memcpy(s_LastDumpPath, path, sizeof(s_LastDumpPath));
        WriteAll(STDERR_FILENO, "Saved MiniDump:\n\n");
        WriteAll(STDERR_FILENO, path);
        WriteAll(STDERR_FILENO, "\n");
    }

    // Hand the signal on to the default action so that the process ends as it would have.
    signal(signalNumber, SIG_DFL);
    // The signal is blocked while its own handler runs, so it stays pending and ends the process
    // when the handler returns.
    raise(signalNumber);
}

// Does nothing but set the flag; the shut-down itself runs later in ordinary code that asks
// IsTerminationRequested.
void OnTerminationSignal(int)
{
    s_TerminationRequested.store(true);
}

} // namespace

Clock& GetClock()
{
    // Loaded once, so a SetClock on another thread cannot slip in between the test and the use.
    Clock* const pClock = s_pClock.load();
    return pClock != nullptr ? *pClock : GetSystemClock();
}

// Null returns to the system clock. The clock is not owned here and has to outlive its use through
// GetClock.
void SetClock(Clock* pClock)
{
    s_pClock.store(pClock);
}

int GetProcessId()
{
    return static_cast<int>(getpid());
}

// The kernel's thread number, the same one that appears in the name of a crash dump, not the
// pthread_t that IsMainThread compares.
long GetThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

void MarkMainThread()
{
    // The id is stored before the flag, so a thread that sees the flag also sees a valid id.
    s_MainThread.store(pthread_self());
    s_HasMainThread.store(true);
}

bool IsMainThread()
{
    // Until MarkMainThread has run, every thread counts as the main one, so a program that does
    // not mark one still passes such checks.
    if (!s_HasMainThread.load())
    {
        return true;
    }
    return pthread_equal(s_MainThread.load(), pthread_self()) != 0;
}

// Linux lists the process id of a tracer in this file, 0 when there is none. The 10 is the length
// of "TracerPid:", and atoi skips the blank after it.
bool IsDebuggerPresent()
{
    FILE* pStatus = fopen("/proc/self/status", "r");
    if (pStatus == nullptr)
    {
        return false;
    }
    char line[256];
    bool isTraced = false;
    while (fgets(line, sizeof(line), pStatus) != nullptr)
    {
        if (strncmp(line, "TracerPid:", 10) == 0)
        {
            isTraced = atoi(line + 10) != 0;
            break;
        }
    }
    fclose(pStatus);
    return isTraced;
}

// Tools switch it from their main thread while workers may log.
static std::atomic<bool> s_IsDebugOutputEnabled{true};

void SetDebugOutputEnabled(bool isEnabled)
{
    s_IsDebugOutputEnabled.store(isEnabled);
}

void WriteDebugOutput(const wchar_t* text)
{
    if (!s_IsDebugOutputEnabled.load())
    {
        return;
    }
    const std::string utf8 = ToUtf8String(text);
    WriteAll(STDERR_FILENO, utf8.c_str());
}

LocalTime GetLocalTime()
{
    // Seconds and milliseconds come from this one reading, so they cannot disagree at the turn of
    // a second.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    LocalTime result;
    // The C library counts years from 1900 and months from 0; the result holds the full year and
    // months 1 to 12. The day of the week stays as it is, 0 for Sunday.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.dayOfWeek = local.tm_wday;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    return result;
}

// A variable that is set but empty counts as unset. False also comes from a value that is too long
// or not valid UTF-8, and the buffer may then hold part of it; a caller that must tell these cases
// apart asks getenv itself.
bool GetEnvironment(const char* name, wchar_t* buffer, int bufferSize)
{
    const char* value = getenv(name);
    if (value == nullptr || value[0] == 0)
    {
        if (bufferSize > 0)
        {
            buffer[0] = 0;
        }
        return false;
    }
    return Utf8ToWide(buffer, bufferSize, value);
}

// The sources are tried in order: the override, XDG_DATA_HOME, then .local/share under HOME, with
// /tmp standing in for an unset HOME. An empty result means that the chosen source could not be
// used.
void GetLocalAppDataFolder(wchar_t* buffer, int bufferSize)
{
    if (s_LocalAppDataOverride[0] != 0)
    {
        CopyWide(buffer, bufferSize, s_LocalAppDataOverride);
        return;
    }
    if (GetEnvironment("XDG_DATA_HOME", buffer, bufferSize))
    {
        return;
    }
    // A data home too long for the buffer is no data home: never a cut one, nor another one.
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] != 0)
    {
        CopyWide(buffer, bufferSize, L"");
        return;
    }
    wchar_t home[4096];
    if (!GetEnvironment("HOME", home, 4096))
    {
        // HOME is set but could not be converted whole: that gives an empty result, whereas an
        // unset HOME goes on with /tmp.
        if (getenv("HOME") != nullptr && getenv("HOME")[0] != 0)
        {
            CopyWide(buffer, bufferSize, L"");
            return;
        }
        CopyWide(home, 4096, L"/tmp");
    }
    std::wstring path = std::wstring(home) + L"/.local/share";
    // Strictly smaller, to leave room for the terminator: "/home/a/.local/share" has 20 characters
    // and needs a buffer of 21.
    CopyWide(buffer, bufferSize, static_cast<int>(path.size()) < bufferSize ? path.c_str() : L"");
}

// Null removes the override.
void SetLocalAppDataFolderOverride(const wchar_t* path)
{
    CopyWide(s_LocalAppDataOverride, 1024, path != nullptr ? path : L"");
}

void GetTemporaryFolder(wchar_t* buffer, int bufferSize)
{
    // Here a value that cannot be converted whole is replaced by /tmp, unlike in
    // GetLocalAppDataFolder.
    if (!GetEnvironment("TMPDIR", buffer, bufferSize))
    {
        CopyWide(buffer, bufferSize, L"/tmp");
    }
    // No trailing separator, whatever the environment said.
    int length = 0;
    while (length < bufferSize && buffer[length] != 0)
    {
        ++length;
    }
    // Stopping at length 1 keeps the root folder "/" itself; "/var/tmp//" becomes "/var/tmp".
    while (length > 1 && buffer[length - 1] == L'/')
    {
        buffer[--length] = 0;
    }
}

void GetExecutableFolder(wchar_t* buffer, int bufferSize)
{
    char path[4096];
    // readlink does not terminate its result, so one byte is held back for the 0 written below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        CopyWide(buffer, bufferSize, L".");
        return;
    }
    path[length] = 0;
    char* pSlash = strrchr(path, '/');
    if (pSlash != nullptr && pSlash != path)
    {
        *pSlash = 0;
    }
    Utf8ToWide(buffer, bufferSize, path);
}

// Failure gives an empty text here, where GetExecutableFolder falls back to the current folder.
void GetExecutablePath(wchar_t* buffer, int bufferSize)
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
    {
        CopyWide(buffer, bufferSize, L"");
        return;
    }
    path[length] = 0;
    // A cut path would name another file.
    if (!Utf8ToWide(buffer, bufferSize, path))
    {
        CopyWide(buffer, bufferSize, L"");
    }
}

bool CreateFolder(const wchar_t* path)
{
    // Missing parents are made too, as the system's own per-user folders would be. A parent that
    // cannot be made gives its own reason (a folder that may not be written, a file in the way),
    // not the "no such folder" of the child after it.
    const std::string utf8 = ToUtf8String(path);
    // Starting at 1 skips the leading slash: for "/a/b/c" the loop makes "/a" and "/a/b", and the
    // last folder is made after it.
    for (size_t slash = utf8.find('/', 1); slash != std::string::npos; slash = utf8.find('/', slash + 1))
    {
        const std::string parent = utf8.substr(0, slash);
        if (mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST)
        {
            // mkdir can fail for another reason on a parent that already exists, for example on a
            // read-only file system, so stat decides. The first error is kept because stat may
            // overwrite errno.
            const int error = errno;
            struct stat info;
            if (stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            {
                errno = error;
                return false;
            }
        }
    }
    if (mkdir(utf8.c_str(), 0755) == 0)
    {
        return true;
    }
    struct stat info;
    // A folder that is already there is a success; a file of that name is not.
    return errno == EEXIST && stat(utf8.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DoesFolderExist(const wchar_t* path)
{
    struct stat info;
    return stat(ToUtf8String(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Anything that is not a folder counts, devices and pipes included. stat follows links, so a link
// to nothing does not exist.
bool DoesFileExist(const wchar_t* path)
{
    struct stat info;
    return stat(ToUtf8String(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The result reads the other way round from the name: false is returned after this process has
// gained the lock.
bool AcquireSingleInstanceLock(const wchar_t* name)
{
    // The lock lives in the user's runtime folder, else the temporary folder; flock releases it
    // when the process ends, however it ends.
    wchar_t folder[1024];
    if (!GetEnvironment("XDG_RUNTIME_DIR", folder, 1024) || !DoesFolderExist(folder))
    {
        GetTemporaryFolder(folder, 1024);
    }
    std::string lockName = ToUtf8String(name);
    // The name becomes part of a file name, so a slash must not split it into folders: "My Game/1"
    // gives "My_Game_1".
    for (char& c : lockName)
    {
        if (c == '/' || c == '*' || c == ' ')
        {
            c = '_';
        }
    }
    const std::string path = ToUtf8String(folder) + "/" + lockName + ".lock";
    // Without close-on-exec a started child would inherit the descriptor and could hold the lock
    // after this process has ended.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return errno == EWOULDBLOCK;
    }
    // Held, never closed: it lives as long as the process.
    return false;
}

// Everything that needs the heap or the environment is done here, before any crash. The folder
// itself is not made until a crash happens, so runs that end well leave nothing behind.
void InstallCrashHandler(const wchar_t* dumpFolderName, const wchar_t* versionText)
{
    wchar_t temporary[512];
    GetTemporaryFolder(temporary, 512);
    const std::string folder = ToUtf8String(temporary) + "/" + ToUtf8String(dumpFolderName);
    snprintf(s_DumpFolder, sizeof(s_DumpFolder), "%s", folder.c_str());
    snprintf(s_DumpVersion, sizeof(s_DumpVersion), "%s", ToUtf8String(versionText).c_str());

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnCrashSignal;
    // SA_SIGINFO delivers the fault address to the handler. SA_RESETHAND restores the default
    // action on entry, so the same signal does not run the handler a second time.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    for (int signalNumber : signals)
    {
        sigaction(signalNumber, &action, nullptr);
    }
}

// Points to static storage, so there is nothing to free. It stays empty until the crash handler
// has managed to open a dump file.
const char* GetLastCrashDumpPath()
{
    return s_LastDumpPath;
}

void InstallTerminationHandler()
{
    struct sigaction action;
    // With no SA_RESTART among the flags, a blocking call that a signal interrupts can return
    // early with EINTR; SystemClock::Sleep resumes in that case.
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal: the game it started closes as cleanly as when asked to.
    sigaction(SIGHUP, &action, nullptr);
    // Output to a pipe whose reader went with the terminal must not kill the game on its way out:
    // the write fails instead, and the log file still gets the shut-down.
    signal(SIGPIPE, SIG_IGN);
}

// The request stays up until ClearTerminationRequest, so asking does not consume it.
bool IsTerminationRequested()
{
    return s_TerminationRequested.load();
}

void ClearTerminationRequest()
{
    s_TerminationRequested.store(false);
}

#if defined(__x86_64__) || defined(__i386__)

// Rounding (bits 13-14), flush-to-zero (bit 15) and denormals-are-zero (bit 6) of MXCSR.
constexpr uint32_t RESULT_CONTROL_BITS = 0x6000u | 0x8000u | 0x0040u;

void SetDeterministicFloatingPointControl()
{
    // Round to nearest, flush-to-zero and denormals-are-zero off, every exception masked.
    uint32_t control = _mm_getcsr();
    // Clears the unwanted modes, then sets the mask bits: 0x9FC0 becomes 0x1F80. The register
    // belongs to the thread, so each thread that needs these results has to make the call itself.
    control &= ~RESULT_CONTROL_BITS;
    control |= 0x1F80u;
    _mm_setcsr(control);
}

uint32_t GetFloatingPointControl()
{
    return _mm_getcsr();
}

#elif defined(__aarch64__)

// The 64-bit ARM control register FPCR: rounding (bits 22-23), flush-to-zero (bit 24) and default
// NaN (bit 25); the exception traps are enabled by bits 8-12 and 15.
constexpr uint32_t RESULT_CONTROL_BITS = (3u << 22) | (1u << 24) | (1u << 25);
constexpr uint32_t TRAP_ENABLE_BITS = (0x1Fu << 8) | (1u << 15);

uint32_t GetFloatingPointControl()
{
    uint64_t control = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(control));
    // The bits used here all lie in the lower half, so nothing needed is lost.
    return static_cast<uint32_t>(control);
}

void SetDeterministicFloatingPointControl()
{
    // Round to nearest, no flush-to-zero, NaNs propagated as x86-64 does, every exception masked.
    uint64_t control = GetFloatingPointControl();
    // On this processor a set bit enables a trap, the reverse of the mask bits of MXCSR, so
    // clearing is all that is needed.
    control &= ~static_cast<uint64_t>(RESULT_CONTROL_BITS | TRAP_ENABLE_BITS);
    __asm__ volatile("msr fpcr, %0" : : "r"(control));
}

#else
#error "The floating-point control of this processor is not known: the simulation needs it."
#endif

// Compares the modes that change results; whether exceptions are masked is not checked.
bool IsDeterministicFloatingPointControl()
{
    return (GetFloatingPointControl() & RESULT_CONTROL_BITS) == 0;
}

// Writes one to four bytes and no terminator, so out needs room for four. A value that is no
// character is encoded as the replacement character and not refused.
int EncodeUtf8(uint32_t codePoint, char* out)
{
    if (!IsUnicodeCharacter(codePoint))
    {
        codePoint = REPLACEMENT_CHARACTER;
    }
    if (codePoint < 0x80)
    {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800)
    {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000)
    {
        // U+20AC becomes E2 82 AC: the parts are 0x2, 0x02 and 0x2C.
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// Needs at least one readable byte. A broken sequence reports length 1, so the caller resumes at
// the very next byte and a valid character after the damage is not swallowed.
uint32_t DecodeUtf8(const unsigned char* bytes, int available, int& length)
{
    length = 1;
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
    {
        return lead;
    }
    int extra;
    uint32_t codePoint;
    // The lowest value that needs this many bytes. It exposes overlong forms: C0 AF would decode
    // to 0x2F, which is below 0x80 and therefore refused.
    uint32_t smallest;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        return REPLACEMENT_CHARACTER;
    }
    if (available < extra + 1)
    {
        return REPLACEMENT_CHARACTER;
    }
    for (int i = 1; i <= extra; ++i)
    {
        // A terminator is no continuation byte, so a terminated text is never read past its end.
        if ((bytes[i] & 0xC0) != 0x80)
        {
            return REPLACEMENT_CHARACTER;
        }
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    // The sequence is complete in form, so even a refused value is stepped over whole.
    length = extra + 1;
    if (codePoint < smallest || !IsUnicodeCharacter(codePoint))
    {
        return REPLACEMENT_CHARACTER;
    }
    return codePoint;
}

// False means invalid input or a text that was cut. In both cases the destination is terminated
// and holds what could be converted, with replacement characters for the damage.
bool Utf8ToWide(wchar_t* destination, int destinationSize, const char* source)
{
    if (destinationSize <= 0)
    {
        return false;
    }
    bool isValid = true;
    int count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
    while (*p != 0)
    {
        int length = 0;
        const uint32_t codePoint = DecodeUtf8(p, 4, length);
        // A replacement character that really stands in the source, as EF BF BD, is valid text and
        // must not be mistaken for a decoding failure.
        if (codePoint == REPLACEMENT_CHARACTER && !(p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD))
        {
            isValid = false;
        }
        p += length;
        if (count >= destinationSize - 1)
        {
            destination[count] = 0;
            return false;
        }
        // One element per character is enough, since wchar_t has 32 bits on Linux.
        destination[count++] = static_cast<wchar_t>(codePoint);
    }
    destination[count] = 0;
    return isValid;
}

// The size counts bytes with the terminator: U+20AC fits a destination of 4, while a destination
// of 3 ends up empty with false.
bool WideToUtf8(char* destination, int destinationSize, const wchar_t* source)
{
    if (destinationSize <= 0)
    {
        return false;
    }
    bool isValid = true;
    int count = 0;
    for (const wchar_t* p = source; *p != 0; ++p)
    {
        const uint32_t codePoint = static_cast<uint32_t>(*p);
        // One bad character makes the final result false, but the conversion goes on with the
        // replacement character in its place.
        isValid = isValid && IsUnicodeCharacter(codePoint);
        char bytes[4];
        const int length = EncodeUtf8(codePoint, bytes);
        // A character that does not fit whole is dropped, never split.
        if (count + length > destinationSize - 1)
        {
            destination[count] = 0;
            return false;
        }
        for (int i = 0; i < length; ++i)
        {
            destination[count++] = bytes[i];
        }
    }
    destination[count] = 0;
    return isValid;
}

} // namespace Yarv::Platform
