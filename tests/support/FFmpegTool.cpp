/*
 * Runs ffmpeg for the file it writes and ffprobe for the text it prints. The first goes through
 * RunCommand; the second needs a fork of its own to catch standard output in a pipe. A failed
 * ffprobe gives an empty string, whatever it had printed.
 */
#include "FFmpegTool.h"
#include "Commands.h"

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

bool RunFFmpeg(const std::vector<std::string>& args, const std::filesystem::path& output)
{
    std::vector<std::string> all = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(output.string());
    return RunCommand(all) && std::filesystem::exists(output);
}

std::string RunFFprobe(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"ffprobe", "-v", "error"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // While the parent holds this end open, read never reports the end of the output.
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    // Read before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output;
}
