// SPDX-License-Identifier: GPL-3.0-or-later
// The program's end: closing the main window ends the whole program at once with exit code 0
// while the drum-core and conductor windows are open, and none of their closing behaviour
// runs. The program runs in a child process exactly as main() runs it (program_end_child).

#include <QProcess>

#include <gtest/gtest.h>

#include "tests/app/program_end_codes.h"

namespace {

struct ChildRun {
    int exitCode = -1;
    std::string errors;
};

ChildRun runChildClosing(const char* window)
{
    QProcess child;
    child.setProgram(QStringLiteral(PROGRAM_END_CHILD));
    child.setArguments({QString::fromLatin1(window)});
    child.start();
    ChildRun run;
    if (!child.waitForStarted() || !child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        run.errors = "the child did not run to its end";
        return run;
    }
    run.errors = child.readAllStandardError().toStdString();
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    return run;
}

}  // namespace

TEST(ProgramEnd, ClosingTheMainWindowEndsAtOnceWithCodeZeroAndAsksNothing)
{
    const ChildRun run = runChildClosing("Form1");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// The watcher itself: a close of one of the other windows is seen (the conductor window's
// close runs nothing of its own, so the watcher is the first to act).
TEST(ProgramEnd, TheWatcherSeesAnotherWindowBeingClosed)
{
    const ChildRun run = runChildClosing("Form3");
    EXPECT_EQ(run.exitCode, kOtherWindowClosed) << run.errors;
    EXPECT_NE(run.errors.find("close event reached Form3"), std::string::npos) << run.errors;
}
