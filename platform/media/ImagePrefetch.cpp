#include "media/ImagePrefetch.h"

#include "files/Files.h"
#include "media/GraphicsImporter.h"
#include "media/ImageShrink.h"
#include "quickdraw/PICTFormat.h"
#include "quickdraw/QtBridge.h"
#include "quickdraw/SmallPictureMemory.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The size an importer asks for when its matrix scales the natural bounds to their fit into
// the box: the fit (truncated), turned into a Fixed scale and back, rounded.
QSize FittedDrawSize(const Rect& natural, SInt16 boxWidth, SInt16 boxHeight)
{
    const int w = natural.Width();
    const int h = natural.Height();
    int fitW = w;
    int fitH = h;
    if (w > boxWidth || h > boxHeight) {
        const double scale = std::min(double(boxWidth) / w, double(boxHeight) / h);
        fitW = std::max(1, int(w * scale));
        fitH = std::max(1, int(h * scale));
    }
    const double sx = FixedToDouble(DoubleToFixed(double(fitW) / w));
    const double sy = FixedToDouble(DoubleToFixed(double(fitH) / h));
    return QSize(std::max(1, int(std::lround(w * sx))), std::max(1, int(std::lround(h * sy))));
}

class Pool {
public:
    static Pool& Get()
    {
        static Pool pool;
        return pool;
    }

    void Queue(std::filesystem::path path, SInt16 boxWidth, SInt16 boxHeight, bool compact)
    {
        // Qt takes the first thread that touches it for its main thread: workers start only
        // once the application's own thread has made the Qt application.
        if (QCoreApplication::instance() == nullptr)
            return;
        {
            std::lock_guard lock(mMutex);
            StartWorkers();
            std::string key = path.string();
            if (!mEntries.try_emplace(key).second)
                return;
            mPending.push_back(Job{std::move(key), std::move(path), boxWidth, boxHeight, compact, {}});
            // A picture file is no small job: with every worker asleep one wakes for it, or it
            // would wait for its taker (the show's next slide decodes while the one before is
            // on screen).
            if (mAwake > 0 && !NeedsWaking())
                return;
        }
        // Woken outside the lock, a worker does not wait for it at once.
        mWake.notify_one();
    }

    UInt64 QueuePicture(std::vector<UInt8> data)
    {
        UInt64 ticket = 0;
        {
            std::lock_guard lock(mMutex);
            ticket = ++mLastTicket;
            std::string key = PictureKey(ticket);
            mEntries.try_emplace(key);
            mPending.push_back(Job{std::move(key), {}, 0, 0, false, std::move(data)});
            // Without the Qt application there are no workers: TakePicture decodes it.
            if (QCoreApplication::instance() == nullptr)
                return ticket;
            StartWorkers();
            if (!NeedsWaking())
                return ticket;
        }
        mWake.notify_one();
        return ticket;
    }

    PicHandle TakePicture(UInt64 ticket)
    {
        std::unique_lock lock(mMutex);
        const std::string key = PictureKey(ticket);
        auto it = mEntries.find(key);
        if (it == mEntries.end())
            return nullptr;
        if (it->second.state == EState::Queued) {
            const auto job = std::find_if(mPending.begin(), mPending.end(), [&key](const Job& j) { return j.key == key; });
            std::vector<UInt8> data = job != mPending.end() ? std::move(job->pictData) : std::vector<UInt8>();
            if (job != mPending.end())
                mPending.erase(job);
            mEntries.erase(it);
            lock.unlock();
            return DecodePicture(data).release();
        }
        mDone.wait(lock, [&] {
            it = mEntries.find(key);
            return it == mEntries.end() || it->second.state == EState::Done;
        });
        if (it == mEntries.end())
            return nullptr;
        PicHandle picture = it->second.picture.release();
        mEntries.erase(it);
        return picture;
    }

    void ForgetPicture(UInt64 ticket) { Forget(PictureKey(ticket)); }

    void Clear()
    {
        std::unique_lock lock(mMutex);
        mPending.clear();
        mDone.wait(lock, [this] { return mRunning == 0; });
        mEntries.clear();
    }

