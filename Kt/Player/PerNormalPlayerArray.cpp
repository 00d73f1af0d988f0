/*
 * Stores and restores one value per normal player for bool, int and float. The template methods
 * handle the count and the loop, and overloads chosen by the element type pick the matching
 * archive call, so another element type needs a read overload, a write overload and an
 * instantiation.
 */
#include "Kt/Player/PerNormalPlayerArray.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

namespace
{

void ReadPlayerValue(Archive& archive, bool& value)
{
    archive.ReadBool(L"value", value);
}

void ReadPlayerValue(Archive& archive, int& value)
{
    archive.ReadInt(L"value", value);
}

void ReadPlayerValue(Archive& archive, float& value)
{
    archive.ReadFloat(L"value", value);
}

void WritePlayerValue(Archive& archive, const bool& value)
{
    archive.WriteBool(L"value", value);
}

void WritePlayerValue(Archive& archive, const int& value)
{
    archive.WriteInt(L"value", value);
}

void WritePlayerValue(Archive& archive, const float& value)
{
    archive.WriteFloat(L"value", value);
}

} // namespace

template <typename T>
void PerNormalPlayerArray<T>::Load(Archive& archive)
{
    int elementCount = NORMAL_PLAYER_COUNT;
    archive.ReadInt(L"playerCount", elementCount);
    ASSERT_TEXT(elementCount == this->Size(), L"elementCount == data->Size()");
    // Every value takes at least one value of the input: a larger count is damage.
    if (elementCount < 0 || elementCount > archive.GetMaxRemainingValueCount())
    {
        archive.SetFailed();
        return;
    }
    // With a stored count of 12, values 0 to 9 fill the array and the last two are read into a
    // discarded local. With 8, elements 8 and 9 keep what they held before.
    for (int i = 0; i < elementCount && !archive.HasFailed(); ++i)
    {
        T surplus = T();
        ReadPlayerValue(archive, i < this->Size() ? (*this)[i] : surplus);
    }
}

template <typename T>
void PerNormalPlayerArray<T>::Save(Archive& archive) const
{
    const int elementCount = this->Size();
    archive.WriteInt(L"playerCount", elementCount);
    for (int i = 0; i < elementCount; ++i)
    {
        WritePlayerValue(archive, (*this)[i]);
    }
}

template class PerNormalPlayerArray<bool>;
template class PerNormalPlayerArray<int>;
template class PerNormalPlayerArray<float>;

} // namespace Yarv
