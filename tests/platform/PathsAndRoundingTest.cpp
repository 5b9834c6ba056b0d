/*
 * Checks two small helpers against fixed expectations: building a path under the current directory
 * with the system's separators, and rounding a double to an integer with halves going to the even
 * neighbour.
 */
#include "platform/os/Paths.h"
#include "platform/os/Rounding.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathsTest, TheFixedPartTakesTheSystemSeparatorsAndTheNameStaysAsItIs) {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back at the end; EXPECT
    // instead of ASSERT lets the test reach that line after a mismatch.
    QDir::setCurrent(folder.path());
    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    EXPECT_EQ(os::currentDirectory(), here);
    EXPECT_EQ(os::workPath(QStringLiteral("\\usersfile\\"), QStringLiteral("a b.dat")),
              here + QDir::separator() + QStringLiteral("usersfile") + QDir::separator() +
                  QStringLiteral("a b.dat"));
    EXPECT_EQ(os::workPath(QStringLiteral("/lection/"), QStringLiteral("2.mht")),
              here + QStringLiteral("/lection/2.mht"));
    QDir::setCurrent(previous);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, int> cases[] = {{196.25, 196}, {196.5, 196}, {197.5, 198}, {98.125, 98},
                                            {98.75, 99},   {2.5, 2},     {7.5, 8},     {0.0, 0},
                                            {97.5, 98},    {100.0, 100}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(os::roundHalfEven(value), rounded) << value;
    }
}

} // namespace
