/*
 * Checks that SafeNew and SafeDelete keep a pointer either null or owning one object, and report a
 * SafeNew on a pointer that is already set. Static counters in the two test types show which
 * destructors ran.
 */
#include "Engine/Core/SafeNewDelete.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

struct SafeNewBase
{
    static inline int s_Destroyed = 0;
    virtual ~SafeNewBase() { ++s_Destroyed; }
};

struct SafeNewDerived : SafeNewBase
{
    static inline int s_DerivedDestroyed = 0;
    ~SafeNewDerived() override { ++s_DerivedDestroyed; }
};

} // namespace

TEST(SafeNewDeleteTest, DeleteNullsThePointerAndDeletesOnce)
{
    SafeNewBase* pObject = nullptr;
    SafeNewBase::s_Destroyed = 0;
    // Deleting through null is allowed and destroys nothing.
    SafeDelete(pObject);
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(SafeNewBase::s_Destroyed, 0);

    SafeNew(pObject);
    ASSERT_NE(pObject, nullptr);
    SafeDelete(pObject);
    SafeDelete(pObject);
    EXPECT_EQ(pObject, nullptr);
    EXPECT_EQ(SafeNewBase::s_Destroyed, 1);

    // Null again: a new object raises nothing.
    SafeNew(pObject);
    EXPECT_NE(pObject, nullptr);
    SafeDelete(pObject);
}

TEST(SafeNewDeleteTest, NewOnAnOwningPointerIsReportedAndReplaces)
{
    SafeNewBase* pObject = nullptr;
    SafeNew(pObject);
    // The second SafeNew replaces the pointer without deleting the first object, so this copy is
    // the only way left to free it.
    SafeNewBase* const pFirst = pObject;

    Testing::ExpectedReports reports;
    SafeNew(pObject);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"pPtr == NULL"}));
    EXPECT_NE(pObject, nullptr);
    EXPECT_NE(pObject, pFirst);

    SafeDelete(pObject);
    // SafeDelete writes null into its argument, which the const pFirst does not allow.
    SafeNewBase* pLeft = pFirst;
    SafeDelete(pLeft);
}

TEST(SafeNewDeleteTest, DeleteThroughTheBaseRunsTheDerivedDestructor)
{
    SafeNewDerived* pDerived = nullptr;
    SafeNew(pDerived);
    SafeNewBase* pBase = pDerived;
    SafeNewDerived::s_DerivedDestroyed = 0;
    SafeDelete(pBase);
    EXPECT_EQ(SafeNewDerived::s_DerivedDestroyed, 1);
    EXPECT_EQ(pBase, nullptr);
}

} // namespace Yarv
