/*
 * Checks four shell helpers. Help context numbers map to help pages that must exist in the shipped
 * help folder. DesktopUrlOpener must report a failure when the `xdg-open` found on PATH fails, is
 * missing, or is handed a missing page. The tests also cover trimming of addresses and which
 * actions ActionRules keeps enabled while a run is going.
 */
#include "shell/action_rules.h"
#include "shell/desktop_url_opener.h"
#include "shell/help_topics.h"
#include "shell/url_opener.h"

#include "temp_folder.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(HelpTopics, ContextsAndTopics) {
    using P = HelpTopics::Page;
    // The Expert page's context depends on the flag: true gives 300 and false gives 400, which the
    // table below maps to the basic and advanced topics.
    EXPECT_EQ(HelpTopics::context(P::Expert, true), 300);
    EXPECT_EQ(HelpTopics::context(P::Expert, false), 400);
    EXPECT_EQ(HelpTopics::context(P::About, false), 1);
    // An unknown context such as 42 falls back to "index.html", while 0 maps to no topic at all.
    const std::pair<int, const char*> topics[] = {{1, "index.html"},
                                                  {100, "inout.html"},
                                                  {200, "simple.html"},
                                                  {300, "expert_basic.html"},
                                                  {400, "expert_advanced.html"},
                                                  {500, "tag.html"},
                                                  {600, "options.html"},
                                                  {42, "index.html"},
                                                  {0, ""}};
    for (const auto& [context, topic] : topics)
        EXPECT_EQ(HelpTopics::topic(context), topic) << context;
    EXPECT_EQ(HelpTopics::pagePath("/p/help", 500), "/p/help/html/tag.html");
    // Context 0 gives an empty path, not the folder joined with "html/".
    EXPECT_EQ(HelpTopics::pagePath("/p/help", 0), "");
}

TEST(HelpTopics, EveryTopicIsShipped) {
    // These are the seven contexts from the table above; BREVLIN_HELP_FOLDER supplies the help
    // folder path.
    for (int context : {1, 100, 200, 300, 400, 500, 600}) {
        const std::string page = HelpTopics::pagePath(BREVLIN_HELP_FOLDER, context);
        std::ifstream file(page);
        // A missing file reads as empty text, so the search fails and the message names the page.
        std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(text.find("<html"), std::string::npos) << page;
    }
}

// The desktop's opener fails when no program takes the page (no browser installed); only
// its exit status tells, and the caller hears of it. PATH leads to a stand-in opener.
TEST(DesktopUrlOpener, ReportsWhenTheDesktopCannotOpenTheHelpPage) {
    TempFolder folder;
    const std::string page = folder.write("index.html", "<html></html>");
    const std::string opener = folder.file("xdg-open");
    const char* oldPath = std::getenv("PATH");
    // PATH is kept so it can be restored after the cases run.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", folder.path().c_str(), 1);
    // The three cases are an opener that exits 3, an opener that succeeds but is given a missing
    // page, and no opener at all.
    const struct {
        const char* script; // empty: no opener installed at all
        const char* path;
    } cases[] = {{"#!/bin/sh\nexit 3\n", "index.html"},
                 {"#!/bin/sh\nexit 0\n", "missing.html"},
                 {"", "index.html"}};
    for (const auto& c : cases) {
        // Removes the previous case's script, so the empty-script case really has no opener.
        std::remove(opener.c_str());
        // The script is made executable (0755) so the PATH lookup can run it.
        if (*c.script) {
            folder.write("xdg-open", c.script);
            ::chmod(opener.c_str(), 0755);
        }
        int failures = 0;
        DesktopUrlOpener().openOrReport(folder.file(c.path), [&] { ++failures; });
        // The report arrives asynchronously, so `qWaitFor` keeps processing events for up to 30
        // seconds until it comes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 30000)) << c.script << c.path;
        // Each failure must be reported exactly once.
        EXPECT_EQ(failures, 1);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(UrlOpener, AddressesAreTrimmed) {
    EXPECT_EQ(UrlOpener::cleaned("  https://x.org \t"), "https://x.org");
    // An address made only of whitespace trims to an empty string.
    EXPECT_EQ(UrlOpener::cleaned("   "), "");
}

TEST(ActionRules, ARunLocksOnlyRemovingRowsAndTheRunCommands) {
    // Every list flag is set to true, so only the running argument changes between the two
    // results.
    ListActionState list;
    list.actSelectAll = list.actInvertSelection = list.actSaveFileList = true;
    list.actRemoveSelected = list.actSaveBat = list.actEncode = list.actReencode = true;
    const ActionRules idle = ActionRules::compute(list, false);
    EXPECT_TRUE(idle.actAddFiles && idle.actAddFolder && idle.actLoadFileList && idle.actEncode &&
                idle.actReencode);
    const ActionRules running = ActionRules::compute(list, true);
    // While running, Encode, Reencode and Remove Selected go off and every other checked action
    // stays on.
    EXPECT_FALSE(running.actEncode || running.actReencode || running.actRemoveSelected);
    EXPECT_TRUE(running.actAddFiles && running.actAddFolder && running.actLoadFileList &&
                running.actSelectAll && running.actInvertSelection && running.actSaveFileList &&
                running.actSaveBat);
}

} // namespace
