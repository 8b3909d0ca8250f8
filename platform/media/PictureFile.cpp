#include "media/PictureFile.h"

#include "media/PictureFormats.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PictureFile::PictureFile(const std::filesystem::path& path)
{
    // Not blocking: a named pipe is no picture and must not hold the reader up.
    mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (mFd < 0) {
        mRegular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        return;
    }
    mRegular = ::fstat(mFd, &st) == 0 && S_ISREG(st.st_mode);
    if (!mRegular) {
        ::close(mFd);
        mFd = -1;
        return;
    }
    mSize = std::uintmax_t(st.st_size);
    // A file whose length says nothing (a kernel file) still shows its first bytes.
    mHead.resize(std::clamp<std::uintmax_t>(mSize, PictureFormats::kHeadLength, kReadLength));
    mHead.resize(ReadAt(0, mHead));
}

PictureFile::~PictureFile()
{
    if (mFd >= 0)
        ::close(mFd);
}

std::size_t PictureFile::ReadAt(std::uintmax_t offset, std::span<UInt8> into) const
{
    if (mFd < 0)
        return 0;
    // A regular file reads short only at its end.
    ssize_t n = 0;
    do
        n = ::pread(mFd, into.data(), into.size(), off_t(offset));
    while (n < 0 && errno == EINTR);
    return std::size_t(std::max<ssize_t>(n, 0));
}

int PictureFile::Rewound() const
{
    if (mFd >= 0)
        ::lseek(mFd, 0, SEEK_SET);
    return mFd;
}
