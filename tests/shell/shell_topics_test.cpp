#include "shell/action_rules.h"
#include "shell/help_topics.h"
#include "shell/url_opener.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(HelpTopics, ContextsAndTopics) {
    using P = HelpTopics::Page;
    EXPECT_EQ(HelpTopics::context(P::Expert, true), 300);
    EXPECT_EQ(HelpTopics::context(P::Expert, false), 400);
    EXPECT_EQ(HelpTopics::context(P::About, false), 1);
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
    EXPECT_EQ(HelpTopics::pagePath("/p/help", 0), "");
}

TEST(HelpTopics, EveryTopicIsShipped) {
    for (int context : {1, 100, 200, 300, 400, 500, 600}) {
        const std::string page = HelpTopics::pagePath(BREVLIN_HELP_FOLDER, context);
        std::ifstream file(page);
        std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(text.find("<html"), std::string::npos) << page;
    }
}

TEST(UrlOpener, AddressesAreTrimmed) {
    EXPECT_EQ(UrlOpener::cleaned("  https://x.org \t"), "https://x.org");
    EXPECT_EQ(UrlOpener::cleaned("   "), "");
}

TEST(ActionRules, ARunLocksOnlyRemovingRowsAndTheRunCommands) {
    ListActionState list;
    list.actSelectAll = list.actInvertSelection = list.actSaveFileList = true;
    list.actRemoveSelected = list.actSaveBat = list.actEncode = list.actReencode = true;
    const ActionRules idle = ActionRules::compute(list, false);
    EXPECT_TRUE(idle.actAddFiles && idle.actLoadFileList && idle.actEncode && idle.actReencode);
    const ActionRules running = ActionRules::compute(list, true);
    EXPECT_FALSE(running.actEncode || running.actReencode || running.actRemoveSelected);
    EXPECT_TRUE(running.actAddFiles && running.actLoadFileList && running.actSelectAll &&
                running.actInvertSelection && running.actSaveFileList && running.actSaveBat);
}

} // namespace
