#pragma once

#include "Engine/String/String.h"

#include <string>

namespace Yarv
{

// Conversion between wide text and the platform's multi-byte text, which is UTF-8. A conversion
// that fails (a text too long for its destination, or an invalid one) is reported as
// "nResult != 0"; the destination always ends in a terminator, so the result is a terminated,
// possibly partial text.
namespace StringConvert
{

constexpr int MULTI_BYTE_BUFFER_SIZE = 256;
constexpr int WIDE_BUFFER_SIZE = 1024;

void ToWide(const StringBuffer& destination, const char* source);
void ToWide(const StringBuffer& destination, const wchar_t* source);
void MultiByteToWide(wchar_t* destination, int destinationSize, const char* source);

// The result lives in a buffer of 1,024 characters per thread, valid until the next call on the
// same thread.
const wchar_t* ToWideStatic(const char* source);
// The result lives in a buffer of 256 bytes per thread, valid until the next call on the same
// thread.
const char* ToMultiByte(const wchar_t* source);
// The whole text as UTF-8, however long (for the platform layer's narrow names and paths).
std::string ToUtf8(const wchar_t* source);

} // namespace StringConvert

} // namespace Yarv
