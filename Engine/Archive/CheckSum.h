#pragma once

#include <cstdint>
#include <cstring>

namespace Yarv
{

class Entity;
class EntityDefName;
class GalaxyBasis;
class GalaxyPosition;
class Matrix33;
class Vector3;

// The 32-bit checksum of simulation state. Machines in one lockstep game compare these to prove
// that they are still in step, and records compare them on playback, so every value must turn
// into the same bits on every machine: floats by their bit patterns, wide text by its UTF-16 code
// units (wchar_t is 32 bits here and 16 elsewhere), integers and enumerations by their values.
//
// A composite checksum is the sum of its parts with 32-bit wrap-around; the sum is kept unsigned
// so that it wraps without undefined behaviour, and shown as a signed value.
class CheckSum
{
public:
    CheckSum() = default;
    // Integers and enumerations enter sums as their values.
    CheckSum(int32_t value) : m_Value(static_cast<uint32_t>(value)) {}
    CheckSum(uint32_t value) : m_Value(value) {}

    int32_t GetValue() const { return static_cast<int32_t>(m_Value); }
    uint32_t GetBits() const { return m_Value; }

    CheckSum operator+(CheckSum other) const { return CheckSum(m_Value + other.m_Value); }
    CheckSum& operator+=(CheckSum other)
    {
        m_Value += other.m_Value;
        return *this;
    }
    bool operator==(CheckSum other) const { return m_Value == other.m_Value; }
    bool operator!=(CheckSum other) const { return m_Value != other.m_Value; }

    // Fletcher-32 over the 2 * count little-endian 16-bit words of count 32-bit values, in memory
    // order, in blocks of 360 words; 0xFFFFFFFF for no values.
    static CheckSum Calculate(const void* data, int count);

    static CheckSum FromBool(bool value) { return CheckSum(value ? 1 : 0); }
    // Calculate for the one 32-bit value, step for step; inline, as sums of many floats call it for
    // each.
    static CheckSum FromFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        // The two little-endian words make one block.
        Fletcher32 fold;
        fold.Add(bits & 0xFFFFu);
        fold.Add(bits >> 16);
        return fold.EndBlockAndFinish();
    }
    static CheckSum FromDouble(double value);
    // The sum of the text's UTF-16 code units up to the terminator; null sums to 0.
    static CheckSum FromString(const wchar_t* text);
    static CheckSum FromVector3(const Vector3& vector);
    // The nine floats, row by row.
    static CheckSum FromMatrix33(const Matrix33& matrix);

    // The game's own value types; each is defined beside its type in the game library.
    static CheckSum FromEntityDefName(const EntityDefName& name);
    static CheckSum FromGalaxyPosition(const GalaxyPosition& position);
    // A position with a size, such as the area of a mine field.
    static CheckSum FromGalaxyPosition(const GalaxyPosition& position, float value);
    static CheckSum FromGalaxyBasis(const GalaxyBasis& basis);
    // The entity id; 0 for null.
    static CheckSum FromEntity(const Entity* entity);

    // The sum of the entity ids of a list of entity pointers.
    template <typename EntityList>
    static CheckSum FromEntityList(const EntityList& entities)
    {
        CheckSum sum;
        for (auto it = entities.Begin(); it != entities.End(); ++it)
        {
            sum += FromEntity(*it);
        }
        return sum;
    }

    // A timer by its elapsed time.
    template <typename TimerType>
    static CheckSum FromTimer(const TimerType& timer)
    {
        return FromFloat(timer.GetElapsedTime());
    }

private:
    // Fletcher-32's two running sums, shared by Calculate and the inline sums of one value so that
    // both fold alike: each 16-bit word adds to the first sum and the first to the second; the end
    // of a block brings both back below 17 bits, and the end of the data folds them once more.
    struct Fletcher32
    {
        uint32_t sum1 = 0xFFFFu;
        uint32_t sum2 = 0xFFFFu;

        static uint32_t Fold(uint32_t sum) { return (sum & 0xFFFFu) + (sum >> 16); }
        void Add(uint32_t word)
        {
            sum1 += word;
            sum2 += sum1;
        }
        void EndBlock()
        {
            sum1 = Fold(sum1);
            sum2 = Fold(sum2);
        }
        // Once every block has ended.
        CheckSum Finish() const { return CheckSum((Fold(sum2) << 16) | Fold(sum1)); }
        // EndBlock and Finish in one expression: the compiler schedules it better in the loops
        // that sum floats than the two steps one after the other.
        CheckSum EndBlockAndFinish() const { return CheckSum((Fold(Fold(sum2)) << 16) | Fold(Fold(sum1))); }
    };

    uint32_t m_Value = 0;
};

} // namespace Yarv
