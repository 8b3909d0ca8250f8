/*
 * Finds the web browsers installed on the desktop from their desktop entry files and starts one of
 * them on a local page. Find collects the entries, ParseEntry keeps the usable ones with their
 * Exec line already split by SplitExec, and the desktop's default goes to the front. OpenPage
 * later has CommandFor fill the page into that stored command and starts the result directly,
 * without a shell. Nothing is cached, so each call of Find reads the folders and asks the desktop
 * again.
 */
#include "system/WebBrowsers.h"

#include "toolbox/MacErrors.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr std::string_view kEntryGroup = "[Desktop Entry]";
// How long the desktop's answer about its default browser is waited for at most.
constexpr int kQueryMilliseconds = 5000;

std::string_view Trimmed(std::string_view s)
{
    // The carriage return is trimmed too, so that entry files with CRLF line ends parse the same.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A value with the entry format's escapes (\s \n \t \r \\) undone.
std::string Unescaped(std::string_view value)
{
    // A backslash at the very end, or before a character not listed here, stays as it is. For Exec
    // this is the first of two layers: a\\\\b within quotes in the file becomes a\\b here, and
    // SplitExec then makes it a\b.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char c = value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += c; break;
        }
    }
    return out;
}

// The keys of the entry group (without a locale), their values unescaped.
std::map<std::string, std::string> EntryKeys(std::string_view text)
{
    // Only the [Desktop Entry] group counts, so the Exec of an action group further down cannot
    // replace the main one. A key with a locale, such as Name[de], is skipped, and of duplicate
    // keys the first wins.
    std::map<std::string, std::string> keys;
    bool inGroup = false;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inGroup = line == kEntryGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos)
            continue;
        const std::string key(Trimmed(line.substr(0, equals)));
        if (key.find('[') == std::string::npos && !keys.contains(key))
            keys[key] = Unescaped(Trimmed(line.substr(equals + 1)));
    }
    return keys;
}

std::vector<std::string> ListOf(const std::string& value)
{
    std::vector<std::string> items;
    std::istringstream in(value);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

bool Contains(const std::vector<std::string>& items, std::string_view item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

bool IsTrue(const std::map<std::string, std::string>& keys, const std::string& key)
{
    const auto found = keys.find(key);
    return found != keys.end() && found->second == "true";
}

bool ProgramExists(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

// The "applications" folders, the one that wins first.
std::vector<std::filesystem::path> ApplicationFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A data home that is unset, empty or relative is passed over for the one under HOME.
    if (dataHome != nullptr && *dataHome == '/')
        folders.emplace_back(std::filesystem::path(dataHome) / "applications");
    else if (home != nullptr && *home == '/')
        folders.emplace_back(std::filesystem::path(home) / ".local/share/applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream dirs((dataDirs != nullptr && *dataDirs != '\0') ? dataDirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && dir.front() == '/')
            folders.emplace_back(std::filesystem::path(dir) / "applications");
    return folders;
}

// The desktop ID that `xdg-mime query default` gives for the type; empty when none.
std::string DefaultFor(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // This blocks the caller, for up to five seconds per type asked. It also fails when xdg-mime
    // cannot be started. The kill and the second wait end a query that is still running before its
    // QProcess is destroyed.
    if (!query.waitForFinished(kQueryMilliseconds) || query.exitStatus() != QProcess::NormalExit
        || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0).toStdString();
}

// One argument with its field codes expanded; the page's path and URL count as one each.
std::string ExpandedArgument(const std::string& arg, const WebBrowser& browser, const std::string& path,
                             const std::string& url)
{
    std::string out;
    // Text that is put in is not scanned again, so a page path that itself contains %f stays
    // intact. For example, 100%% gives 100%, and a lone % at the end is kept.
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%' || i + 1 == arg.size()) {
            out += arg[i];
            continue;
        }
        switch (arg[++i]) {
        case '%': out += '%'; break;
        case 'f': case 'F': out += path; break;
        case 'u': case 'U': out += url; break;
        case 'c': out += browser.name; break;
        case 'k': out += browser.entryFile.string(); break;
        case 'i': out += browser.icon; break;
        default: break;   // deprecated and unknown codes go
        }
    }
    return out;
}

} // namespace

std::optional<std::vector<std::string>> UWebBrowsers::SplitExec(std::string_view exec)
{
    std::vector<std::string> args;
    std::string current;
    // Kept apart from current because a quoted empty string is an argument too: "" yields one
    // empty argument.
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Quotes may open inside an argument and do not end it: --title="My page" becomes the
        // single argument --title=My page. A backslash is special only within quotes, where it
        // takes the next character as it is, even a quote.
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument)
                args.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    // An unclosed quote gives nullopt but an empty line gives an empty list, so a caller must
    // check for both.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        args.push_back(std::move(current));
    return args;
}

