#pragma once

namespace Yarv
{

// The check of a graphics call's outcome. A failure is reported with the call's own text as its
// context: the first of the run as an assertion (with its box), later ones to the log only, since
// a device that fails once tends to fail every frame. The caller goes on either way. Returns the
// outcome, so a caller can skip what depended on it.
bool DirectXAssert(bool succeeded, const wchar_t* file, int line, const wchar_t* callText);

// Test support: the next failure is the first of the run again.
void ResetDirectXAssertForTesting();

} // namespace Yarv

#define DX_VERIFY(succeeded, callText) ::Yarv::DirectXAssert((succeeded), YARV_WIDEN(__FILE__), __LINE__, callText)
