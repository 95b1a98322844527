// SPDX-License-Identifier: MIT
/*
 * snapshot_test.cpp: the picture the snapshot tool saves is the viewer's
 * window, pixel for pixel. The PNG is decoded with libpng's reading side,
 * and a viewer started afterwards on the same display must come to show
 * exactly those pixels, as the X driver reads them.
 *
 * The tool replaces only a regular file, through a link too, and leaves no
 * file of its own behind; what it must not write it refuses at once, and
 * when the viewer cannot show its window it says why at once, all with
 * status 1 and the target as it was.
 */
#include "viewer_process.h"
#include "xdriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

/* Deadlines for a loaded two-core machine. */
constexpr double runSeconds = 60.0;
constexpr double changeSeconds = 10.0;
/* "At once": well before the tool's 30 s wait for the window, with room for
 * a loaded machine to start the viewer as far as its alarm. */
constexpr double promptSeconds = 20.0;

TEST(Snapshot, SavesThePixelsTheViewersWindowShows) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    char folder[] = "/tmp/snapshot-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string picturePath = std::string(folder) + "/viewer.png";
    const std::string dataDir = VIEWER_SOURCE_DIR "/data";

    pid_t tool = viewerprocess::start({SNAPSHOT_EXE, VIEWER_EXE, dataDir, picturePath}, folder);
    ASSERT_GT(tool, 0);
    int status = -1;
    const bool ended = viewerprocess::waitExit(tool, runSeconds, &status);
    if (!ended) {
        viewerprocess::stop(tool);
    }
    ASSERT_TRUE(ended) << "the snapshot tool did not end";
    ASSERT_EQ(status, 0);
    const xdriver::Image saved = xdriver::readPng(picturePath);
    std::remove(picturePath.c_str());
    rmdir(folder);
    ASSERT_GT(saved.width, 0) << "libpng could not read the saved picture";

    /* The tool's viewer is gone; a new one on the same display shows the
     * same start-up picture. */
    ASSERT_TRUE(xdriver::waitFor([] { return !xdriver::findWindow(viewerprocess::viewerTitle); },
                                 changeSeconds));
    pid_t viewer = viewerprocess::start({VIEWER_EXE}, dataDir);
    ASSERT_GT(viewer, 0);
    const xdriver::WindowId window =
        viewerprocess::waitForFirstFrame(viewerprocess::viewerTitle, runSeconds);
    xdriver::Image shown;
    const bool same = window && xdriver::waitFor(
                                    [&] {
                                        shown = xdriver::grab(xdriver::geometry(window));
                                        return shown.width == saved.width &&
                                               shown.height == saved.height &&
                                               shown.pixels == saved.pixels;
                                    },
                                    changeSeconds);
    viewerprocess::stop(viewer);
    ASSERT_NE(window, 0u) << "the viewer's window never showed a picture";
    EXPECT_TRUE(same) << "the window shows " << shown.width << "x" << shown.height
                      << " pixels unlike the saved " << saved.width << "x" << saved.height;
}

/* A folder of its own for each test, removed with what is left in it. */
class Folder {
public:
    Folder() {
        char name[] = "/tmp/snapshot-test-XXXXXX";
        if (mkdtemp(name)) {
            path_ = name;
        }
    }
    ~Folder() {
        if (!path_.empty()) {
            std::system(("rm -rf '" + path_ + "'").c_str());
        }
    }
    const std::string& path() const {
        return path_;
    }
    std::string file(const std::string& name) const {
        return path_ + "/" + name;
    }
    /* The names in the folder, sorted. */
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        if (DIR* dir = opendir(path_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    found.push_back(name);
                }
            }
            closedir(dir);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::string path_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/* One run of the tool: whether it ended in time, its status, what it wrote
 * on standard error (the viewer's too) and how long it took. */
struct ToolRun {
    bool ended = false;
    int status = -1;
    std::string errors;
    double seconds = 0.0;
};

ToolRun runTool(const std::string& viewer, const std::string& dataDir, const std::string& target,
                const Folder& logs, double deadline) {
    const std::string errorFile = logs.path() + ".stderr";
    ToolRun run;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t tool =
        viewerprocess::start({SNAPSHOT_EXE, viewer, dataDir, target}, logs.path(), errorFile);
    run.ended = tool > 0 && viewerprocess::waitExit(tool, deadline, &run.status);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!run.ended) {
        viewerprocess::stop(tool);
    }
    run.errors = readFile(errorFile);
    std::remove(errorFile.c_str());
    return run;
}

