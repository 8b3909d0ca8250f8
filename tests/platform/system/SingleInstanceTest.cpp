// One running program: later launches hand their documents over, take turns with a launch that
// is starting, replace the socket of one that crashed, and are told when the running one does
// not take them. The message itself: what is read and what is refused.
#include "system/HandOverMessage.h"
#include "system/SingleInstance.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Launch = SingleInstance::Launch;
using Documents = std::vector<fs::path>;

// A later launch in a thread of its own (the running program serves from this thread's loop).
class LaterLaunch {
public:
    LaterLaunch(const fs::path& socket, Documents documents)
    {
        mThread.reset(QThread::create([this, socket, documents] {
            SingleInstance launch(socket);
            mResult = launch.HandOver(documents);
            mEnded = true;
        }));
        mThread->start();
    }
    ~LaterLaunch() { Finish(); }
    LaterLaunch(const LaterLaunch&) = delete;
    LaterLaunch& operator=(const LaterLaunch&) = delete;

    bool IsRunning() const { return mThread->isRunning(); }
    // Serves the running program's loop until the launch has ended; its result.
    Launch Finish()
    {
        // Our own flag rather than QThread's state: the result is handed over through it, and
        // ThreadSanitizer sees that hand-over (it cannot see into Qt).
        while (!mEnded)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mThread->wait();
        return *mResult;
    }

private:
    std::unique_ptr<QThread> mThread;
    std::optional<Launch> mResult;
    std::atomic<bool> mEnded{false};
};

// Serves this thread's event loop until done() holds. The minute only makes a fault fail the test
// instead of hanging it: no pace of a machine comes near it.
void ServeUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer fault(60000);
    while (!done() && !fault.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() : mSocket(mFolder / "slidaralive-test") {}

    // Makes this process the running program.
    void Run()
    {
        mRunning.emplace(mSocket);
        ASSERT_EQ(mRunning->HandOver({}), Launch::First);
        ASSERT_TRUE(mRunning->Listen([this](const Documents& documents) { mReceived.push_back(documents); }));
    }

    // Serves the loop until the launches so far have been received.
    void ServeUntilReceived(std::size_t count)
    {
        ServeUntil([&] { return mReceived.size() >= count; });
    }

    TempFolder mFolder;
    fs::path mSocket;
    std::optional<SingleInstance> mRunning;
    std::vector<Documents> mReceived;
};

// A socket file that nobody listens on, as a program that crashed leaves it.
void LeaveDeadSocket(const fs::path& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    ASSERT_TRUE(fs::exists(path));
}

} // namespace

TEST_F(SingleInstanceTest, LaterLaunchesHandTheirDocumentsToTheRunningProgram)
{
    Run();
    const Documents documents{"/home/ann/Pictures/Beach.jpg", "/home/ann/A folder/Caf\xC3\xA9 \xF0\x9F\x8E\xB5.png",
                              "/home/ann/Trip.slidara"};
    LaterLaunch withDocuments(mSocket, documents);
    EXPECT_EQ(withDocuments.Finish(), Launch::HandedOver);
    LaterLaunch withNone(mSocket, {});
    EXPECT_EQ(withNone.Finish(), Launch::HandedOver);
    ServeUntilReceived(2);
    ASSERT_EQ(mReceived.size(), 2u);
    EXPECT_EQ(mReceived[0], documents);
    EXPECT_TRUE(mReceived[1].empty()) << "a launch without documents brings the program forward";
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersAlone)
{
    Run();
    struct stat info{};
    ASSERT_EQ(stat(mSocket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedProgramIsReplaced)
{
    LeaveDeadSocket(mSocket);
    std::ofstream(mSocket.native() + ".lock") << "left too";
    Run();
    LaterLaunch later(mSocket, {"/tmp/a.jpg"});
    EXPECT_EQ(later.Finish(), Launch::HandedOver);
    ServeUntilReceived(1);
    EXPECT_EQ(mReceived, std::vector<Documents>{Documents{"/tmp/a.jpg"}});
}

// The socket lies in a folder of this user's alone; should it be reached all the same (here:
// opened to everyone), a process of another user is hung up on.
TEST_F(SingleInstanceTest, AnotherUsersProcessIsHungUpOn)
{
    if (getuid() != 0)
        GTEST_SKIP() << "runs a process as another user";
    Run();
    fs::permissions(mFolder.Path(), fs::perms::all);
    fs::permissions(mSocket, fs::perms::all);
    const std::string message = HandOverMessage::Encode({"/tmp/e.jpg"});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, mSocket.c_str(), sizeof address.sun_path - 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls after the fork. Exit 0: hung up on without an answer.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        // The program may hang up before the message is all sent: that is being hung up on too.
        const ssize_t sent = send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EPIPE || errno == ECONNRESET))
            _exit(0);
        if (sent != ssize_t(message.size()))
            _exit(4);
        char answer = 0;
        _exit(read(fd, &answer, 1) > 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mReceived.empty());
}

