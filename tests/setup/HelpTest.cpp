#include "SetupTool.h"

#include <QDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct HelpCase {
    const char* name;
    const char* program;
    // What the tool's own part of the help says, after Qt's translated frame.
    const char* ownText;
};

void PrintTo(const HelpCase& tested, std::ostream* out) {
    *out << tested.program;
}

class HelpTest : public testing::TestWithParam<HelpCase> {};

// Qt writes the frame of the help ("Usage:", "Options:", the --help line itself) from its own
// catalogue: without the Russian one loaded, a Russian tool prints an English frame.
TEST_P(HelpTest, IsRussianThroughout) {
    ToolCall call;
    call.program = QDir(QStringLiteral(LARVENTA_TOOLS)).filePath(QString::fromUtf8(GetParam().program));
    call.arguments = {QStringLiteral("--help")};
    // The system's language does not matter: the tools speak Russian.
    call.environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    call.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    call.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ToolRun run = runTool(call);

    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const char* english : {"Usage:", "Options:", "Arguments:", "Displays help"}) {
        EXPECT_FALSE(run.output.contains(QString::fromUtf8(english))) << english << "\n"
                                                                      << run.output.toStdString();
    }
    EXPECT_TRUE(run.output.contains(QStringLiteral("Использование:"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QString::fromUtf8(GetParam().ownText))) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tools, HelpTest,
                         testing::Values(HelpCase{"Setup", "larventa-setup", "passwd <каталог> <имя>"},
                                         HelpCase{"Launcher", "larventa-open",
                                                  "Выбрать каталог курса заново."}),
                         [](const testing::TestParamInfo<HelpCase>& tested) { return tested.param.name; });

} // namespace