TEST(Snapshot, ReplacesTheFileALinkNamesKeepingTheLinkAndThePermissions) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string file = folder.file("old.png");
    const std::string link = folder.file("viewer.png");
    std::ofstream(file) << "an older picture";
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(symlink("old.png", link.c_str()), 0);

    const ToolRun run = runTool(VIEWER_EXE, VIEWER_SOURCE_DIR "/data", link, folder, runSeconds);
    ASSERT_TRUE(run.ended) << "the snapshot tool did not end";
    ASSERT_EQ(run.status, 0) << run.errors;
    struct stat linkState;
    ASSERT_EQ(lstat(link.c_str(), &linkState), 0);
    EXPECT_TRUE(S_ISLNK(linkState.st_mode)) << "the link was replaced";
    EXPECT_GT(xdriver::readPng(file).width, 0) << "the linked file does not hold the picture";
    struct stat fileState;
    ASSERT_EQ(stat(file.c_str(), &fileState), 0);
    EXPECT_EQ(fileState.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"old.png", "viewer.png"}));
}

/* A failing run: what the tool is given, what it must say. */
enum class Viewer { Real, Missing, EndsAtOnce };
enum class Target { Fifo, CharacterDevice, Folder, InMissingFolder, New };

struct FailingRun {
    const char* what;
    Viewer viewer;
    bool dialogFile; /* the data folder holds quib6.led */
    Target target;
    const char* says; /* in the tool's standard error */
};

const FailingRun failingRuns[] = {
    {"a FIFO without a reader", Viewer::Real, true, Target::Fifo, "not a regular file"},
    {"a character device", Viewer::Real, true, Target::CharacterDevice, "not a regular file"},
    {"a folder", Viewer::Real, true, Target::Folder, "not a regular file"},
    {"a file in a missing folder", Viewer::Real, true, Target::InMissingFolder, "no folder"},
    {"no viewer program", Viewer::Missing, true, Target::New, "No such file or directory"},
    {"a viewer that ends at once", Viewer::EndsAtOnce, true, Target::New,
     "no OpenGL here\nsnapshot: the viewer ended with status 3 before its window"},
    {"no quib6.led", Viewer::Real, false, Target::New, "quib6.led: No such file or directory"},
};

/* Makes the target of a run; false when this user cannot (a device node
 * needs root). */
bool makeTarget(Target target, const std::string& path) {
    switch (target) {
        case Target::Fifo:
            return mkfifo(path.c_str(), 0644) == 0;
        case Target::CharacterDevice:
            return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; /* as /dev/full */
        case Target::Folder:
            return mkdir(path.c_str(), 0755) == 0;
        case Target::InMissingFolder:
        case Target::New:
            return true;
    }
    return false;
}

