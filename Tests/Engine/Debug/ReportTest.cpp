#include "Engine/Debug/Report.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

namespace Yarv
{

TEST(ReportTest, FailedAssertShowsBoxWithExpression)
{
    Testing::ExpectedReports reports;
    ASSERT(1 + 1 == 3);
    const std::vector<Testing::RecordedBox>& boxes = reports.Get();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"Assert");
    EXPECT_EQ(boxes[0].GetExpression(), L"1 + 1 == 3");
}

} // namespace Yarv
