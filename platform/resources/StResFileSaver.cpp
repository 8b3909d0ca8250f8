#include "resources/StResFileSaver.h"

#include "resources/ResourceChain.h"
#include "resources/Resources.h"

StResFileSaver::StResFileSaver()
    : mSaved(CurResFile())
{
}

StResFileSaver::StResFileSaver(SInt16 useRefNum)
    : StResFileSaver()
{
    UseResFile(useRefNum);
}

StResFileSaver::~StResFileSaver()
{
    ResourceChain::Instance().Use(mSaved); // a file closed meanwhile leaves the current one
}
