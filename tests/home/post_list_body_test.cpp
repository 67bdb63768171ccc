/*
 * Checks with a table, without widgets or a backend, that PostListBody::choose() picks its view by
 * a fixed precedence.
 */
#include "content/posts/pages/post_list_body.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using Kind = PostListBody::Kind;
using Net = ConnectivityMonitor::Kind;

TEST(PostListBody, ChoosesTheViewInItsOrder)
{
    // Rows make several conditions true at once, so that only the order can decide: the first has
    // a failed query, three posts and no network, and still expects Fetching. The last row, where
    // nothing is wrong and nothing is listed, falls through to NothingYet.
    const struct {
        const char* name;
        PostListBody state;
        Kind expected;
    } cases[] = {
        {"first page loading wins", {true, true, 3, false, Net::None}, Kind::Fetching},
        {"a failed query wins over posts", {false, true, 3, true, Net::Wifi}, Kind::QueryError},
        {"empty and unreachable", {false, false, 0, false, Net::Wifi}, Kind::CheckInternet},
        {"empty and no interface", {false, false, 0, true, Net::None}, Kind::CheckInternet},
        {"posts stay while offline", {false, false, 2, false, Net::None}, Kind::Stream},
        {"posts online", {false, false, 1, true, Net::Ethernet}, Kind::Stream},
        {"empty while online", {false, false, 0, true, Net::Ethernet}, Kind::NothingYet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.choose(), c.expected) << c.name;
}

}  // namespace
}  // namespace oravel
