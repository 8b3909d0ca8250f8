/*
 * Starts programs directly with fork and execvp, waits for them, and builds three ways of copying
 * a folder on top of that. The copiers report failure by returning false.
 */
#include "Commands.h"

#include <sys/wait.h>
#include <unistd.h>

bool RunCommand(const std::vector<std::string>& args)
{
    // execvp takes writable strings; argv points into this copy, which must stay unchanged until
    // the call.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit keeps the child from running the parent's exit
        // handlers.
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

bool CopyWithCp(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return RunCommand({"cp", "-r", "--", from.string(), to.string()});
}

bool CopyWithTar(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::filesystem::path archive = to.string() + ".tar";
    std::error_code ec;
    // create_directories returns false for a folder that already exists, so to must be new.
    return RunCommand({"tar", "-C", from.string(), "-cf", archive.string(), "."})
           && std::filesystem::create_directories(to, ec)
           && RunCommand({"tar", "-C", to.string(), "-xf", archive.string()});
}

bool CopyWithRsync(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The trailing slash makes rsync copy the folder's contents, not the folder itself.
    return RunCommand({"rsync", "-a", "--", from.string() + "/", to.string()});
}

} // namespace

const std::vector<FolderCopier>& FolderCopiers()
{
    static const std::vector<FolderCopier> copiers{
        {"cp -r", CopyWithCp}, {"tar", CopyWithTar}, {"rsync -a", CopyWithRsync}};
    return copiers;
}
