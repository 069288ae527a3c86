/*
 * Checks clean_guest_text against a table of inputs and expected outputs, and checks
 * guest_entry_html on one entry's nick, game date and escaped text.
 */
#include "server/guest_book.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GuestBookText, IsKeptCleanShortAndInAFewLines) {
    struct Case {
        std::string in, out;
    };
    std::string twenty, long_text(700, 'x');
    // Twenty lines are more than kLineLimit, so only the first twelve are expected, joined without
    // the trailing break.
    for (int i = 1; i <= 20; ++i) twenty += "line" + std::to_string(i) + "\n";
    std::string twelve = "line1";
    for (int i = 2; i <= 12; ++i) twelve.append("\nline").append(std::to_string(i));
    const Case cases[] = {
        {"  Привет!  ", "Привет!"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\r\n\r\na\r\n\r\n\r\n\r\nb\n\n", "a\n\nb"},
        {"\x01tab\there\x7F", "tab here"},
        {" \n \t \r\n", ""},
        {twenty, twelve},
        {long_text, std::string(GuestBook::kTextLimit, 'x')},
        {"a" + std::string(GuestBook::kTextLimit - 1, ' ') + "bc", "a"}, // cut, then trimmed
    };
    for (const Case& c : cases) EXPECT_EQ(clean_guest_text(c.in), c.out) << c.in;
}

TEST(GuestBookText, AnEntryShowsItsAuthorGameDateAndEscapedLines) {
    // A game time of 80 days, 18 h and 5 min, which the test expects to be shown as 20.11.2001
    // 18:05.
    const GuestEntry entry{7, "<Кот>", "Привет, <b>всем</b> & \"вам\"\nвторая строка",
                           86400 * 80 + 3600 * 18 + 60 * 5, 0};
    const std::string html = guest_entry_html(entry);
    EXPECT_NE(html.find("<b>&lt;Кот></b>"), std::string::npos) << html;
    EXPECT_NE(html.find("20.11.2001 18:05"), std::string::npos) << html;
    EXPECT_NE(html.find("Привет, &lt;b>всем&lt;/b> &amp; &quot;вам&quot;<br>\nвторая строка"),
              std::string::npos)
        << html;
    // The tag from the entry's text must not appear unescaped anywhere in the row.
    EXPECT_EQ(html.find("<b>всем"), std::string::npos);
}

} // namespace
