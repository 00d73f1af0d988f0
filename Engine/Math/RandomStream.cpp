#include "Engine/Math/FloatContraction_local.h"

#include "Engine/Math/RandomStream.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"

namespace Yarv
{

namespace
{

constexpr int32_t MULTIPLIER = 16807;
constexpr int32_t MODULUS = 2147483647; // 2^31 - 1
constexpr int32_t SCHRAGE_QUOTIENT = 127773;
constexpr int32_t SCHRAGE_REMAINDER = 2836;
constexpr double SLOT_DIVISOR = 67108864.0;  // 1 + (MODULUS - 1) / 32
constexpr double OUTPUT_SCALE = 0x1p-31;     // the float nearest to 1 / MODULUS
constexpr float OUTPUT_CAP = 0x1.fffffcp-1f; // 1 - 2^-23

// Truncation toward zero; out of range gives INT_MIN, as the processor's conversion does.
int TruncateToInt(float value)
{
    if (!(value > -2147483904.0f && value < 2147483648.0f))
    {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

} // namespace

RandomStream g_RandomStream;

RandomStream::RandomStream() : m_State(0), m_Last(0), m_Table{}
{
    Seed(DEFAULT_SEED);
}

void RandomStream::Seed(int seedValue)
{
    ASSERT(seedValue > 0);
    m_State = seedValue;
    // Eight warm-up steps, then the table from its last slot to its first.
    for (int j = TABLE_SIZE + 7; j >= 0; --j)
    {
        Step();
        if (j < TABLE_SIZE)
        {
            m_Table[j] = m_State;
        }
    }
    m_Last = m_Table[0];
}

namespace
{

// The key of a table slot, "IV%d" of the slot: "IV0" to "IV31". Spelt out by hand, so that the
// stream needs nothing of the string library.
struct SlotKey
{
    wchar_t text[8];

    explicit SlotKey(int slot) : text{L'I', L'V'}
    {
        int position = 2;
        if (slot >= 10)
        {
            text[position++] = static_cast<wchar_t>(L'0' + slot / 10);
        }
        text[position++] = static_cast<wchar_t>(L'0' + slot % 10);
        text[position] = 0;
    }
};

} // namespace

void RandomStream::Load(Archive& archive)
{
    archive.ReadInt(L"Seed", m_State);
    archive.ReadInt(L"IY", m_Last);
    for (int slot = 0; slot < TABLE_SIZE; ++slot)
    {
        archive.ReadInt(SlotKey(slot).text, m_Table[slot]);
    }
}

void RandomStream::Save(Archive& archive) const
{
    archive.WriteInt(L"Seed", m_State);
    archive.WriteInt(L"IY", m_Last);
    for (int slot = 0; slot < TABLE_SIZE; ++slot)
    {
        archive.WriteInt(SlotKey(slot).text, m_Table[slot]);
    }
}

void RandomStream::Step()
{
    // Schrage: 16807 * state mod (2^31 - 1) without a product above 31 bits.
    const int32_t k = m_State / SCHRAGE_QUOTIENT;
    m_State = MULTIPLIER * (m_State - k * SCHRAGE_QUOTIENT) - SCHRAGE_REMAINDER * k;
    if (m_State < 0)
    {
        m_State += MODULUS;
    }
}

float RandomStream::GetUnitFloat()
{
    Step();
    // The quotient is rounded to float before it is truncated: from 2,147,483,584 up it becomes
    // 32.0, one past the table. Such draws (and the negative ones of a stream seeded below 1)
    // use the nearest slot inside the table, the same on every machine.
    int slot = TruncateToInt(static_cast<float>(static_cast<double>(m_Last) / SLOT_DIVISOR));
    slot = slot < 0 ? 0 : (slot >= TABLE_SIZE ? TABLE_SIZE - 1 : slot);
    m_Last = m_Table[slot];
    m_Table[slot] = m_State;
    const float t = static_cast<float>(static_cast<double>(m_Last) * OUTPUT_SCALE);
    return t > OUTPUT_CAP ? OUTPUT_CAP : t;
}

float RandomStream::GetFloat(float minV, float maxV)
{
    ASSERT(maxV >= minV);
    const double u = GetUnitFloat();
    return static_cast<float>(static_cast<double>(minV) + u * (static_cast<double>(maxV) - static_cast<double>(minV)));
}

int RandomStream::DrawInt(int minV, int maxV)
{
    const double u = GetUnitFloat();
    // The range in 32 bits, wrapping as the processor does for a range wider than an int.
    const int32_t rangeSize = static_cast<int32_t>(static_cast<uint32_t>(maxV) - static_cast<uint32_t>(minV) + 1u);
    const float scaled = static_cast<float>(u * static_cast<double>(rangeSize));
    const int result = static_cast<int32_t>(static_cast<uint32_t>(minV) + static_cast<uint32_t>(TruncateToInt(scaled)));
    return result > maxV ? maxV : result;
}

int RandomStream::GetInt(int minV, int maxV)
{
    ASSERT(maxV >= minV);
    return DrawInt(minV, maxV);
}

int RandomStream::GetIndex(int rangeSize)
{
    ASSERT(rangeSize > 0);
    return DrawInt(0, rangeSize - 1);
}

float RandomStream::GetNormal()
{
    const float u1 = GetFloat(0.0f, 1.0f);
    const float u2 = GetFloat(0.0f, 1.0f);
    float normal;
    float unused;
    Math::GetNormalPair(u2, u1, normal, unused);
    return normal;
}

void RandomStream::GetRandomOrder(int* order, int count)
{
    for (int i = 0; i < count; ++i)
    {
        order[i] = i;
    }
    // order[first ..] holds the indices not yet taken, in their original order; each draw takes
    // one of them to the front of that range.
    for (int first = 0; first < count; ++first)
    {
        const int k = GetIndex(count - first);
        const int chosen = order[first + k];
        for (int i = first + k; i > first; --i)
        {
            order[i] = order[i - 1];
        }
        order[first] = chosen;
    }
}

} // namespace Yarv
