// Runs a fuzz target without libFuzzer, so that CI can build the targets with g++ and the
// sanitizers: every file of the seed corpus first, then a fixed number of mutations of them drawn
// from a seeded generator, so that every run tries the same inputs.
//
//   <target> <corpus folder> [--runs N] [--verbose]
//
// The readers report damaged input through the log, which goes to standard error; it is silenced
// unless --verbose is given, while sanitizer reports still reach the real standard error.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    return "max_allocation_size_mb=512:allocator_may_return_null=0:detect_leaks=1:quarantine_size_mb=32";
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <corpus folder> [--runs N] [--verbose]\n", argv[0]);
        return 2;
    }
    long runs = 2000;
    bool isVerbose = false;
    for (int i = 2; i < argc; ++i)
    {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
        {
            runs = strtol(argv[++i], nullptr, 10);
        }
        else if (strcmp(argv[i], "--verbose") == 0)
        {
            isVerbose = true;
        }
    }

    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    {
        if (entry.is_regular_file())
        {
            paths.push_back(entry.path());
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
        fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[1]);
        return 2;
    }

    const int output = dup(STDERR_FILENO);
    if (!isVerbose)
    {
#if defined(YARV_HAS_SANITIZER)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(output)));
#endif
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }

    for (const Input& seed : seeds)
    {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    }
    Generator generator(0x9E3779B97F4A7C15ull);
    for (long run = 0; run < runs; ++run)
    {
        Input input = seeds[generator.Below(seeds.size())];
        Mutate(input, seeds, generator);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }

    char summary[256];
    const int length = snprintf(summary, sizeof(summary), "%s: %zu seeds and %ld mutated inputs read without fault\n",
                                argv[0], seeds.size(), runs);
    if (write(output, summary, static_cast<size_t>(length)) < 0)
    {
        return 1;
    }
    return 0;
}
