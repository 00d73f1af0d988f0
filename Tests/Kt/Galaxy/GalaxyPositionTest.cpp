/*
 * Pins down position arithmetic in which a point is a whole sector index plus a float coordinate
 * per axis, a sector being 100000 units wide. The tests go from normalising one point to the work
 * built on it: adding vectors, differences, interpolation, offsets, orientations, bases, saving,
 * checksums and spheres. Inputs are picked at or near sector borders, where the same point can be
 * written in two ways. Most expected positions go through one helper that compares the sector as
 * integers and the coordinate bit by bit, so a result in the other form fails.
 */
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Matrix33.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Tests/Engine/Archive/ArchiveTestSupport.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace Yarv
{

namespace
{

// Bit-exact comparison: lockstep machines must agree on every bit, not within a tolerance.
uint32_t Bits(float value)
{
    // Copying the bytes reads the pattern without breaking the aliasing rules. Unlike a float
    // comparison, the result tells -0.0 from 0.0 and lets a NaN equal another NaN of the same
    // pattern.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Sector 0 at 100000 and sector 1 at 0 are the same place but do not match here, because the form
// matters as well as the point. The name goes into each message, since table-driven tests call
// this from one line.
void ExpectPosition(const GalaxyPosition& actual, const GalaxyPosition& expected, const char* name)
{
    EXPECT_EQ(actual.SectorIndexX, expected.SectorIndexX) << name;
    EXPECT_EQ(actual.SectorIndexY, expected.SectorIndexY) << name;
    EXPECT_EQ(actual.SectorIndexZ, expected.SectorIndexZ) << name;
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_EQ(Bits(actual.SectorPosition[axis]), Bits(expected.SectorPosition[axis]))
            << name << " axis " << axis << ": " << actual.SectorPosition[axis] << " expected "
            << expected.SectorPosition[axis];
    }
}

// Leaves y and z at sector 0, coordinate 0, so that a case shows just the axis it is about.
GalaxyPosition OnX(int32_t sector, float coordinate)
{
    return GalaxyPosition(sector, 0, 0, Vector3(coordinate, 0.0f, 0.0f));
}

} // namespace

// A coordinate from 0 to 100000, both ends included, stays. Above that, whole sectors are taken
// off: 250000.25 in sector 5 becomes 50000.25 in sector 7. Below zero they are added: -250000 in
// sector -3 needs three and becomes 50000 in sector -6.
TEST(GalaxyPositionTest, NormalizeMovesWholeSectorsAndKeepsTheBorders)
{
    struct Case
    {
        const char* name;
        GalaxyPosition input;
        GalaxyPosition expected;
    };
    // The two borders are not mirror images. 200000 goes to sector 2 at 0, while -100000 goes to
    // sector -2 at 100000 and not to sector -1 at 0. Both forms name the same point, but a rewrite
    // that picks the other one changes the bits.
    const Case cases[] = {
        {"zero stays", OnX(0, 0.0f), OnX(0, 0.0f)},
        {"upper border stays", OnX(0, 100000.0f), OnX(0, 100000.0f)},
        {"just below zero", OnX(0, -0.5f), OnX(-1, 99999.5f)},
        {"one sector below", OnX(0, -100000.0f), OnX(-2, 100000.0f)},
        {"just above the border", OnX(0, 100000.5f), OnX(1, 0.5f)},
        {"two sectors above", OnX(0, 200000.0f), OnX(2, 0.0f)},
        {"several up from a sector", OnX(5, 250000.25f), OnX(7, 50000.25f)},
        {"several down from a negative sector", OnX(-3, -250000.0f), OnX(-6, 50000.0f)},
        // -0.001 - 100000 rounds to -100000 in float, and 100000 - 0.001 to 100000.
        {"a hair below zero lands on the border", OnX(0, -0.001f), OnX(-1, 100000.0f)},
        {"each axis on its own", GalaxyPosition(1, 2, 3, Vector3(-0.5f, 50.0f, 300000.0f)),
         GalaxyPosition(0, 2, 6, Vector3(99999.5f, 50.0f, 0.0f))},
        {"only the last axis out", GalaxyPosition(1, 2, 3, Vector3(10.0f, 50.0f, -0.5f)),
         GalaxyPosition(1, 2, 2, Vector3(10.0f, 50.0f, 99999.5f))},
        {"negative zero stays as it is", GalaxyPosition(1, 2, 3, Vector3(-0.0f, 50.0f, -0.0f)),
         GalaxyPosition(1, 2, 3, Vector3(-0.0f, 50.0f, -0.0f))},
        {"a NaN stays, and the other axes still move",
         GalaxyPosition(1, 2, 3, Vector3(std::numeric_limits<float>::quiet_NaN(), -0.5f, 50.0f)),
         GalaxyPosition(1, 1, 3, Vector3(std::numeric_limits<float>::quiet_NaN(), 99999.5f, 50.0f))},
    };
    for (const Case& c : cases)
    {
        // Normalize changes the position in place, so it works on a copy of the constant case.
        GalaxyPosition position(c.input);
        position.Normalize();
        ExpectPosition(position, c.expected, c.name);
    }
}

// 1e30 divided by 100000 is 1e25 sectors, far beyond what int32_t holds. The index must stop at
// the end of its range in the direction of travel. The coordinate that remains is not checked.
TEST(GalaxyPositionTest, NormalizeSaturatesACoordinateNoSectorCountHolds)
{
    // X starts one below the maximum, so the sum of index and sector count has to be limited too,
    // and not just the count. Signed overflow in that addition would be undefined.
    GalaxyPosition position(INT32_MAX - 1, 0, 0, Vector3(1.0e30f, -1.0e30f, 0.0f));
    position.Normalize();
    EXPECT_EQ(position.SectorIndexX, INT32_MAX);
    EXPECT_EQ(position.SectorIndexY, INT32_MIN);
}

TEST(GalaxyPositionTest, AddingAVectorCrossesSectors)
{
    // On x, 90000 + 330000 = 420000, which is sector 4 at 20000. On y, 10 - 20 = -10, which is
    // sector -1 at 99990. On z nothing is added and the coordinate stays, so each axis carries by
    // itself.
    const GalaxyPosition start(0, 0, 0, Vector3(90000.0f, 10.0f, 50000.0f));
    ExpectPosition(start + Vector3(330000.0f, -20.0f, 0.0f),
                   GalaxyPosition(4, -1, 0, Vector3(20000.0f, 99990.0f, 50000.0f)), "three sectors up, one down");
}

// Both functions give the way from the first point to the second, but they round differently. From
// sector 1000 at 0.3 to sector 1001 at 0.1, the absolute coordinates are near 1e8, where floats
// are 8 apart, so Difference yields 100000. DifferenceBySector subtracts the small parts first and
// yields 99999.8046875.
TEST(GalaxyPositionTest, DifferencesAcrossSectorBorders)
{
    struct Case
    {
        const char* name;
        GalaxyPosition from;
        GalaxyPosition to;
        float difference;
        float bySector;
    };
    // Values from an independent evaluation of the rounding rules. Far from the origin the plain
    // difference rounds the absolute coordinates to float and loses the fractions.
    const Case cases[] = {
        {"same sector", OnX(7, 10.0f), OnX(7, 15.5f), 5.5f, 5.5f},
        {"one unit each side of a border", OnX(0, 99999.0f), OnX(1, 1.0f), 2.0f, 2.0f},
        {"halves across a border into negative", OnX(-1, 99999.5f), OnX(0, 0.5f), 1.0f, 1.0f},
        {"far from the origin", OnX(1000, 0.3f), OnX(1001, 0.1f), 100000.0f, 99999.8046875f},
        {"far apart", OnX(5000, 12345.678f), OnX(-5000, 54321.123f), -999958016.0f, -999958016.0f},
        {"opposite sides of the origin", OnX(-20, 0.25f), OnX(20, 99999.75f), 4099999.5f, 4099999.5f},
    };
    for (const Case& c : cases)
    {
        // The two results are held to their own expected bits, so replacing one function by the
        // other fails on the case far from the origin.
        EXPECT_EQ(Bits(GalaxyPosition::Difference(c.from, c.to).x), Bits(c.difference)) << c.name;
        EXPECT_EQ(Bits(GalaxyPosition::DifferenceBySector(c.from, c.to).x), Bits(c.bySector)) << c.name;
    }
    // A sector index that differs on another axis only still takes the cross-sector path.
    const Vector3 d = GalaxyPosition::Difference(GalaxyPosition(3, 0, 0, Vector3(1.0f, 2.0f, 3.0f)),
                                                 GalaxyPosition(3, 1, 0, Vector3(4.0f, 5.0f, 6.0f)));
    // On y the sectors are one apart: 100000 + 5 - 2 = 100003. On x and z they are equal, and the
    // plain difference of 3 comes out.
    EXPECT_EQ(d, Vector3(3.0f, 100003.0f, 3.0f));
}

// The step is a share of the difference across the border, added to the start and then normalised.
// From 99990 to 10 in the next sector is 20 units: half gives 100000, which is still in range and
// stays in sector 0, and three quarters gives 100005, which becomes sector 1 at 5. Backwards, 10 -
// 15 = -5 becomes sector 0 at 99995.
TEST(GalaxyPositionTest, InterpolateWalksAcrossTheBorder)
{
    struct Case
    {
        const char* name;
        GalaxyPosition from;
        GalaxyPosition to;
        float time;
        GalaxyPosition expected;
    };
    const Case cases[] = {
        {"start", OnX(0, 99990.0f), OnX(1, 10.0f), 0.0f, OnX(0, 99990.0f)},
        {"half way lands on the border and stays", OnX(0, 99990.0f), OnX(1, 10.0f), 0.5f, OnX(0, 100000.0f)},
        {"three quarters crosses", OnX(0, 99990.0f), OnX(1, 10.0f), 0.75f, OnX(1, 5.0f)},
        {"end", OnX(0, 99990.0f), OnX(1, 10.0f), 1.0f, OnX(1, 10.0f)},
        {"backwards half way stays at zero", OnX(1, 10.0f), OnX(0, 99990.0f), 0.5f, OnX(1, 0.0f)},
        {"backwards three quarters crosses down", OnX(1, 10.0f), OnX(0, 99990.0f), 0.75f, OnX(0, 99995.0f)},
        {"every axis", GalaxyPosition(0, 5, -2, Vector3(99990.0f, 10.0f, 50000.0f)),
         GalaxyPosition(1, 4, -2, Vector3(10.0f, 99990.0f, 50100.0f)), 0.75f,
         GalaxyPosition(1, 4, -2, Vector3(5.0f, 99995.0f, 50075.0f))},
    };
    for (const Case& c : cases)
    {
        // With a range from 0 to 1 the time is itself the share of the way covered.
        ExpectPosition(GalaxyPosition::Interpolate(c.from, c.to, 0.0f, 1.0f, c.time), c.expected, c.name);
    }
}

// Space 1 takes the offset as it is and ignores the reference; space 0 turns it by the reference
// rows. In the turned basis, local (20, 0, 0) becomes galaxy (0, 0, -20), so z goes from 10 to
// -10, which is sector -1 at 99990.
TEST(GalaxyPositionTest, OffsetsInBothSpaces)
{
    // Rows cross, up, forward: local x points along galaxy -z.
    const Matrix33 turned(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    const GalaxyPosition start(0, 0, 0, Vector3(10.0f, 10.0f, 10.0f));
    struct Case
    {
        const char* name;
        GalaxyPositionOffset offset;
        Matrix33 reference;
        GalaxyPosition expected;
    };
    const Case cases[] = {
        {"absolute", GalaxyPositionOffset(1, Vector3(20.0f, 0.0f, 0.0f)), turned,
         GalaxyPosition(0, 0, 0, Vector3(30.0f, 10.0f, 10.0f))},
        {"relative to the identity", GalaxyPositionOffset(0, Vector3(20.0f, 0.0f, 0.0f)), Matrix33(),
         GalaxyPosition(0, 0, 0, Vector3(30.0f, 10.0f, 10.0f))},
        {"relative to a turned basis, across a border", GalaxyPositionOffset(0, Vector3(20.0f, 0.0f, 0.0f)), turned,
         GalaxyPosition(0, 0, -1, Vector3(10.0f, 10.0f, 99990.0f))},
    };
    for (const Case& c : cases)
    {
        ExpectPosition(start.ApplyOffset(c.offset, c.reference), c.expected, c.name);
        // ApplyOffset and adding the world offset by hand are two ways to the same place and must
        // agree to the bit.
        const GalaxyPosition moved = start + c.offset.GetWorldOffset(c.reference);
        ExpectPosition(moved, c.expected, c.name);
    }
    // The way back: a galaxy offset of -20 on z lies along the cross row (0, 0, -1) and so reads
    // as +20 on local x. The next check uses space 0, which is local already, and the turned
    // reference leaves it alone.
    EXPECT_EQ(GalaxyPositionOffset(1, Vector3(0.0f, 0.0f, -20.0f)).GetLocalOffset(turned), Vector3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(GalaxyPositionOffset(0, Vector3(1.0f, 2.0f, 3.0f)).GetLocalOffset(turned), Vector3(1.0f, 2.0f, 3.0f));

    // Lengthen adds to the length and keeps the direction: (3, 0, 4) is 5 long, becomes 10 long,
    // and so doubles.
    GalaxyPositionOffset lengthened(1, Vector3(3.0f, 0.0f, 4.0f));
    lengthened.Lengthen(5.0f);
    EXPECT_EQ(lengthened.offset, Vector3(6.0f, 0.0f, 8.0f));
    // A zero offset has no direction to grow in, so it stays zero; dividing by its length would
    // give NaNs.
    GalaxyPositionOffset zero;
    zero.Lengthen(5.0f);
    EXPECT_EQ(zero.offset, Vector3());
}

TEST(GalaxyPositionTest, AnOffsetOfUnknownSpaceIsReportedAndMovesNothing)
{
    // A missing "Space" key reads as -1.
    Testing::ArchiveFile file;
    file.SetBody("Offset [ 5.000000 0.000000 0.000000 ]\n");
    // Starts in space 1, so the -1 found after loading must have come from the load.
    GalaxyPositionOffset offset(1, Vector3());
    {
        Testing::ExpectedReports reports;
        offset.Load(*file.OpenForRead());
        reports.Get();
    }
    EXPECT_EQ(offset.space, -1);
    EXPECT_EQ(offset.offset, Vector3(5.0f, 0.0f, 0.0f));

    // The start lies outside its sector on purpose. Normalising would turn it into sector -1 at
    // 99999, so getting it back as given shows that an unknown space leaves the position
    // untouched.
    const GalaxyPosition start(0, 0, 0, Vector3(-1.0f, 0.0f, 0.0f));
    Testing::ExpectedReports reports;
    EXPECT_EQ(offset.GetWorldOffset(Matrix33()), Vector3());
    ExpectPosition(start.ApplyOffset(offset, Matrix33()), start, "unmoved and not normalised");
    // One report for each of the two calls above, both raised by a check on a plain false.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false", L"false"}));
}

TEST(GalaxyPositionTest, OrientationsAndBases)
{
    const Matrix33 turned(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
    // A default orientation ignores the reference and stays the identity, whereas space 0 with an
    // identity matrix takes on the reference itself.
    EXPECT_EQ(GalaxyOrientation().GetWorldOrientation(turned), Matrix33());
    EXPECT_EQ(GalaxyOrientation(0, Matrix33()).GetWorldOrientation(turned), turned);

    // Built from a direction of length 2; the forward row comes out at length 1.
    const GalaxyOrientation lookingAlongX(1, Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(lookingAlongX.m_orientation.GetForward(), Vector3(1.0f, 0.0f, 0.0f));

    {
        Testing::ExpectedReports reports;
        // A cross row of zero length is reported by the constructor but stored as given, not
        // repaired.
        const GalaxyOrientation bad(1, Matrix33(Vector3(), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
        EXPECT_EQ(reports.GetExpressions(),
                  (std::vector<std::wstring>{L"Vector3::IsNormalized(m_orientation.GetCross())"}));
        EXPECT_EQ(bad.m_orientation.GetCross(), Vector3());
    }

    GalaxyBasis basis;
    // The target is 20 units ahead across a border. Subtracting the coordinates without the
    // sectors would give 10 - 99990 and face the basis backwards.
    basis.SetLookAtTarget(OnX(0, 99990.0f), GalaxyPosition(1, 0, 0, Vector3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(basis.rotation.GetForward(), Vector3(1.0f, 0.0f, 0.0f));
    ExpectPosition(basis.position, OnX(0, 99990.0f), "basis position");
}

TEST(GalaxyPositionTest, SaveKeysAndRoundTrips)
{
    GalaxyBasis basis;
    basis.position = GalaxyPosition(-2, 3, 4, Vector3(0.5f, 1.0f, 99999.0f));
    GalaxyPositionOffset offset(0, Vector3(1.0f, 2.0f, 3.0f));
    GalaxyOrientation orientation(
        0, Matrix33(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)));

    Testing::ArchiveFile file;
    FileArchive& out = file.OpenForWrite(0);
    // The three objects share one archive and are loaded further down in this same order.
    basis.Save(out);
    offset.Save(out);
    orientation.Save(out);
    file.Close();
    // The text is the save format, so key spelling, tabs and line ends count. The offset writes
    // "Space" and the orientation writes "space"; making them alike would change the saved form.
    EXPECT_EQ(file.GetBody(), "Pos\r\n"
                              "\tSectorIndexX -2\r\n"
                              "\tSectorIndexY 3\r\n"
                              "\tSectorIndexZ 4\r\n"
                              "\tSectorPosition [ 0.500000 1.000000 99999.000000 ]\r\n"
                              "Rot\r\n"
                              "\t [ 1.000000 0.000000 0.000000 ]\r\n"
                              "\t [ 0.000000 1.000000 0.000000 ]\r\n"
                              "\t [ 0.000000 0.000000 1.000000 ]\r\n"
                              "Space 0\r\n"
                              "Offset [ 1.000000 2.000000 3.000000 ]\r\n"
                              "space 0\r\n"
                              "orientation\r\n"
                              "\t [ 0.000000 0.000000 -1.000000 ]\r\n"
                              "\t [ 0.000000 1.000000 0.000000 ]\r\n"
                              "\t [ 1.000000 0.000000 0.000000 ]\r\n");

    GalaxyBasis basisRead;
    GalaxyPositionOffset offsetRead;
    GalaxyOrientation orientationRead;
    FileArchive* in = file.OpenForRead();
    basisRead.Load(*in);
    offsetRead.Load(*in);
    orientationRead.Load(*in);
    // Equal checksums stand in for comparing the fields of the basis and the offset one by one.
    EXPECT_EQ(CheckSum::FromGalaxyBasis(basisRead), CheckSum::FromGalaxyBasis(basis));
    EXPECT_EQ(offsetRead.GetCheckSum(), offset.GetCheckSum());
    EXPECT_EQ(orientationRead.m_orientation, orientation.m_orientation);
    EXPECT_EQ(orientationRead.space, 0);
}

TEST(GalaxyPositionTest, CheckSumsOfPositionsAndBases)
{
    const GalaxyPosition position(1, -2, 3, Vector3(1.0f, 0.0f, -0.0f));
    // 1 - 2 + 3, then the float sums 0x3F803F80, 0xFFFFFFFF and 0x80008000.
    const uint32_t expected = 2u + 0x3F803F80u + 0xFFFFFFFFu + 0x80008000u;
    // The parts are added as unsigned numbers that wrap at 32 bits, here to 0xBF80BF81. Zero on y
    // adds 0xFFFFFFFF and negative zero on z adds 0x80008000, so the sign of a zero changes the
    // sum.
    EXPECT_EQ(CheckSum::FromGalaxyPosition(position).GetBits(), expected);
    // The optional float is added just like a coordinate: 1.0 gives 0x3F803F80 again.
    EXPECT_EQ(CheckSum::FromGalaxyPosition(position, 1.0f).GetBits(), expected + 0x3F803F80u);

    GalaxyBasis basis;
    basis.position = position;
    // The rotation of a default basis is the identity, and its three rows are simply added to the
    // position's sum.
    const uint32_t rows = CheckSum::FromVector3(Vector3(1.0f, 0.0f, 0.0f)).GetBits() +
                          CheckSum::FromVector3(Vector3(0.0f, 1.0f, 0.0f)).GetBits() +
                          CheckSum::FromVector3(Vector3(0.0f, 0.0f, 1.0f)).GetBits();
    EXPECT_EQ(CheckSum::FromGalaxyBasis(basis).GetBits(), expected + rows);
    EXPECT_EQ(GalaxyPositionOffset(1, Vector3(1.0f, -2.5f, 100000.0f)).GetCheckSum().GetBits(), 1u + 0x65A79764u);
}

TEST(GalaxyPositionTest, SpheresTouchAcrossSectors)
{
    GalaxySphere a;
    a.center = OnX(0, 99995.0f);
    a.radius = 5.0f;
    GalaxySphere b;
    b.center = OnX(1, 5.0f);
    b.radius = 5.0f;
    Vector3 difference;
    float distanceSquared = 0.0f;
    // The centres are 10 apart across the border and the radii add up to 10, so touching counts as
    // meeting. With 4.5 the reach is 9.5 and the spheres miss.
    EXPECT_TRUE(a.Intersects(b, difference, distanceSquared));
    EXPECT_EQ(difference, Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(distanceSquared, 100.0f);
    b.radius = 4.5f;
    EXPECT_FALSE(a.Intersects(b, difference, distanceSquared));
    // The surface belongs to the sphere: sector 1 at 0 is exactly 5 from the centre, while 0.5
    // further on is outside.
    EXPECT_TRUE(a.Contains(OnX(1, 0.0f)));
    EXPECT_FALSE(a.Contains(OnX(1, 0.5f)));
}

} // namespace Yarv
