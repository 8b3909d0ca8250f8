// Plug-ins with parts missing, built from this one source: without PlugInInit
// (PLUGIN_WITHOUT_INIT), without PlugInSetData (PLUGIN_WITHOUT_SET_DATA), answering PlugInInit
// with something other than 1 (PLUGIN_INIT_ANSWER): the host turns those away. With
// PLUGIN_OPTIONS_WITHOUT_DATA it loads: its option dialog is always accepted but it gives no
// option data, and it cannot begin a transition.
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

#ifdef PLUGIN_OPTIONS_WITHOUT_DATA
PLUGIN_EXPORT PlugInBoolean PlugInDoOption(PlugInData*)
{
    return 1;
}
#endif

} // extern "C"
