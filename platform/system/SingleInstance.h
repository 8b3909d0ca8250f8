// One running program per user, display and preferences folder: a later launch hands its
// documents to the program that runs and ends. The running program listens on a local socket in
// the user's private runtime folder ($XDG_RUNTIME_DIR, mode 0700), itself accessible to the user
// alone, and takes messages only from processes of the same user (HandOverMessage.h). A lock
// file beside the socket makes the launches that start together take turns: the first one
// holds it until it listens, so that exactly one of them becomes the running program. A socket
// left by a program that crashed answers no one and is replaced.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLocalSocket;

class SingleInstance {
public:
    // The socket of the program for this user, display and preferences folder; empty when the
    // user has no private runtime folder (each launch then runs a program of its own).
    static std::filesystem::path DefaultSocketPath();

    explicit SingleInstance(std::filesystem::path socketPath = DefaultSocketPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Launch {
        First,      // no program runs: this one is to run, and should Listen once it can
        HandedOver, // the running program took the documents: this launch ends
        NoAnswer,   // a program runs but did not take them in time
    };
    // Hands the documents (absolute paths; none to bring the running program forward) to the
    // program that runs. Needs no Qt application; makes none that outlives the call.
    Launch HandOver(const std::vector<std::filesystem::path>& documents);

    // Called from the event loop with the documents of each later launch.
    using Receiver = std::function<void(const std::vector<std::filesystem::path>& documents)>;
    // Listens for later launches, once the Qt application exists, and lets the launches that
    // waited go on; false when it cannot (the program then runs alone).
    bool Listen(Receiver receiver);

    const std::filesystem::path& GetSocketPath() const { return mSocketPath; }

private:
    enum class LockResult { Locked, Busy, Unavailable };
    LockResult Lock();
    void Unlock();
    Launch SendDocuments(const std::vector<std::filesystem::path>& documents) const;
    void TakeConnections();
    void Serve(QLocalSocket* socket);

    std::filesystem::path mSocketPath;
    int mLockFd = -1; // the lock file, while this launch holds it
    // The server while it lives: the Qt application owns it and may end first.
    struct Listener;
    std::unique_ptr<Listener> mListener;
    Receiver mReceiver;
};
