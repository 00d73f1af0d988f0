// Runs a fuzz target without libFuzzer, so that CI can build the targets with g++ and the
// sanitizers: every file of the seed folders first, then mutations of them drawn from a seeded
// generator, so that every run tries the same inputs in the same order.
//
//   <target> <seed folder>... [--runs N] [--seconds S] [--verbose]
//
// The mutations stop after N inputs or once S seconds have passed, whichever comes first: a slow
// or loaded machine tries fewer of them but never runs past its budget. The seeds always run.
//
// The game's log is silenced (LLVMFuzzerInitialize, in FuzzInitialize.cpp) unless --verbose is given;
// standard error is left alone, so that every sanitizer report reaches it. When a sanitizer stops
// the run, the input it stopped at is written to "crash-<target>-<n>" in the working folder.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define YARV_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YARV_HAS_SANITIZER 1
#endif
#endif

#if defined(YARV_HAS_SANITIZER)
#include <sanitizer/common_interface_defs.h>

// An input that makes a reader ask for this much memory at once is a finding, not a slow run.
extern "C" const char* __asan_default_options()
{
    // An abort (a target's verdict on what it saw) is reported as a crash, with its input.
    return "max_allocation_size_mb=512:allocator_may_return_null=0:detect_leaks=1:quarantine_size_mb=32:"
           "handle_abort=1";
}

// A report without the calls that led to it names no culprit.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{

using Input = std::vector<uint8_t>;

// xorshift64*: small, fast and the same on every machine.
class Generator
{
public:
    explicit Generator(uint64_t seed) : m_State(seed != 0 ? seed : 1) {}

    uint64_t Next()
    {
        m_State ^= m_State >> 12;
        m_State ^= m_State << 25;
        m_State ^= m_State >> 27;
        return m_State * 0x2545F4914F6CDD1Dull;
    }

    size_t Below(size_t bound) { return bound > 0 ? static_cast<size_t>(Next() % bound) : 0; }

private:
    uint64_t m_State;
};

const uint32_t INTERESTING_WORDS[] = {0,      1,          2,           0x7F,        0x80,        0xFF,   0x100,
                                      0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 1000000};

void Mutate(Input& input, const std::vector<Input>& seeds, Generator& generator)
{
    const int steps = 1 + static_cast<int>(generator.Below(4));
    for (int step = 0; step < steps; ++step)
    {
        const size_t size = input.size();
        switch (generator.Below(8))
        {
            case 0: // flip a bit
                if (size > 0)
                {
                    input[generator.Below(size)] ^= static_cast<uint8_t>(1u << generator.Below(8));
                }
                break;
            case 1: // a random byte
                if (size > 0)
                {
                    input[generator.Below(size)] = static_cast<uint8_t>(generator.Next());
                }
                break;
            case 2: // an interesting little-endian word
                if (size >= 4)
                {
                    const uint32_t word = INTERESTING_WORDS[generator.Below(std::size(INTERESTING_WORDS))];
                    const size_t at = generator.Below(size - 3);
                    for (int i = 0; i < 4; ++i)
                    {
                        input[at + i] = static_cast<uint8_t>(word >> (8 * i));
                    }
                }
                break;
            case 3: // cut the end off
                input.resize(generator.Below(size + 1));
                break;
            case 4: // remove a run
                if (size > 0)
                {
                    const size_t at = generator.Below(size);
                    const size_t count = 1 + generator.Below(std::min<size_t>(16, size - at));
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                                input.begin() + static_cast<std::ptrdiff_t>(at + count));
                }
                break;
            case 5: // insert random bytes
            {
                const size_t at = generator.Below(size + 1);
                const size_t count = 1 + generator.Below(8);
                Input bytes(count);
                for (uint8_t& byte : bytes)
                {
                    byte = static_cast<uint8_t>(generator.Next());
                }
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
                break;
            }
            case 6: // repeat a run
                if (size > 0 && size < 65536)
                {
                    const size_t at = generator.Below(size);
                    const size_t count = 1 + generator.Below(std::min<size_t>(64, size - at));
                    const Input run(input.begin() + static_cast<std::ptrdiff_t>(at),
                                    input.begin() + static_cast<std::ptrdiff_t>(at + count));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(generator.Below(size + 1)), run.begin(),
                                 run.end());
                }
                break;
            default: // splice in the tail of another seed
            {
                const Input& other = seeds[generator.Below(seeds.size())];
                if (!other.empty())
                {
                    const size_t from = generator.Below(other.size());
                    input.resize(generator.Below(size + 1));
                    input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
                break;
            }
        }
    }
}