    void Forget(const std::string& key)
    {
        std::lock_guard lock(mMutex);
        const auto it = mEntries.find(key);
        if (it == mEntries.end())
            return;
        if (it->second.state == EState::Running) {
            it->second.forgotten = true;
            return;
        }
        if (it->second.state == EState::Queued)
            std::erase_if(mPending, [&key](const Job& job) { return job.key == key; });
        mEntries.erase(it);
    }

    bool LookedAt(const std::filesystem::path& path, std::shared_ptr<const GraphicsImporter>& importer, OSErr& err)
    {
        std::unique_lock lock(mMutex);
        const std::string key = path.string();
        auto it = mEntries.find(key);
        if (it == mEntries.end() || it->second.state == EState::Queued)
            return false;
        mDone.wait(lock, [&] {
            it = mEntries.find(key);
            return it == mEntries.end() || it->second.state == EState::Done;
        });
        if (it == mEntries.end())
            return false;
        importer = it->second.importer;
        err = importer ? OSErr(noErr) : it->second.openErr;
        return true;
    }

    bool Take(const std::filesystem::path& path, QSize size, QImage& out)
    {
        std::unique_lock lock(mMutex);
        const std::string key = path.string();
        auto it = mEntries.find(key);
        if (it == mEntries.end())
            return false;
        if (it->second.state == EState::Queued) {
            // Not started: the caller decodes it now rather than wait behind the others.
            std::erase_if(mPending, [&key](const Job& job) { return job.key == key; });
            mEntries.erase(it);
            return false;
        }
        // Looked up again after every wake: another taker, Clear or the workers' stop may have
        // removed the entry meanwhile.
        mDone.wait(lock, [&] {
            it = mEntries.find(key);
            return it == mEntries.end() || it->second.state == EState::Done;
        });
        if (it == mEntries.end())
            return false;
        Entry entry = std::move(it->second);
        mEntries.erase(it);
        const QSize diff = entry.size - size;
        // A compact picture is taken only as it is: scaled further it would lose more.
        const int slack = entry.image.format() == QImage::Format_RGB16 ? 0 : 1;
        if (entry.image.isNull() || std::abs(diff.width()) > slack || std::abs(diff.height()) > slack)
            return false;
        out = std::move(entry.image);
        return true;
    }

    std::size_t Held()
    {
        std::lock_guard lock(mMutex);
        return mEntries.size();
    }

    ~Pool() { StopWorkers(); }

private:
    enum class EState { Queued, Running, Done };
    struct Entry {
        EState state = EState::Queued;
        bool forgotten = false;   // while running: dropped when done
        std::shared_ptr<const GraphicsImporter> importer;
        OSErr openErr = noErr;
        QSize size;
        QImage image;
        UniquePicture picture;   // of PICT data
    };
    // A file to decode at a box's size, or PICT data to decode.
    struct Job {
        std::string key;
        std::filesystem::path path;
        SInt16 boxWidth = 0;
        SInt16 boxHeight = 0;
        bool compact = false;
        std::vector<UInt8> pictData;
    };

    // Waking a worker costs the caller more than a small job takes: one is woken only when
    // more than two jobs wait for each worker that is awake (an awake worker takes every job
    // that waits before it sleeps).
    bool NeedsWaking() const { return mPending.size() > 2 * std::size_t(std::max(mAwake, 0)) + 1; }

    void StartWorkers()
    {
        if (!mWorkers.empty())
            return;
        // The thread that takes the pictures is busy placing them: a worker beside it on its
        // core would be pushed off it, and every taker after it would wait for that worker.
        const unsigned n = std::max(2u, std::thread::hardware_concurrency()) - 1;
        mAwake = int(n);
        for (unsigned i = 0; i < n; ++i)
            mWorkers.emplace_back([this] { Work(); });
        // Threads that used Qt must end before the Qt application does.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [this] { StopWorkers(); });
    }

