// The program's bundle: the bundle folder (resources/ApplicationResFile.h), whose items are its
// resources, looked up by CoreFoundation strings. The main bundle is the only one.
#pragma once

#include "toolbox/CoreFoundation.h"

class OpaqueCFBundle;
using CFBundleRef = const OpaqueCFBundle*;

CFBundleRef CFBundleGetMainBundle();
// A URL of the bundle's item resourceName (+ "." + resourceType when a type is given) in the
// bundle folder or, when subDirName is given, in that sub-folder; a folder gives a directory
// URL. The caller releases it. nullptr when there is no such item, or a name is no single
// item name.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName);
