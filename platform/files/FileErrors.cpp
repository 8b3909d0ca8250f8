/*
 * Translates errno values into File Manager errors through one switch, with ioErr for any value
 * not listed.
 */
#include "files/FileErrors.h"

#include "toolbox/MacErrors.h"

#include <cerrno>

OSErr OSErrFromErrno(int error)
{
    switch (error) {
    case 0:
        return noErr;
    // A missing parent folder also gives ENOENT, hence fnfErr rather than dirNFErr.
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EEXIST:
        return dupFNErr;
    case EACCES:
    case EPERM:
        return permErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case EROFS:
        return wPrErr;
    case ENOTEMPTY:
    case EBUSY:
        return fBsyErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case EISDIR:
        return notAFileErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    case ENOMEM:
        return memFullErr;
    default:
        return ioErr;
    }
}

OSErr LastOSErr()
{
    // Another library call may change errno, so call this straight after the failure.
    return OSErrFromErrno(errno);
}