TEST_F(SingleInstanceTest, ALaunchWaitsForOneThatIsStartingAndHandsItsDocumentsToIt)
{
    SingleInstance starting(mSocket);
    ASSERT_EQ(starting.HandOver({}), Launch::First);
    LaterLaunch later(mSocket, {"/tmp/b.jpg"});
    // However long the first one takes to start, the later one does not start a program of its own.
    QThread::msleep(200);
    EXPECT_TRUE(later.IsRunning());
    ASSERT_TRUE(starting.Listen([this](const Documents& documents) { mReceived.push_back(documents); }));
    EXPECT_EQ(later.Finish(), Launch::HandedOver);
    ServeUntilReceived(1);
    EXPECT_EQ(mReceived, std::vector<Documents>{Documents{"/tmp/b.jpg"}});
}

TEST_F(SingleInstanceTest, ALaunchIsToldWhenTheRunningProgramDoesNotTakeItsDocuments)
{
    // A listener that hangs up without answering.
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(QString::fromStdString(mSocket.string())));
    QObject::connect(&mute, &QLocalServer::newConnection, [&mute] {
        while (QLocalSocket* socket = mute.nextPendingConnection())
            socket->abort();
    });
    LaterLaunch later(mSocket, {"/tmp/c.jpg"});
    EXPECT_EQ(later.Finish(), Launch::NoAnswer);
}

TEST_F(SingleInstanceTest, ARunningProgramIgnoresWhatIsNoMessageOfOurs)
{
    Run();
    QLocalSocket stranger;
    stranger.connectToServer(QString::fromStdString(mSocket.string()));
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    stranger.flush();
    ServeUntil([&] { return stranger.state() != QLocalSocket::ConnectedState; });
    EXPECT_NE(stranger.state(), QLocalSocket::ConnectedState) << "hung up on";
    EXPECT_TRUE(stranger.readAll().isEmpty());
    EXPECT_TRUE(mReceived.empty());
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderEveryLaunchRunsAlone)
{
    SingleInstance alone{fs::path()};
    EXPECT_EQ(alone.HandOver({"/tmp/d.jpg"}), Launch::First);
    EXPECT_FALSE(alone.Listen([](const Documents&) {}));
}

TEST(HandOverMessage, ReadsOurMessagesAndRefusesOthers)
{
    using Status = HandOverMessage::Status;
    const std::string header(HandOverMessage::kHeader);
    const std::string whole = HandOverMessage::Encode({"/a/b c.jpg", "/d"});
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
        Documents documents;
    };
    const Case cases[] = {
        {"two documents", whole, Status::Complete, {"/a/b c.jpg", "/d"}},
        {"none", HandOverMessage::Encode({}), Status::Complete, {}},
        {"nothing yet", "", Status::Incomplete, {}},
        {"part of the header", header.substr(0, 5), Status::Incomplete, {}},
        {"part of a path", whole.substr(0, header.size() + 4), Status::Incomplete, {}},
        {"all but the end", whole.substr(0, whole.size() - 1), Status::Incomplete, {}},
        {"another header", "SlidaraLive open-documents 2\n/a\0\0", Status::Malformed, {}},
        {"a relative path", header + std::string("a/b.jpg\0\0", 9), Status::Malformed, {}},
        {"bytes after the end", whole + "x", Status::Malformed, {}},
        {"a path too long", header + "/" + std::string(HandOverMessage::kMaxPathSize, 'a'), Status::Malformed, {}},
        {"too large", header + std::string(HandOverMessage::kMaxSize, '/'), Status::Malformed, {}},
    };
    for (const Case& c : cases) {
        Documents documents;
        EXPECT_EQ(HandOverMessage::Decode(c.bytes, documents), c.status) << c.what;
        EXPECT_EQ(documents, c.documents) << c.what;
    }
}

TEST(SingleInstanceSocket, ThePlaceDependsOnTheDisplayAndThePreferences)
{
    const auto placeWith = [](const char* display, const char* config) {
        const ScopedEnv displaySetting("DISPLAY", display);
        const ScopedEnv configSetting("XDG_CONFIG_HOME", config);
        return SingleInstance::DefaultSocketPath();
    };
    const fs::path place = placeWith(":1", "/home/ann/.config");
    ASSERT_FALSE(place.empty());
    EXPECT_EQ(place, placeWith(":1", "/home/ann/.config"));
    EXPECT_NE(place, placeWith(":2", "/home/ann/.config"));
    EXPECT_NE(place, placeWith(":1", "/tmp/other/.config"));
    EXPECT_LT(place.native().size(), sizeof(sockaddr_un::sun_path));

    // Also where the runtime folder named is open to others: the folder used is the user's alone.
    TempFolder open;
    fs::permissions(open.Path(), fs::perms::all);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", open.Path().c_str());
    const fs::path socket = placeWith(":1", "/home/ann/.config");
    if (!socket.empty()) {
        struct stat folder{};
        ASSERT_EQ(stat(socket.parent_path().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_uid, getuid());
        EXPECT_EQ(folder.st_mode & 077, 0u) << std::oct << folder.st_mode;
    }
}