    void StopWorkers()
    {
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
            mPending.clear();
        }
        mWake.notify_all();
        for (std::thread& t : mWorkers)
            t.join();
        std::lock_guard lock(mMutex);
        mWorkers.clear();
        mEntries.clear();
        mStopping = false;
    }

    void Work()
    {
        std::unique_lock lock(mMutex);
        for (;;) {
            if (!mStopping && mPending.empty()) {
                --mAwake;
                mWake.wait(lock, [this] { return mStopping || !mPending.empty(); });
                ++mAwake;
            }
            if (mStopping)
                return;
            Job job = std::move(mPending.front());
            mPending.pop_front();
            mEntries[job.key].state = EState::Running;
            ++mRunning;
            lock.unlock();
            Entry result;
            result.state = EState::Done;
            if (job.path.empty())
                result.picture = DecodePicture(job.pictData);
            else
                result = Decode(job);
            lock.lock();
            --mRunning;
            const auto it = mEntries.find(job.key);
            if (it != mEntries.end() && it->second.forgotten)
                mEntries.erase(it);
            else
                mEntries[job.key] = std::move(result);
            mDone.notify_all();
            // Thumbnails and cached pictures come compact: the next one's memory is made
            // ready now, while no taker waits on this worker.
            if (job.compact || job.path.empty()) {
                lock.unlock();
                SmallPictureMemory::Get().MapAhead();
                lock.lock();
            }
        }
    }

    static std::string PictureKey(UInt64 ticket) { return "\n" + std::to_string(ticket); }

    static UniquePicture DecodePicture(const std::vector<UInt8>& data)
    {
        UniquePicture picture(PICTFormat::Read(data.data(), data.size()));
        CompactPicture(picture.get());
        return picture;
    }

    static Entry Decode(const Job& job)
    {
        Entry entry;
        entry.state = EState::Done;
        const auto fitted = [&job, &entry](const Rect& natural) {
            entry.size = FittedDrawSize(natural, job.boxWidth, job.boxHeight);
            return entry.size;
        };
        std::shared_ptr<GraphicsImporter> importer =
            GraphicsImporter::ForFileDecoded(job.path, fitted, entry.image, entry.openErr);
        if (!importer)
            return entry;
        if (!entry.image.isNull()) // decoded larger: its taker draws it at this size
            entry.image = job.compact ? ImageShrink::CompactTo(entry.image, entry.size)
                                      : ImageShrink::ScaledTo(entry.image, entry.size);
        entry.importer = std::move(importer);
        return entry;
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<Job> mPending;
    std::map<std::string, Entry> mEntries;
    std::vector<std::thread> mWorkers;
    int mRunning = 0;
    int mAwake = 0;   // workers not waiting to be woken
    bool mStopping = false;
    UInt64 mLastTicket = 0;
};

} // namespace

void ImagePrefetch::Prefetch(const std::vector<FSSpec>& files, SInt16 boxWidth, SInt16 boxHeight)
{
    for (const FSSpec& file : files) {
        if (auto path = FSpGetPath(file))
            Pool::Get().Queue(std::move(*path), boxWidth, boxHeight, false);
    }
}

void ImagePrefetch::Prefetch(const std::filesystem::path& file, SInt16 boxWidth, SInt16 boxHeight, bool compact)
{
    Pool::Get().Queue(file, boxWidth, boxHeight, compact);
}

void ImagePrefetch::Forget(const std::filesystem::path& file)
{
    Pool::Get().Forget(file.string());
}

void ImagePrefetch::Clear()
{
    Pool::Get().Clear();
}

void ImagePrefetch::Forget(const FSSpec& file)
{
    if (auto path = FSpGetPath(file))
        Pool::Get().Forget(path->string());
}

UInt64 ImagePrefetch::PrefetchPicture(std::vector<UInt8> pictData)
{
    return Pool::Get().QueuePicture(std::move(pictData));
}

PicHandle ImagePrefetch::TakePicture(UInt64 ticket)
{
    return Pool::Get().TakePicture(ticket);
}

void ImagePrefetch::ForgetPicture(UInt64 ticket)
{
    Pool::Get().ForgetPicture(ticket);
}

bool ImagePrefetch::LookedAt(const std::filesystem::path& path, std::shared_ptr<const GraphicsImporter>& importer,
                             OSErr& err)
{
    return Pool::Get().LookedAt(path, importer, err);
}

std::size_t ImagePrefetch::HeldCount()
{
    return Pool::Get().Held();
}

bool ImagePrefetch::Take(const std::filesystem::path& path, int width, int height, QImage& out)
{
    return Pool::Get().Take(path, QSize(width, height), out);
}
