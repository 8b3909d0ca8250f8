// Plug-ins the host must turn away, built from this one source: without PlugInInit
// (PLUGIN_WITHOUT_INIT), without PlugInSetData (PLUGIN_WITHOUT_SET_DATA), or answering
// PlugInInit with something other than 1 (PLUGIN_INIT_ANSWER).
#include "SlidaraPlugIn.h"

#ifndef PLUGIN_INIT_ANSWER
#define PLUGIN_INIT_ANSWER 1
#endif

extern "C" {

#ifndef PLUGIN_WITHOUT_INIT
PLUGIN_EXPORT PlugInBoolean PlugInInit(PlugInData*, int16_t)
{
    return PLUGIN_INIT_ANSWER;
}
#endif

PLUGIN_EXPORT void PlugInDeinit(PlugInData*) {}

#ifndef PLUGIN_WITHOUT_SET_DATA
PLUGIN_EXPORT PlugInBoolean PlugInSetData(PlugInData*, PlugInHandle)
{
    return 1;
}
#endif

} // extern "C"
