// File Manager errors for the errno values of Linux calls.
#pragma once

#include "toolbox/MacTypes.h"

OSErr OSErrFromErrno(int error);
// The error of the last failed call (errno).
OSErr LastOSErr();