std::optional<WebBrowser> UWebBrowsers::ParseEntry(std::string_view text, std::string desktopID,
                                                   std::filesystem::path entryFile)
{
    const std::map<std::string, std::string> keys = EntryKeys(text);
    // A missing key reads as an empty string, so an entry without Type, Name or Exec is refused by
    // the checks below.
    const auto value = [&keys](const std::string& key) {
        const auto found = keys.find(key);
        return found != keys.end() ? found->second : std::string();
    };
    if (value("Type") != "Application" || IsTrue(keys, "Hidden") || value("Name").empty())
        return std::nullopt;
    const std::vector<std::string> types = ListOf(value("MimeType"));
    const bool opensAddresses = Contains(types, "x-scheme-handler/http") || Contains(types, "x-scheme-handler/https");
    // An HTML editor may register text/html as well, so that type counts only together with the
    // WebBrowser category.
    const bool opensPages = Contains(types, "text/html") && Contains(ListOf(value("Categories")), "WebBrowser");
    if (!opensAddresses && !opensPages)
        return std::nullopt;
    std::optional<std::vector<std::string>> exec = SplitExec(value("Exec"));
    if (!exec || exec->empty() || (keys.contains("TryExec") && !ProgramExists(value("TryExec"))))
        return std::nullopt;
    return WebBrowser{std::move(desktopID), std::move(entryFile), value("Name"), value("Icon"), std::move(*exec)};
}

std::vector<WebBrowser> UWebBrowsers::Find()
{
    std::map<std::string, WebBrowser> byID;
    std::map<std::string, bool> seen;   // an ID found in an earlier folder hides the later ones
    for (const std::filesystem::path& folder : ApplicationFolders()) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::filesystem::path& file = it->path();
            if (file.extension() != ".desktop" || !it->is_regular_file(ec))
                continue;
            // The ID is the path below the folder with dashes for slashes: vendor/web.desktop
            // becomes vendor-web.desktop, the form that DefaultFor's answer is looked up in.
            std::string id = file.lexically_relative(folder).string();
            std::replace(id.begin(), id.end(), '/', '-');
            if (seen[id])
                continue;
            // Marked before parsing, so that an entry which is refused still hides later ones: a
            // user's copy with Hidden=true takes the system's browser off the list.
            seen[id] = true;
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (std::optional<WebBrowser> browser = ParseEntry(text.str(), id, file))
                byID.emplace(id, std::move(*browser));
        }
    }
    std::vector<WebBrowser> browsers;
    // The handler for web addresses is asked first; the one for text/html is asked only if that
    // answer is empty or not among the browsers found.
    for (const QString& type : {QStringLiteral("x-scheme-handler/http"), QStringLiteral("text/html")}) {
        const auto found = byID.find(DefaultFor(type));
        if (found != byID.end()) {
            browsers.push_back(std::move(found->second));
            byID.erase(found);
            break;
        }
    }
    // This is 1 when a default was found and 0 otherwise, so the sort leaves the default at index
    // 0.
    const std::size_t others = browsers.size();
    for (auto& [id, browser] : byID)
        browsers.push_back(std::move(browser));
    std::sort(browsers.begin() + std::ptrdiff_t(others), browsers.end(), [](const WebBrowser& a, const WebBrowser& b) {
        const int order = QString::fromStdString(a.name).compare(QString::fromStdString(b.name), Qt::CaseInsensitive);
        // The ID settles equal names, so the order, and with it the index that PP_ICLaunchPage
        // takes, stays the same between calls while the entries do.
        return order != 0 ? order < 0 : a.desktopID < b.desktopID;
    });
    return browsers;
}

std::vector<std::string> UWebBrowsers::CommandFor(const WebBrowser& browser, const std::filesystem::path& page)
{
    const std::string path = page.string();
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
    std::vector<std::string> command;
    bool pageGiven = false;
    // With the icon web, the stored command web, %i, %u becomes web, --icon, web and the page's
    // file URL.
    for (const std::string& arg : browser.exec) {
        if (arg == "%i") {
            // The icon as an option of its own, or nothing.
            if (!browser.icon.empty()) {
                command.emplace_back("--icon");
                command.push_back(browser.icon);
            }
            continue;
        }
        for (const char* code : {"%f", "%F", "%u", "%U"})
            pageGiven = pageGiven || arg.find(code) != std::string::npos;
        command.push_back(ExpandedArgument(arg, browser, path, url));
    }
    if (!pageGiven)
        command.push_back(path);
    return command;
}

OSErr UWebBrowsers::OpenPage(const WebBrowser& browser, const std::filesystem::path& page)
{
    // An absolute path starts with a slash, so a browser cannot take it for an option when it is
    // passed as a bare argument.
    if (!page.is_absolute())
        return paramErr;
    const std::vector<std::string> command = CommandFor(browser, page);
    if (command.empty() || command.front().empty())
        return paramErr;
    QStringList args;
    for (auto it = command.begin() + 1; it != command.end(); ++it)
        args.push_back(QString::fromStdString(*it));
    // Success tells only that the browser was started; it runs on by itself and its exit code is
    // not seen.
    return QProcess::startDetached(QString::fromStdString(command.front()), args) ? noErr : fnfErr;
}