TEST(Snapshot, FailsAtOnceSayingWhyAndLeavesTheTargetAsItWas) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    for (const FailingRun& failing : failingRuns) {
        SCOPED_TRACE(failing.what);
        Folder folder;
        ASSERT_FALSE(folder.path().empty());
        const std::string dataDir = folder.file("data");
        ASSERT_EQ(mkdir(dataDir.c_str(), 0755), 0);
        if (failing.dialogFile) {
            std::ofstream(dataDir + "/quib6.led") << readFile(VIEWER_SOURCE_DIR "/data/quib6.led");
        }
        std::string viewer = VIEWER_EXE;
        if (failing.viewer == Viewer::Missing) {
            viewer = folder.file("no-viewer");
        } else if (failing.viewer == Viewer::EndsAtOnce) {
            viewer = folder.file("ending-viewer");
            std::ofstream(viewer) << "#!/bin/sh\necho 'no OpenGL here' >&2\nexit 3\n";
            ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
        }
        const std::string target = failing.target == Target::InMissingFolder
                                       ? folder.file("missing/viewer.png")
                                       : folder.file("viewer.png");
        if (!makeTarget(failing.target, target)) {
            std::printf("skipped (cannot make the target here): %s\n", failing.what);
            continue;
        }
        struct stat before {};
        stat(target.c_str(), &before);
        const std::vector<std::string> names = folder.names();

        const ToolRun run = runTool(viewer, dataDir, target, folder, promptSeconds);
        EXPECT_TRUE(run.ended) << "still running after " << promptSeconds << " s";
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(failing.says), std::string::npos) << run.errors;
        EXPECT_EQ(folder.names(), names) << "files made or removed";
        struct stat after {};
        stat(target.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

/* The tool run with a DPI leaves the display's resource database exactly
 * as it found it, all through the run and after, whatever it held; the
 * viewer alone gets the DPI (its dialog twice as large at 192), over an
 * Xft.dpi of the display's too. */
TEST(Snapshot, WithADpiLeavesTheDisplaysResourcesAsTheyWere) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    Folder folder;
    ASSERT_FALSE(folder.path().empty());
    const ToolRun plain =
        runTool(VIEWER_EXE, VIEWER_SOURCE_DIR "/data", folder.file("96.png"), folder, runSeconds);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    const int plainWidth = xdriver::readPng(folder.file("96.png")).width;
    ASSERT_GT(plainWidth, 0);

    const char* const databases[] = {"", "Xft.antialias:\t1\nXcursor.size:\t48\n",
                                     "Xft.dpi:\t96\nXft.hinting:\t1\n"};
    for (const char* database : databases) {
        SCOPED_TRACE(::testing::Message() << "database \"" << database << "\"");
        xdriver::setResources(database);
        ASSERT_EQ(xdriver::resources(), database);
        const std::string picture = folder.file("192.png");
        const pid_t tool = viewerprocess::start(
            {SNAPSHOT_EXE, VIEWER_EXE, VIEWER_SOURCE_DIR "/data", picture, "192"}, folder.path());
        ASSERT_GT(tool, 0);
        std::string seenDuringTheRun = database;
        int status = -1;
        const bool ended = xdriver::waitFor(
            [&] {
                const std::string now = xdriver::resources();
                if (now != database) {
                    seenDuringTheRun = now;
                }
                return viewerprocess::waitExit(tool, 0.0, &status);
            },
            runSeconds);
        if (!ended) {
            viewerprocess::stop(tool);
        }
        ASSERT_TRUE(ended) << "the snapshot tool did not end";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(seenDuringTheRun, database) << "changed while the tool ran";
        EXPECT_EQ(xdriver::resources(), database) << "changed after the tool ran";
        EXPECT_GE(xdriver::readPng(picture).width, plainWidth * 19 / 10)
            << "the viewer did not get 192 dpi";
    }
    xdriver::setResources("");
}

bool processIsGone(pid_t pid) {
    if (kill(pid, 0) != 0) {
        return true;
    }
    /* Ended but not yet reaped by its new parent. */
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::string::size_type close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

/* A signal that ends the tool while it waits for the window ends the
 * viewer too. The viewer here never shows a window: it tells its pid and
 * waits. */
TEST(Snapshot, ASignalToTheToolEndsItsViewerToo) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        Folder folder;
        ASSERT_FALSE(folder.path().empty());
        const std::string viewer = folder.file("waiting-viewer");
        std::ofstream(viewer) << "#!/bin/sh\necho $$ > viewer.pid\nexec sleep 600\n";
        ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
        const pid_t tool = viewerprocess::start(
            {SNAPSHOT_EXE, viewer, folder.path(), folder.file("viewer.png"), "192"}, folder.path());
        ASSERT_GT(tool, 0);
        pid_t viewerPid = 0;
        ASSERT_TRUE(xdriver::waitFor(
            [&] {
                viewerPid = std::atoi(readFile(folder.file("viewer.pid")).c_str());
                return viewerPid > 0;
            },
            changeSeconds))
            << "the viewer did not start";
        kill(tool, signal);
        int status = -1;
        const bool ended = viewerprocess::waitExit(tool, changeSeconds, &status);
        if (!ended) {
            viewerprocess::stop(tool);
        }
        EXPECT_TRUE(ended) << "the tool outlived the signal";
        EXPECT_EQ(status, 128 + signal);
        const bool viewerGone =
            xdriver::waitFor([&] { return processIsGone(viewerPid); }, changeSeconds);
        if (!viewerGone) {
            kill(viewerPid, SIGKILL);
        }
        EXPECT_TRUE(viewerGone) << "the viewer outlived the tool";
    }
}

}  // namespace
