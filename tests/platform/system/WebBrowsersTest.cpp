// Desktop entries read as browsers: which entries count, how an Exec line splits into
// arguments, and the command that opens a page (never a shell line).
#include "system/WebBrowsers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

// SplitExec has two kinds of empty outcome: nullopt for a line that cannot be split, such as one
// with an open quote, and an empty list for an empty line. A quoted part joins the text it
// touches, so a"b c"d is the one argument "ab cd", and a pair of quotes alone still makes an
// argument.
TEST(WebBrowsers, ExecLinesSplitAsTheEntryFormatQuotesThem)
{
    const struct {
        std::string exec;
        std::optional<Args> args;
    } kCases[] = {
        {"web-browser %u", Args{"web-browser", "%u"}},
        {"  /usr/bin/chromium   --flag\t%U ", Args{"/usr/bin/chromium", "--flag", "%U"}},
        {"\"/opt/My Browser/run\" \"a b\" %f", Args{"/opt/My Browser/run", "a b", "%f"}},
        {"run \"say \\\"hi\\\" \\$HOME \\\\ \\`x\\`\"", Args{"run", "say \"hi\" $HOME \\ `x`"}},
        {"run a\"b c\"d", Args{"run", "ab cd"}},
        {"run \"\"", Args{"run", ""}},
        {"run \"unterminated", std::nullopt},
        {"", Args{}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(UWebBrowsers::SplitExec(c.exec), c.args) << c.exec;
}

TEST(WebBrowsers, OnlyEntriesThatOpenWebAddressesOrCallThemselvesBrowsersCount)
{
    // Complete but for a MimeType, so in the rows that start with it the verdict rests on the
    // lines they add.
    const std::string head = "[Desktop Entry]\nType=Application\nName=B\nExec=b %u\n";
    const struct {
        std::string text;
        bool browser;
    } kCases[] = {
        {head + "MimeType=text/plain;x-scheme-handler/http;\n", true},
        {head + "MimeType=x-scheme-handler/https;\n", true},
        {head + "MimeType=text/html;\nCategories=Network;WebBrowser;\n", true},
        {head + "MimeType=text/html;\nCategories=Development;TextEditor;\n", false},   // an editor of pages
        {head + "MimeType=image/png;\n", false},
        {head + "MimeType=x-scheme-handler/http;\nHidden=true\n", false},
        {head + "MimeType=x-scheme-handler/http;\nTryExec=/nonexistent/browser\n", false},
        {head + "MimeType=x-scheme-handler/http;\nTryExec=sh\n", true},
        {"[Desktop Entry]\nType=Link\nName=B\nExec=b %u\nMimeType=x-scheme-handler/http;\n", false},
        {"[Desktop Entry]\nType=Application\nName=B\nMimeType=x-scheme-handler/http;\n", false},   // no Exec
        {"[Other Group]\nType=Application\nName=B\nExec=b\nMimeType=x-scheme-handler/http;\n", false},
        {head + "MimeType=x-scheme-handler/http;\nExec=\"broken\n", true},   // the first Exec holds
    };
    for (const auto& c : kCases)
        EXPECT_EQ(UWebBrowsers::ParseEntry(c.text, "b.desktop", "/apps/b.desktop").has_value(), c.browser) << c.text;

    // Name[de] comes first and must not be taken for Name, and the keys of the action group at the
    // end must not replace those of the main group. The \s in the value is the entry format's
    // escape for a space.
    const auto browser = UWebBrowsers::ParseEntry(
        "# comment\n[Desktop Entry]\nName[de]=Der Browser\nName=The\\sBrowser\nType=Application\nIcon=web\n"
        "Exec=web --x %U\nMimeType=x-scheme-handler/http;\n[Desktop Action new]\nName=New Window\nExec=web --new\n",
        "web.desktop", "/apps/web.desktop");
    ASSERT_TRUE(browser.has_value());
    EXPECT_EQ(browser->name, "The Browser");
    EXPECT_EQ(browser->icon, "web");
    EXPECT_EQ(browser->exec, (Args{"web", "--x", "%U"}));
}

// CommandFor fills in each word by itself: %u and %U become the file URL, %f and %F the plain
// path, also inside a longer word such as --url=%u. One word can become two arguments, as %i does
// with --icon and the icon's name, while %d leaves an empty argument rather than none.
TEST(WebBrowsers, ThePageTakesTheFieldCodesPlaceAsOneArgument)
{
    // The space shows both faults that could occur: a path split into two arguments, and a URL
    // whose space is not written as %20.
    const std::string page = "/home/user/My Site/index.html";
    const std::string url = "file:///home/user/My%20Site/index.html";
    const struct {
        Args exec;
        Args command;
    } kCases[] = {
        {{"web", "%u"}, {"web", url}},
        {{"web", "%U"}, {"web", url}},
        {{"web", "%f"}, {"web", page}},
        {{"web", "--new", "%F"}, {"web", "--new", page}},
        {{"web"}, {"web", page}},   // no field code: the page goes last
        {{"web", "--url=%u"}, {"web", "--url=" + url}},
        {{"web", "%i", "%c", "%k", "100%%", "%d", "%u"}, {"web", "--icon", "web-icon", "Web", "/apps/web.desktop", "100%", "", url}},
        {{"web", "$(rm -rf ~)", "%f"}, {"web", "$(rm -rf ~)", page}},   // no shell: a word stays a word
    };
    for (const auto& c : kCases) {
        const WebBrowser browser{"web.desktop", "/apps/web.desktop", "Web", "web-icon", c.exec};
        // The last word labels a failure, so no row may have an empty exec.
        EXPECT_EQ(UWebBrowsers::CommandFor(browser, page), c.command) << c.exec.back();
    }
}
