#include "Engine/DirectX/DirectXAssert.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"

#include <atomic>

namespace Yarv
{

namespace
{
std::atomic<bool> s_HasFailed{false};
}

bool DirectXAssert(bool succeeded, const wchar_t* file, int line, const wchar_t* callText)
{
    if (succeeded)
    {
        return true;
    }
    // The platform's calls tell success or failure, not a result code: every failure reads as the
    // generic one.
    FixedString<1024> text;
    String::Format(text.GetStringBuffer(), L"DirectXAssert: [%s]\nContext: %s\nHR: (%s)-%s", L"!FAILED(dxVerifyHR)",
                   callText != nullptr ? callText : L"", L"E_FAIL", L"Unspecified error");
    if (!s_HasFailed.exchange(true))
    {
        Report::HandleFailedAssert(file, line, text);
    }
    else
    {
        Report::Log(file, line, L"%s\n", text.GetText());
    }
    return false;
}

void ResetDirectXAssertForTesting()
{
    s_HasFailed.store(false);
}

} // namespace Yarv
