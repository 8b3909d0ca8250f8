/*
 * Checks an address or a local page and passes it on to a browser, the desktop or the test hook.
 * PP_ICLaunchURL filters by scheme and PP_ICLaunchPage by file type, while Open itself checks
 * neither, so a new caller must filter first. While a hook is set, both routes end in it and no
 * program is started.
 */
#include "system/UInternetConfig.h"

#include "files/Files.h"
#include "system/WebBrowsers.h"
#include "toolbox/MacErrors.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

UInternetConfig::Launcher& TestLauncher()
{
    static UInternetConfig::Launcher launcher;
    return launcher;
}

bool IsAllowedScheme(const QUrl& url)
{
    static const std::array<QString, 3> kSchemes{"http", "https", "mailto"};
    const QString scheme = url.scheme().toLower();
    return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end();
}

bool IsWebPage(const std::filesystem::path& path)
{
    const QString extension = QString::fromStdString(path.extension().string()).toLower();
    std::error_code ec;
    // With the error code overload, a file that is missing or cannot be examined counts as false
    // instead of throwing.
    return (extension == ".htm" || extension == ".html") && std::filesystem::is_regular_file(path, ec);
}

OSErr Open(const QUrl& address)
{
    const QByteArray encoded = address.toEncoded();
    if (TestLauncher())
        return TestLauncher()(std::string_view(encoded.constData(), std::size_t(encoded.size()))) ? noErr : paramErr;
    if (!UInternetConfig::PP_ICAvailable())
        return paramErr;
    return QDesktopServices::openUrl(address) ? noErr : paramErr;
}

} // namespace

bool UInternetConfig::PP_ICAvailable()
{
    return TestLauncher() != nullptr || qGuiApp != nullptr;
}

OSErr UInternetConfig::PP_ICLaunchURL(const Str255&, const char* url, SInt32 length, SInt32& selStart,
                                      SInt32& selEnd)
{
    if (url == nullptr || length <= 0)
        return paramErr;
    // Clamping the start first and the end against it keeps 0 <= from <= to <= length. With length
    // 20, a selection of 5 to 3 becomes 5 to 5, which is empty and so means the whole text, 0 to
    // 20.
    SInt32 from = std::clamp<SInt32>(selStart, 0, length);
    SInt32 to = std::clamp<SInt32>(selEnd, from, length);
    if (from == to) {
        from = 0;
        to = length;
    }
    const std::string_view text(url + from, std::size_t(to - from));
    const QUrl address(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed(), QUrl::TolerantMode);
    // A bare host name has no scheme and is refused here too.
    if (!address.isValid() || !IsAllowedScheme(address))
        return paramErr;
    return Open(address);
}

OSErr UInternetConfig::PP_ICLaunchPage(const FSSpec& page, std::size_t browser)
{
    const auto path = FSpGetPath(page);
    if (!path || !IsWebPage(*path))
        return paramErr;
    const QUrl address = QUrl::fromLocalFile(QString::fromStdString(path->string()));
    if (TestLauncher())
        return Open(address);
    const std::vector<WebBrowser> browsers = UWebBrowsers::Find();
    if (browsers.empty())
        return Open(address);
    // The path is made absolute because OpenPage refuses a relative one.
    return UWebBrowsers::OpenPage(browsers[browser < browsers.size() ? browser : 0], std::filesystem::absolute(*path));
}

void UInternetConfig::SetLauncher(Launcher launcher)
{
    TestLauncher() = std::move(launcher);
}
