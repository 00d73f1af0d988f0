#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Yarv
{

// The program's pseudo-random generator: the minimal standard multiplicative congruential
// generator (16807 * state mod 2^31 - 1, by Schrage's method) behind a 32-slot shuffle table.
// Every step is integer arithmetic except three roundings to float made explicitly, so a stream
// gives the same numbers bit for bit on every machine and in every build; the simulation draws
// only from its deterministic stream, and a saved stream continues the same sequence.
//
// A stream is valid from construction (seed 5) and is never shared between threads. It stores its
// whole state ("Seed", "IY", then "IV0" to "IV31"), so a loaded game draws on where it left off;
// whatever a damaged file holds, draws stay inside the stream's own table.
class RandomStream : public Archivable
{
public:
    static constexpr int TABLE_SIZE = 32;
    static constexpr int DEFAULT_SEED = 5;

    RandomStream();
    virtual ~RandomStream() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Replaces the whole state. A seed of 0 or below is reported and used anyway.
    void Seed(int seedValue);

    // In (0, 1): at least 2^-31, at most 0.99999988.
    float GetUnitFloat();
    // minV + u * (maxV - minV), rounded to float once.
    float GetFloat(float minV, float maxV);
    // In [minV, maxV].
    int GetInt(int minV, int maxV);
    // In [0, rangeSize - 1], to pick an element of a collection.
    int GetIndex(int rangeSize);
    // Standard normal; draws two numbers.
    float GetNormal();

    // Fills order with 0 .. count - 1 in a random order, drawing count numbers.
    void GetRandomOrder(int* order, int count);

    // The elements of input in a random order; output is emptied first. Containers with the
    // engine's vocabulary (Size, Clear, PushBack, operator[]).
    template <typename Container>
    void GetRandomOrder(const Container& input, Container& output);

    // The generator's state: its current value, the previous output and the shuffle table.
    int32_t GetState() const { return m_State; }
    int32_t GetLast() const { return m_Last; }
    int32_t GetTableEntry(int slot) const
    {
        return m_Table[slot < 0 ? 0 : (slot >= TABLE_SIZE ? TABLE_SIZE - 1 : slot)];
    }

private:
    void Step();
    int DrawInt(int minV, int maxV);

    int32_t m_State;
    int32_t m_Last;
    int32_t m_Table[TABLE_SIZE];
};

// The global stream: valid with the default seed from program start, and seeded again with the
// default seed whenever a game is created. No save holds it, so the simulation never draws from
// it: a game's draws come from the core's deterministic stream, which the start seeds and every
// save carries.
extern RandomStream g_RandomStream;

template <typename Container>
void RandomStream::GetRandomOrder(const Container& input, Container& output)
{
    const int count = input.Size();
    output.Clear();
    if (count <= 0)
    {
        return;
    }
    int stackOrder[256];
    int* const order = count <= 256 ? stackOrder : new int[count];
    GetRandomOrder(order, count);
    for (int i = 0; i < count; ++i)
    {
        output.PushBack(input[order[i]]);
    }
    if (order != stackOrder)
    {
        delete[] order;
    }
}

} // namespace Yarv
