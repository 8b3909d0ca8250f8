#include "engine/CTransPlugInManager.h"

std::unique_ptr<CTransPlugIn> CTransPlugInManager::CreatePlugIn(UInt32 /*id*/, Handle /*optionData*/)
{
    return nullptr;
}

void CTransPlugInManager::AddPlugInsToList(std::vector<ImageTransData>& /*list*/)
{
}