// The input being run, for the report of a run that a sanitizer stops.
const Input* s_pCurrentInput = nullptr;
long s_CurrentIndex = 0;
char s_CrashPath[512] = "";

void WriteText(const char* text)
{
    if (write(STDERR_FILENO, text, strlen(text)) < 0)
    {
        return;
    }
}

// Called by the sanitizer that stops the run, after its report: only plain system calls here.
void WriteCurrentInput()
{
    if (s_pCurrentInput == nullptr)
    {
        return;
    }
    const int file = open(s_CrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0)
    {
        if (!s_pCurrentInput->empty() && write(file, s_pCurrentInput->data(), s_pCurrentInput->size()) < 0)
        {
            WriteText("the input could not be written whole\n");
        }
        close(file);
    }
    // Seeds count down from -1, mutations up from 0.
    char number[24];
    int at = static_cast<int>(sizeof(number)) - 1;
    number[at] = 0;
    unsigned long value = s_CurrentIndex < 0 ? static_cast<unsigned long>(-1 - s_CurrentIndex)
                                             : static_cast<unsigned long>(s_CurrentIndex);
    do
    {
        number[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && at > 0);
    WriteText(s_CurrentIndex < 0 ? "The run stopped at seed " : "The run stopped at mutated input ");
    WriteText(number + at);
    WriteText("; the input is in ");
    WriteText(s_CrashPath);
    WriteText("\n");
}

void InstallDeathCallbacks()
{
#if defined(YARV_HAS_SANITIZER)
    __sanitizer_set_death_callback(WriteCurrentInput);
    // g++ keeps UndefinedBehaviorSanitizer in a runtime of its own, with its own callbacks.
    if (void* const pRuntime = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD))
    {
        using SetCallback = void (*)(void (*)());
        void* const pSymbol = dlsym(pRuntime, "__sanitizer_set_death_callback");
        if (pSymbol != nullptr)
        {
            // dlsym answers an object pointer; its bits are the function's.
            SetCallback setCallback = nullptr;
            static_assert(sizeof(setCallback) == sizeof(pSymbol));
            memcpy(&setCallback, &pSymbol, sizeof(setCallback));
            setCallback(WriteCurrentInput);
        }
    }
#endif
}

void Run(const Input& input, long index)
{
    s_pCurrentInput = &input;
    s_CurrentIndex = index;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    s_pCurrentInput = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 2000;
    double seconds = 0.0;
    bool isVerbose = false;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
        {
            runs = strtol(argv[++i], nullptr, 10);
        }
        else if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
        {
            seconds = strtod(argv[++i], nullptr);
        }
        else if (strcmp(argv[i], "--verbose") == 0)
        {
            isVerbose = true;
        }
        else
        {
            folders.emplace_back(argv[i]);
        }
    }
    if (folders.empty())
    {
        fprintf(stderr, "usage: %s <seed folder>... [--runs N] [--seconds S] [--verbose]\n", argv[0]);
        return 2;
    }

    std::vector<std::filesystem::path> paths;
    for (const std::filesystem::path& folder : folders)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        {
            if (entry.is_regular_file())
            {
                paths.push_back(entry.path());
            }
        }
        if (error)
        {
            fprintf(stderr, "%s: the seed folder %s cannot be read\n", argv[0], folder.c_str());
            return 2;
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Input> seeds;
    for (const std::filesystem::path& path : paths)
    {
        std::ifstream stream(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    if (seeds.empty())
    {
        fprintf(stderr, "%s: no seeds in the folders given\n", argv[0]);
        return 2;
    }

    if (isVerbose)
    {
        setenv("CALVORIN_FUZZ_LOG", "1", 1);
    }
    LLVMFuzzerInitialize(&argc, &argv);
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    snprintf(s_CrashPath, sizeof(s_CrashPath), "crash-%s", name.c_str());
    InstallDeathCallbacks();

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        Run(seeds[i], -1 - static_cast<long>(i));
    }
    Generator generator(0x9E3779B97F4A7C15ull);
    long run = 0;
    for (; run < runs && (seconds <= 0.0 || elapsed() < seconds); ++run)
    {
        Input input = seeds[generator.Below(seeds.size())];
        Mutate(input, seeds, generator);
        Run(input, run);
    }

    fprintf(stderr, "%s: %zu seeds and %ld mutated inputs read without fault in %.1f s\n", name.c_str(), seeds.size(),
            run, elapsed());
    return 0;
}
